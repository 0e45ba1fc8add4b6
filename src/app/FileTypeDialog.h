#pragma once

#include <QDialog>

namespace quorvane {

// Asks in which format the list is to be saved: one button per output kind
// and "Abbrechen". A button answers at once; afterwards ChosenKind() is the
// output kind, or 0 when the user cancelled (button, Esc or close box).
class FileTypeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FileTypeDialog(QWidget* parent = nullptr);
  int ChosenKind() const { return chosenKind_; }

 private:
  int chosenKind_ = 0;
};

}  // namespace quorvane
