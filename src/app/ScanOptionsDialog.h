#pragma once

#include <QDialog>
#include <cstdint>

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
  // The letter-case values (0 to 3) as the radio buttons' ids; a stored
  // value outside that range checks none and is kept as it is.
  int32_t gameCase_ = 0;
  int32_t romCase_ = 0;
  int32_t subfolders_ = 0;
  int32_t dontCutExt_ = 0;
  int32_t createMd5_ = 0;

  QCheckBox* subfoldersCheck_;
  QCheckBox* dontCutExtCheck_;
  QCheckBox* createMd5Check_;
  QButtonGroup* gameCaseGroup_;
  QButtonGroup* romCaseGroup_;
};

}  // namespace quorvane
