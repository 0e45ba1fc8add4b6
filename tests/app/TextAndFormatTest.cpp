/*
 * Checks the app's text helpers against fixed German and English results: size formatting, byte
 * decoding, file-filter conversion, the about line and message boxes. The box tests open a real
 * modal QMessageBox. A zero-delay timer, queued before the blocking call, reads what the box shows
 * and accepts it, so the call returns and the copied fields can be compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/AboutDialog.h"
#include "app/FileChooser.h"
#include "app/FormatSize.h"
#include "app/MessageBoxMessenger.h"
#include "app/QtText.h"
#include "platform/StringTable.h"

namespace quorvane {

// The expected texts follow one rule. Under 1000 bytes the unit is Byte. Otherwise the value is
// divided by 1024 until it is below 1000, with GB as the largest unit, and shown with two decimals
// below 10, one below 100 and none above. 1000 gives 0.977, so 0,98 KB. 10239 gives 9.999, still
// under 10, so 10,00 KB. 1023999 gives 999.999, so it stays in KB as 1.000.
TEST(FormatSize, PicksUnitAndDecimalsBySize) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const double kGiB = 1073741824.0;
  struct Case {
    double bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 Byte"},
      {999, "999 Byte"},
      {1000, "0,98 KB"},
      {10239, "10,00 KB"},
      {10240, "10,0 KB"},
      {102400, "100 KB"},
      {1023999, "1.000 KB"},
      {1024000, "0,98 MB"},
      {1.5 * 1048576, "1,50 MB"},
      {10485760, "10,0 MB"},
      {104857600, "100 MB"},
      {1048576000, "0,98 GB"},
      {10737418240, "10,0 GB"},
      {150 * kGiB, "150 GB"},
      {2500 * kGiB, "2.500 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatSize(c.bytes, german).toStdString(), c.text);
  }
  // The same values in US English swap the decimal and group separators, so the locale alone
  // decides them.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(FormatSize(1.5 * 1048576, english).toStdString(), "1.50 MB");
  EXPECT_EQ(FormatSize(2500 * kGiB, english).toStdString(), "2,500 GB");
}

// Valid UTF-8 decodes as UTF-8. Text that is not valid UTF-8 is decoded as Windows-1252, as the
// expected string shows. The string_view keeps the embedded NUL, so all three characters arrive.
TEST(QtText, DecodesUtf8ElseWindows1252) {
  EXPECT_EQ(ToQString("Kl\xC3\xA4nge"), QStringLiteral("Klänge"));
  EXPECT_EQ(ToQString("Kl\xE4nge \x80 \x81"), QString::fromUtf8("Kl\xC3\xA4nge \xE2\x82\xAC \xC2\x81"));
  EXPECT_EQ(ToQString(std::string_view("a\0b", 3)).size(), 3);
}

TEST(FileChooser, ConvertsStringTableFilters) {
  const QStringList filters = ConvertFileFilter(TextOf(kStrLoadFilter));
  ASSERT_EQ(filters.size(), 8);
  EXPECT_EQ(filters[0], QStringLiteral("Unterstützte Dateitypen (*.dat *.log *.txt *.crc *.exe *.xml)"));
  EXPECT_EQ(filters[1], QStringLiteral("ClrMamePro/RomCenter DATs (*.dat)"));
  EXPECT_EQ(filters[6], QStringLiteral("XML-DATs (*.xml)"));
  EXPECT_EQ(filters[7], QStringLiteral("Alle Dateien (*.*)"));
  // An empty input gives no filters at all, not one empty filter.
  EXPECT_EQ(ConvertFileFilter(QString()), QStringList());
}

TEST(AboutDialog, VersionLineWithTheBuildDateInTheShortFormat) {
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(AboutVersionLine("1.0.0", "2025-03-07", german), QStringLiteral("Quorvane v1.0.0 (07.03.25)"));
  // An empty build date, or one that does not parse as a date, leaves the parenthesised part out.
  EXPECT_EQ(AboutVersionLine("1.0.0", "", german), QStringLiteral("Quorvane v1.0.0"));
  EXPECT_EQ(AboutVersionLine("1.0.0", "2025-13-40", german), QStringLiteral("Quorvane v1.0.0"));
}

namespace {

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* parent = nullptr;
  QString details;
};

// Answers the box as soon as it is up and tells what it showed.
ShownBox AnswerNextBox(const std::function<void()>& show) {
  ShownBox shown;
  // The timer is queued before show() because show() blocks in the box's own event loop; the timer
  // fires inside that loop once the box is the active modal widget. Capturing shown by reference
  // holds because show() returns only after the box is accepted. If no message box is active,
  // shown stays default-constructed.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shown = {box->windowTitle(), box->text(), box->icon(), box->parentWidget(), box->detailedText()};
    box->accept();
  });
  show();
  return shown;
}

ShownBox ShowAndAnswer(MessageBoxMessenger& messenger, int textId, int captionId, MessageIcon icon,
                       const std::vector<std::string>& args = {}) {
  return AnswerNextBox([&] { messenger.ShowMessage(textId, captionId, icon, args); });
}

}  // namespace

TEST(MessageBoxMessenger, ShowsTextCaptionAndIconOverAnEnabledOwner) {
  QWidget owner;
  owner.show();
  MessageBoxMessenger messenger(&owner);
  ShownBox shown = ShowAndAnswer(messenger, kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation);
  EXPECT_EQ(shown.title, QStringLiteral("Achtung"));
  EXPECT_EQ(shown.text, QStringLiteral("Vorgang wurde abgebrochen."));
  EXPECT_EQ(shown.icon, QMessageBox::Warning);
  EXPECT_EQ(shown.parent, &owner);
  EXPECT_EQ(shown.details, QString());

  // The file and the reason go below the unchanged text.
  shown = AnswerNextBox([&] {
    messenger.ShowDetailedMessage(kStrSaveFailed, kStrCaptionError, MessageIcon::Stop,
                                  "/media/full/Liste.dat\nNo space left on device");
  });
  EXPECT_EQ(shown.text, QStringLiteral("Die Datei konnte nicht gespeichert werden."));
  EXPECT_EQ(shown.details, QStringLiteral("/media/full/Liste.dat\nNo space left on device"));
  EXPECT_EQ(shown.icon, QMessageBox::Critical);

  shown = ShowAndAnswer(messenger, kStrIntegerRange, kStrAppTitle, MessageIcon::None, {"1", "60000"});
  EXPECT_EQ(shown.text, QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 1 und 60000 ein."));
  EXPECT_EQ(shown.icon, QMessageBox::NoIcon);

  // While a progress dialog has disabled the owner, a box owned by it could
  // not be answered.
  owner.setEnabled(false);
  shown = ShowAndAnswer(messenger, kStrLinkCorrected, kStrCaptionInfo, MessageIcon::Information);
  EXPECT_EQ(shown.icon, QMessageBox::Information);
  // With its owner disabled the box gets no parent, so it can still be answered.
  EXPECT_EQ(shown.parent, nullptr);
}

}  // namespace quorvane
