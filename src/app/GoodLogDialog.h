#pragma once

#include <QDialog>

namespace quorvane {

// Asks whether a dropped rename log is to become a list of the old names or
// of the new names. Accepted with UseOldNames() set; rejected when the user
// cancelled, which abandons the drop.
class GoodLogDialog : public QDialog {
  Q_OBJECT

 public:
  explicit GoodLogDialog(QWidget* parent = nullptr);
  bool UseOldNames() const { return useOldNames_; }

 private:
  bool useOldNames_ = true;
};

}  // namespace quorvane
