#pragma once

#include <QDialog>
#include <optional>

#include "export/OutputFormats.h"

namespace quorvane {

// Asks in which format the list is to be saved: one button per output kind
// and "Abbrechen". A button answers at once; afterwards ChosenKind() is the
// output kind, or empty when the user cancelled (button, Esc or close box).
class FileTypeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FileTypeDialog(QWidget* parent = nullptr);
  std::optional<OutputKind> ChosenKind() const { return chosenKind_; }

 private:
  std::optional<OutputKind> chosenKind_;
};

}  // namespace quorvane
