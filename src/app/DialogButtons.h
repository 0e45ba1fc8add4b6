#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace quorvane {

// The OK and cancel buttons of a dialog, right-aligned in one row. OK
// (control 1032) is the default button; cancel carries the control name the
// dialog gives it and never becomes the default.
struct OkCancelButtons {
  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* row;
};
OkCancelButtons MakeOkCancelButtons(QWidget* dialog, const char* cancelName);

}  // namespace quorvane
