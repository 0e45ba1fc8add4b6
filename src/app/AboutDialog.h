#pragma once

#include <QDialog>
#include <QString>

namespace quorvane {

// The about box: icon, "Quorvane v" + version + " (" + build date + ")"
// with the date in the locale's short format, and a notice ending in the
// build year.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

// The version line for a version and a build date "YYYY-MM-DD"; without the
// date part when the date text is empty or no valid date.
QString AboutVersionLine(const QString& version, const QString& buildDate, const QLocale& locale);

}  // namespace quorvane
