#pragma once

#include <QDialog>

namespace quorvane {

// Asks, before the window closes, what becomes of a list with changes that
// were not written: save it, discard them, or go back to the window. The
// dialog's result is one of the choices; Escape and the close box go back.
class UnsavedChangesDialog : public QDialog {
  Q_OBJECT

 public:
  enum Choice : int { kBack = QDialog::Rejected, kSave = QDialog::Accepted, kDiscard = 2 };
  explicit UnsavedChangesDialog(QWidget* parent = nullptr);
};

}  // namespace quorvane
