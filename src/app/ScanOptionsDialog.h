#pragma once

#include <QDialog>

#include "scanner/ScanOptions.h"

class QButtonGroup;
class QCheckBox;

namespace quorvane {

// "Scannen": the five options of the folder scan. The dialog shows the
// values stored under SOFTWARE\Quorvane\Scan (a missing value shows as 0)
// and writes all five on OK; the scan reads them back from there, so the
// two share nothing else. Cancel writes nothing.
class ScanOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ScanOptionsDialog(QWidget* parent = nullptr);

  void accept() override;

 private:
  // The letter-case values (0 to 3) are the radio buttons' ids; a stored
  // value outside that range checks none and is kept as it is.
  ScanOptions options_;

  QCheckBox* subfoldersCheck_;
  QCheckBox* dontCutExtCheck_;
  QCheckBox* createMd5Check_;
  QButtonGroup* gameCaseGroup_;
  QButtonGroup* romCaseGroup_;
};

}  // namespace quorvane
