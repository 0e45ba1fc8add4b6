/*
 * Builds the about box. The version line is put together from the build constants and marked so
 * the language file leaves it alone. The notice and the OK button take their texts from the active
 * language file, and only after that is the build year filled into the notice's placeholder.
 * AboutVersionLine reads the build date by fixed positions and leaves out the bracket part when
 * those positions give no valid date.
 */
#include "app/AboutDialog.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "app/AppIcon.h"
#include "app/DialogTexts.h"
#include "platform/Version.h"

namespace quorvane {

QString AboutVersionLine(const QString& version, const QString& buildDate, const QLocale& locale) {
  QString line = QStringLiteral("Quorvane v") + version;
  // Year at positions 0-3, month at 5-6, day at 8-9. A text shorter than ten characters skips the
  // date. A field that is not a number gives 0 from toInt, and no month or day 0 is valid.
  if (buildDate.size() >= 10) {
    const QDate date(buildDate.mid(0, 4).toInt(), buildDate.mid(5, 2).toInt(), buildDate.mid(8, 2).toInt());
    if (date.isValid()) line += QStringLiteral(" (") + locale.toString(date, QLocale::ShortFormat) + QLatin1Char(')');
  }
  return line;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("Info über Quorvane"));

  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(48, 48));
  const QString buildDate = QString::fromLatin1(kBuildDate);
  auto* version = new QLabel(AboutVersionLine(QString::fromLatin1(kProductVersion), buildDate, QLocale()), this);
  version->setObjectName(QStringLiteral("1053"));
  // ApplyDialogTexts skips widgets with this property, so the composed version line is not
  // overwritten.
  version->setProperty(kComposedText, true);
  // The notice's year place is filled after the language file's text is in.
  auto* notice = new QLabel(QStringLiteral("© Die Quorvane-Entwickler, %1"), this);
  notice->setObjectName(QStringLiteral("1054"));
  auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("1"));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version, 0, 1);
  layout->addWidget(notice, 1, 1);
  layout->addWidget(okButton, 0, 2, Qt::AlignTop);
  layout->setHorizontalSpacing(16);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  ApplyDialogTexts(*this, kDialogAbout);
  // This must run after ApplyDialogTexts. The language file may replace the notice text, and
  // filling earlier would lose the year. The year is the first four characters of the build date.
  notice->setText(notice->text().arg(buildDate.left(4)));
}

}  // namespace quorvane
