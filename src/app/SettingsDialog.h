#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

namespace quorvane {

class DialogRunner;
class Messenger;

// "Einstellungen": the user's name, the IRC sending options and pipe, and the
// GoodTools database option of SOFTWARE\Quorvane\Options, read when the dialog
// opens and written on OK.
// The registry button removes every entry of the program instead, once the
// user has confirmed it; the dialog then ends with OK and RegistryRemoved(),
// after which the program ends without writing anything.
class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsDialog(Messenger& messenger, QWidget* parent = nullptr);
  bool RegistryRemoved() const { return registryRemoved_; }
  // Runs the question before the removal (the window's runner, so tests can
  // answer it); without one it is shown modally.
  void SetDialogRunner(DialogRunner& runner) { runner_ = &runner; }

  void accept() override;

  static constexpr int kDelayMin = 1;
  static constexpr int kDelayMax = 60000;
  static constexpr int kLinesMin = 1;
  static constexpr int kLinesMax = 100000;

 private:
  void RemoveAllEntries();
  void EnableFloodEdits();
  // The edit's number when it lies in [min, max]; otherwise the range message,
  // the focus on the edit and false.
  bool TakeNumber(QLineEdit* edit, int min, int max, int& value);

  Messenger& messenger_;
  DialogRunner* runner_ = nullptr;
  std::string prefix_;
  bool floodProtection_ = false;
  int delay_ = 10000;
  int lines_ = 10;
  bool extraBar_ = true;
  std::string goodToolsOption_;
  std::string ircFifo_;
  bool registryRemoved_ = false;

  QLineEdit* prefixEdit_;
  QCheckBox* floodCheck_;
  QLineEdit* delayEdit_;
  QLineEdit* linesEdit_;
  QCheckBox* extraBarCheck_;
  QLineEdit* goodToolsEdit_;
  QLineEdit* ircFifoEdit_;
};

}  // namespace quorvane
