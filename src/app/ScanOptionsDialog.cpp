/*
 * Builds the scan options dialog from the stored scan settings and, on OK, writes the edited
 * options back before accepting. The two letter-case columns are button groups whose ids are the
 * stored values 0 to 3, so loading and storing need no mapping. The subfolder box shows the
 * inverse of stripPaths. Cancel leaves options_ and the stored settings untouched.
 */
#include "app/ScanOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/DialogButtons.h"
#include "app/DialogTexts.h"
#include "settings/ScanSettings.h"

namespace quorvane {

namespace {

// The radio buttons of one letter-case choice, in the order of their values
// 0 to 3 (unchanged, upper case, lower case, capitalised words).
const char* const kCaseTexts[] = {"Unverändert", "Großbuchstaben", "Kleinbuchstaben", "Wortanfänge groß"};
// Object names of the game-name column's radio buttons, indexed by case value like kCaseTexts.
const char* const kGameCaseIds[] = {"1066", "1069", "1070", "1071"};
const char* const kRomCaseIds[] = {"1072", "1073", "1074", "1075"};

QCheckBox* CheckBox(const char* id, const char* text, QWidget* parent) {
  auto* check = new QCheckBox(QString::fromUtf8(text), parent);
  check->setObjectName(QLatin1String(id));
  return check;
}

// One column of radio buttons under its label; the buttons' ids are the
// values they stand for.
QButtonGroup* CaseChoice(QGridLayout* layout, int column, const char* labelId, const char* labelText,
                         const char* const (&ids)[4], QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(labelText), parent);
  label->setObjectName(QLatin1String(labelId));
  // Row 0 holds the label; the radio for value v goes to row v + 1.
  layout->addWidget(label, 0, column);
  // A QButtonGroup is exclusive by default, so at most one value per column is checked.
  auto* group = new QButtonGroup(parent);
  for (int value = 0; value < 4; ++value) {
    auto* radio = new QRadioButton(QString::fromUtf8(kCaseTexts[value]), parent);
    radio->setObjectName(QLatin1String(ids[value]));
    group->addButton(radio, value);
    layout->addWidget(radio, value + 1, column);
  }
  return group;
}

void CheckValue(QButtonGroup* group, uint32_t value) {
  // A stored value outside 0 to 3 finds no button, so no radio is checked and checkedId stays -1.
  if (QAbstractButton* button = group->button(static_cast<int>(value))) button->setChecked(true);
}

}  // namespace

ScanOptionsDialog::ScanOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScanOptionsDialog"));
  setWindowTitle(QStringLiteral("Scannen"));

  // Every missing value shows as 0, "Subfolders" as well.
  options_ = LoadScanSettings(true);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("GroupCase"));
  auto* caseLayout = new QGridLayout(frame);
  gameCaseGroup_ = CaseChoice(caseLayout, 0, "LabelGameCase", "Spielenamen", kGameCaseIds, frame);
  romCaseGroup_ = CaseChoice(caseLayout, 1, "LabelRomCase", "ROM-Namen", kRomCaseIds, frame);

  subfoldersCheck_ = CheckBox("1063", "&Pfadangaben mit speichern", this);
  dontCutExtCheck_ = CheckBox("1064", "Datei&endungen nicht abschneiden", this);
  createMd5Check_ = CheckBox("1065", "&MD5 berechnen", this);

  const OkCancelButtons okCancel = MakeOkCancelButtons(this, "2");
  connect(okCancel.ok, &QPushButton::clicked, this, &ScanOptionsDialog::accept);
  connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(subfoldersCheck_);
  layout->addWidget(dontCutExtCheck_);
  layout->addWidget(createMd5Check_);
  layout->addLayout(okCancel.row);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  CheckValue(gameCaseGroup_, options_.gameCase);
  CheckValue(romCaseGroup_, options_.romCase);
  // The box asks whether paths are kept while the setting says whether they are stripped, hence
  // the negation both here and in accept.
  subfoldersCheck_->setChecked(!options_.stripPaths);
  dontCutExtCheck_->setChecked(options_.dontCutExt);
  createMd5Check_->setChecked(options_.createMd5);

  ApplyDialogTexts(*this, kDialogScanOptions);
}

void ScanOptionsDialog::accept() {
  // checkedId is -1 when no radio is checked (e.g. a stored value of 7 left none checked); the
  // loaded value is then kept rather than overwritten.
  if (gameCaseGroup_->checkedId() >= 0) options_.gameCase = static_cast<uint32_t>(gameCaseGroup_->checkedId());
  if (romCaseGroup_->checkedId() >= 0) options_.romCase = static_cast<uint32_t>(romCaseGroup_->checkedId());
  options_.stripPaths = !subfoldersCheck_->isChecked();
  options_.dontCutExt = dontCutExtCheck_->isChecked();
  options_.createMd5 = createMd5Check_->isChecked();
  // Written before QDialog::accept, so the settings are stored by the time the caller sees the
  // dialog accepted.
  StoreScanSettings(options_);
  QDialog::accept();
}

}  // namespace quorvane
