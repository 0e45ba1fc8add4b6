/*
 * Builds the several-files dialog, fills its check boxes from the stored multi-file settings and
 * keeps choice_ in step with them. Both MakeBoxClicked and Finish go through ReadControls, so
 * choice_ matches the boxes whenever the caller reads Choice after exec. Either action button
 * stores choice_, records its mode and accepts. Cancel only rejects, so mode_ stays kNone and
 * nothing is written.
 */
#include "app/MultiFileDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"
#include "app/QtText.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

QCheckBox* CheckBox(const char* id, const char* text, QWidget* parent) {
  auto* check = new QCheckBox(QString::fromUtf8(text), parent);
  check->setObjectName(QLatin1String(id));
  return check;
}

QPushButton* Button(const char* id, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QLatin1String(id));
  // Not auto-default, so a button does not become the Enter target just by getting focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

MultiFileDialog::MultiFileDialog(int fileCount, QWidget* parent) : QDialog(parent), fileCount_(fileCount) {
  setObjectName(QStringLiteral("MultiFileDialog"));
  // A fallback caption; ApplyDialogTexts below may replace it before the file count is filled in.
  setWindowTitle(QStringLiteral("%d Dateien"));

  auto* create = new QGroupBox(QStringLiteral("Erstellen"), this);
  create->setObjectName(QStringLiteral("GroupCreate"));
  cmDatCheck_ = CheckBox("1068", "&ClrMamePro DATs", create);
  rcDatCheck_ = CheckBox("1069", "&RomCenter DATs", create);
  batchCheck_ = CheckBox("1070", "&Batch-Dateien", create);
  simpleCheck_ = CheckBox("1075", "Einfache &Listen", create);
  getCheck_ = CheckBox("1071", "&Get-Listen", create);
  createButton_ = Button("1073", "&Erstellen", create);
  auto* createLayout = new QVBoxLayout(create);
  for (QCheckBox* box : {cmDatCheck_, rcDatCheck_, batchCheck_, simpleCheck_, getCheck_}) {
    createLayout->addWidget(box);
    // clicked is emitted only for user clicks, not for the setChecked calls below, so loading the
    // stored ticks does not clear any partner box.
    connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { MakeBoxClicked(box, checked); });
  }
  createLayout->addWidget(createButton_);

  auto* merge = new QGroupBox(QStringLiteral("Mischen"), this);
  merge->setObjectName(QStringLiteral("GroupMerge"));
  keepDataCheck_ = CheckBox("1072", "Aktuelle &Daten behalten", merge);
  auto* mergeButton = Button("1019", "&Mischen", merge);
  auto* mergeLayout = new QVBoxLayout(merge);
  mergeLayout->addWidget(keepDataCheck_);
  mergeLayout->addStretch(1);
  mergeLayout->addWidget(mergeButton);

  auto* cancel = Button("2", "&Abbrechen", this);
  // Only these two paths reach Finish; the cancel button below rejects without storing anything.
  connect(createButton_, &QPushButton::clicked, this, [this] { Finish(kCreate); });
  connect(mergeButton, &QPushButton::clicked, this, [this] { Finish(kMerge); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* groups = new QHBoxLayout;
  groups->addWidget(create);
  groups->addWidget(merge);
  auto* cancelRow = new QHBoxLayout;
  cancelRow->addStretch(1);
  cancelRow->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(cancelRow);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The caption is a pattern for the number of files, in a language file
  // too.
  ApplyDialogTexts(*this, kDialogMultiFile);
  // The caption is formatted with fileCount_ as its one argument, e.g. "3" when three files were
  // dropped.
  setWindowTitle(ToQString(FormatMessage(ToBytes(windowTitle()), {std::to_string(fileCount_)})));

  // The stored ticks go into choice_ and then into the boxes; ReadControls afterwards sets whether
  // Erstellen is enabled for them.
  LoadMultiSettings(choice_);
  cmDatCheck_->setChecked(choice_.makeCmDat);
  rcDatCheck_->setChecked(choice_.makeRcDat);
  batchCheck_->setChecked(choice_.makeBatch);
  simpleCheck_->setChecked(choice_.makeSimple);
  getCheck_->setChecked(choice_.makeGet);
  keepDataCheck_->setChecked(choice_.keepData);
  ReadControls();
}

void MultiFileDialog::MakeBoxClicked(QCheckBox* box, bool checked) {
  // Only ticking clears the partner; unticking leaves it, so both boxes of a pair may end up
  // unticked.
  if (checked) {
    if (box == cmDatCheck_) rcDatCheck_->setChecked(false);
    if (box == rcDatCheck_) cmDatCheck_->setChecked(false);
    if (box == simpleCheck_) getCheck_->setChecked(false);
    if (box == getCheck_) simpleCheck_->setChecked(false);
  }
  ReadControls();
}

void MultiFileDialog::ReadControls() {
  choice_.makeCmDat = cmDatCheck_->isChecked();
  choice_.makeRcDat = rcDatCheck_->isChecked();
  choice_.makeBatch = batchCheck_->isChecked();
  choice_.makeSimple = simpleCheck_->isChecked();
  choice_.makeGet = getCheck_->isChecked();
  choice_.keepData = keepDataCheck_->isChecked();
  // keepData does not count as an output kind: with only "Aktuelle Daten behalten" ticked,
  // Erstellen stays disabled.
  createButton_->setEnabled(choice_.makeCmDat || choice_.makeRcDat || choice_.makeBatch || choice_.makeSimple ||
                            choice_.makeGet);
}

void MultiFileDialog::Finish(Mode mode) {
  // Read again so the stored choice is exactly what the boxes show at the moment of the click.
  ReadControls();
  StoreMultiSettings(choice_);
  mode_ = mode;
  accept();
}

}  // namespace quorvane
