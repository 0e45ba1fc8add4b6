#pragma once

#include <QDialog>

#include "settings/FilterSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace quorvane {

class Messenger;

// "Filter": the pattern, whether matching sets are removed or kept, which
// field is matched and whether letter case matters. Made once and kept for
// the program's lifetime: it keeps its last values, and each time it is
// shown it takes the stored values over them. OK refuses an empty pattern
// and stores all four values; cancel stores nothing.
class FilterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FilterDialog(Messenger& messenger, QWidget* parent = nullptr);

  // What OK took from the controls.
  const FilterSettings& Values() const { return values_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start();
  void ShowPattern();

  Messenger& messenger_;
  // Mode and field are the radio buttons' ids; a stored number no button
  // stands for checks none and is kept as it is.
  FilterSettings values_;

  QComboBox* patternCombo_;
  QButtonGroup* modeGroup_;
  QButtonGroup* fieldGroup_;
  QCheckBox* caseCheck_;
};

}  // namespace quorvane
