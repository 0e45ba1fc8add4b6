#include "app/DialogButtons.h"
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

#include "app/DialogTexts.h"
#include "platform/Registry.h"
#include "scanner/ScanOptions.h"

namespace quorvane {

namespace {

// The radio buttons of one letter-case choice, in the order of their values
// 0 to 3 (unchanged, upper case, lower case, capitalised words).
const char* const kCaseTexts[] = {"Unverändert", "Großbuchstaben", "Kleinbuchstaben", "Wortanfänge groß"};
const char* const kGameCaseIds[] = {"1066", "1069", "1070", "1071"};
const char* const kRomCaseIds[] = {"1072", "1073", "1074", "1075"};

void ReadValue(const char* valueName, int32_t& value) {
  uint32_t stored = 0;
  if (ReadRegDword(kRegScan, valueName, stored)) value = static_cast<int32_t>(stored);
}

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
  layout->addWidget(label, 0, column);
  auto* group = new QButtonGroup(parent);
  for (int value = 0; value < 4; ++value) {
    auto* radio = new QRadioButton(QString::fromUtf8(kCaseTexts[value]), parent);
    radio->setObjectName(QLatin1String(ids[value]));
    group->addButton(radio, value);
    layout->addWidget(radio, value + 1, column);
  }
  return group;
}

void CheckValue(QButtonGroup* group, int32_t value) {
  if (QAbstractButton* button = group->button(value)) button->setChecked(true);
}

}  // namespace

ScanOptionsDialog::ScanOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScanOptionsDialog"));
  setWindowTitle(QStringLiteral("Scannen"));

  ReadValue(kScanGameCase, gameCase_);
  ReadValue(kScanRomCase, romCase_);
  ReadValue(kScanSubfolders, subfolders_);
  ReadValue(kScanDontCutExt, dontCutExt_);
  ReadValue(kScanCreateMd5, createMd5_);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("GroupCase"));
  auto* caseLayout = new QGridLayout(frame);
  gameCaseGroup_ = CaseChoice(caseLayout, 0, "LabelGameCase", "Spielenamen", kGameCaseIds, frame);
  romCaseGroup_ = CaseChoice(caseLayout, 1, "LabelRomCase", "ROM-Namen", kRomCaseIds, frame);

  subfoldersCheck_ = CheckBox("1063", "Pfadangaben mit speichern", this);
  dontCutExtCheck_ = CheckBox("1064", "Dateiendungen nicht abschneiden", this);
  createMd5Check_ = CheckBox("1065", "MD5 berechnen", this);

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

  CheckValue(gameCaseGroup_, gameCase_);
  CheckValue(romCaseGroup_, romCase_);
  subfoldersCheck_->setChecked(subfolders_ != 0);
  dontCutExtCheck_->setChecked(dontCutExt_ != 0);
  createMd5Check_->setChecked(createMd5_ != 0);

  ApplyDialogTexts(*this, kDialogScanOptions);
}

void ScanOptionsDialog::accept() {
  if (gameCaseGroup_->checkedId() >= 0) gameCase_ = gameCaseGroup_->checkedId();
  if (romCaseGroup_->checkedId() >= 0) romCase_ = romCaseGroup_->checkedId();
  subfolders_ = subfoldersCheck_->isChecked() ? 1 : 0;
  dontCutExt_ = dontCutExtCheck_->isChecked() ? 1 : 0;
  createMd5_ = createMd5Check_->isChecked() ? 1 : 0;
  WriteRegValues({
      RegWrite::Dword(kRegScan, kScanGameCase, static_cast<uint32_t>(gameCase_)),
      RegWrite::Dword(kRegScan, kScanRomCase, static_cast<uint32_t>(romCase_)),
      RegWrite::Dword(kRegScan, kScanSubfolders, static_cast<uint32_t>(subfolders_)),
      RegWrite::Dword(kRegScan, kScanDontCutExt, static_cast<uint32_t>(dontCutExt_)),
      RegWrite::Dword(kRegScan, kScanCreateMd5, static_cast<uint32_t>(createMd5_)),
  });
  QDialog::accept();
}

}  // namespace quorvane
