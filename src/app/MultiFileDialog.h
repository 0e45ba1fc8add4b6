#pragma once

#include <QDialog>

#include "settings/MultiSettings.h"

class QCheckBox;
class QPushButton;

namespace quorvane {

// What to do with several files dropped at once: convert each into the
// ticked output kinds ("Erstellen") or merge them all into one list
// ("Mischen", keeping the current list's data when asked). The choices come
// from SOFTWARE\Quorvane\Multi and are written back there by either button;
// "Abbrechen" writes nothing. ClrMamePro and RomCenter DATs, and simple and
// Get lists, share a file extension, so ticking one of a pair clears the
// other.
class MultiFileDialog : public QDialog {
  Q_OBJECT

 public:
  enum Mode { kNone = 0, kCreate = 1, kMerge = 2 };

  // `fileCount` is the number of dropped files, shown in the caption.
  explicit MultiFileDialog(int fileCount, QWidget* parent = nullptr);

  // After OK: which button ended the dialog, and the choices it stored.
  Mode ChosenMode() const { return mode_; }
  const MultiSettings& Choice() const { return choice_; }

 private:
  // Ticking one box of a pair clears its partner; then "Erstellen" is
  // enabled exactly when some output kind is ticked.
  void MakeBoxClicked(QCheckBox* box, bool checked);
  void ReadControls();
  void Finish(Mode mode);

  int fileCount_;
  Mode mode_ = kNone;
  MultiSettings choice_;

  QCheckBox* cmDatCheck_;
  QCheckBox* rcDatCheck_;
  QCheckBox* batchCheck_;
  QCheckBox* simpleCheck_;
  QCheckBox* getCheck_;
  QCheckBox* keepDataCheck_;
  QPushButton* createButton_;
};

}  // namespace quorvane
