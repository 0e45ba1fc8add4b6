#pragma once

#include <QDialog>

namespace quorvane {

// Runs the small modal dialogs a command asks the user with (file type,
// server address, settings, ...). The desktop runs them with exec(); tests
// answer them by pressing their buttons without waiting for a person.
class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // The dialog's result (QDialog::Accepted or Rejected).
  virtual int Run(QDialog& dialog) { return dialog.exec(); }
};

}  // namespace quorvane
