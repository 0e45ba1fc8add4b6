/*
 * The filter dialog: a pattern combo box filled with GoodTools codes, two radio groups whose
 * button ids are the stored numbers, and a case check box. Each show the program starts reloads
 * the stored settings into values_ and from there into the controls; ShowPattern picks a matching
 * preset or shows the raw text. accept copies the controls back into values_, refuses an empty
 * pattern with a message and otherwise stores the values and closes.
 */
#include "app/FilterDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/DialogButtons.h"
#include "app/DialogTexts.h"
#include "app/QtText.h"
#include "model/Messenger.h"
#include "platform/StringTable.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The codes that GoodTools put into set names, under their headings; an
// empty line separates the groups. Headings and separators are entries like
// the others: picked, they become the pattern (and an empty one is refused).
const char* const kPresets[] = {
    "Allgemeine Codes",
    "*[a*]*",
    "*[b*]*",
    "*[f*]*",
    "*[h*]*",
    "*[o*]*",
    "*[p*]*",
    "*[t*]*",
    "*[T*]*",
    "*[!]*",
    "*(M*)*",
    "*(PD)*",
    "*(Unl)*",
    "*ZZZ_*",
    "",
    "Länder-Codes",
    "*(1)*",
    "*(4)*",
    "*(5)*",
    "*(8)*",
    "*(A)*",
    "*(B)*",
    "*(C)*",
    "*(E)*",
    "*(F)*",
    "*(FC)*",
    "*(FN)*",
    "*(G)*",
    "*(GR)*",
    "*(H)*",
    "*(HK)*",
    "*(I)*",
    "*(J)*",
    "*(K)*",
    "*(NL)*",
    "*(S)*",
    "*(SW)*",
    "*(U)*",
    "*(UK)*",
    "",
    "Gameboy (GoodGBX)",
    "*[C]*",
    "*[S]*",
    "*[BF]*",
    "",
    "Nintendo (GoodNES)",
    "*(PC10)*",
    "*(VS)*",
    "",
    "Super NES (GoodSNES)",
    "*(BS)*",
    "*(ST)*",
    "*(NP)*",
    "",
    "Genesis/Megadrive (GoodGEN)",
    "*[c]*",
    "*[x]*",
    "*[R-*]*",
    "",
    "Atari (Good2600, Good5200, Good7800)",
    "*(PAL)*",
    "",
    "ColecoVision (GoodCOL)",
    "*(Adam)*",
    "",
    "NeoGeo Pocket (GoodNGPX)",
    "*[M]*",
};

// The id given here is the number the settings hold. checkedId in accept reads it back, and
// CheckValue looks it up.
QRadioButton* Radio(const char* id, const char* text, QButtonGroup* group, int value, QWidget* parent) {
  auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
  radio->setObjectName(QLatin1String(id));
  group->addButton(radio, value);
  return radio;
}

// Checks the button with the stored id. For an id that no button has, it unchecks all buttons, and
// the number itself stays in values_.
void CheckValue(QButtonGroup* group, int32_t value) {
  if (QAbstractButton* button = group->button(value)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = group->checkedButton()) {
    // An exclusive group keeps one button checked; showing none takes
    // lifting that rule for a moment.
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
  }
}

}  // namespace

FilterDialog::FilterDialog(Messenger& messenger, QWidget* parent) : QDialog(parent), messenger_(messenger) {
  setObjectName(QStringLiteral("FilterDialog"));
  setWindowTitle(QStringLiteral("Filter"));

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("GroupFilter"));
  auto* label = new QLabel(QStringLiteral("Text"), frame);
  label->setObjectName(QStringLiteral("Label1045"));
  patternCombo_ = new QComboBox(frame);
  patternCombo_->setObjectName(QStringLiteral("1045"));
  patternCombo_->setEditable(true);
  // Typed text is not added as an item, so the preset list never grows.
  patternCombo_->setInsertPolicy(QComboBox::NoInsert);
  patternCombo_->setMaxVisibleItems(20);
  patternCombo_->setMinimumWidth(280);
  for (const char* preset : kPresets) patternCombo_->addItem(QString::fromUtf8(preset));
  label->setBuddy(patternCombo_);

  modeGroup_ = new QButtonGroup(this);
  fieldGroup_ = new QButtonGroup(this);
  caseCheck_ = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), frame);
  caseCheck_->setObjectName(QStringLiteral("1049"));

  auto* frameLayout = new QGridLayout(frame);
  frameLayout->addWidget(label, 0, 0);
  frameLayout->addWidget(patternCombo_, 0, 1, 1, 2);
  frameLayout->addWidget(Radio("1042", "&Entfernen", modeGroup_, 0, frame), 1, 1);
  frameLayout->addWidget(Radio("1043", "Be&halten", modeGroup_, 1, frame), 1, 2);
  frameLayout->addWidget(Radio("1046", "&Name", fieldGroup_, 0, frame), 2, 1);
  frameLayout->addWidget(Radio("1047", "&Beschreibung", fieldGroup_, 1, frame), 2, 2);
  frameLayout->addWidget(caseCheck_, 3, 1, 1, 2);
  frameLayout->setColumnStretch(2, 1);

  // Cancel gets the name "2" and OK is renamed "1048". These are the keys this dialog's
  // language-file section is looked up with.
  const OkCancelButtons okCancel = MakeOkCancelButtons(this, "2");
  okCancel.ok->setObjectName(QStringLiteral("1048"));
  // OK goes through the overridden accept, which may refuse. Cancel goes straight to reject and
  // stores nothing.
  connect(okCancel.ok, &QPushButton::clicked, this, &FilterDialog::accept);
  connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(okCancel.row);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  ApplyDialogTexts(*this, kDialogFilter);
}

void FilterDialog::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, for example restoring a minimized window. They
  // must not reload the settings over what the user is editing.
  if (!event->spontaneous()) Start();
  QDialog::showEvent(event);
}

void FilterDialog::Start() {
  LoadFilterSettings(values_);
  ShowPattern();
  CheckValue(modeGroup_, values_.mode);
  CheckValue(fieldGroup_, values_.field);
  // Only a stored 1 checks the box; any other number leaves it unchecked.
  caseCheck_->setChecked(values_.matchCase == 1);
  patternCombo_->setFocus();
}

// The first preset that begins with the pattern (letter case aside) is
// selected; any other pattern stands in the edit field as it is. An empty
// pattern begins every preset but selects none: the field stays empty.
void FilterDialog::ShowPattern() {
  const std::string& pattern = values_.text;
  if (!pattern.empty()) {
    for (int i = 0; i < patternCombo_->count(); ++i) {
      const std::string item = ToBytes(patternCombo_->itemText(i));
      // Prefix match ignoring case: pattern "*(u" has length 3 and matches "*(U" at the start of
      // "*(U)*", so that preset is selected.
      if (item.size() >= pattern.size() && EqualsNoCase(std::string_view(item).substr(0, pattern.size()), pattern)) {
        patternCombo_->setCurrentIndex(i);
        return;
      }
    }
  }
  // Clearing the selection first keeps setEditText from being taken over by an item's text.
  patternCombo_->setCurrentIndex(-1);
  patternCombo_->setEditText(ToQString(pattern));
}

void FilterDialog::accept() {
  // Unchanged text keeps its bytes, so a pattern stored in another encoding
  // is written back as it was.
  const QString text = patternCombo_->currentText();
  if (text != ToQString(values_.text)) values_.text = ToBytes(text);
  // A group with nothing checked returns -1, so a stored number that no button stands for survives
  // OK.
  if (modeGroup_->checkedId() >= 0) values_.mode = modeGroup_->checkedId();
  if (fieldGroup_->checkedId() >= 0) values_.field = fieldGroup_->checkedId();
  // Whatever was stored before, matchCase becomes 0 or 1 here.
  values_.matchCase = caseCheck_->isChecked() ? 1 : 0;
  // values_ has already taken the edits, so a refused OK keeps them for the open dialog while
  // nothing is stored.
  if (values_.text.empty()) {
    messenger_.ShowMessage(kStrFilterInvalid, kStrCaptionError, MessageIcon::Stop);
    patternCombo_->setFocus();
    return;
  }
  StoreFilterSettings(values_);
  QDialog::accept();
}

}  // namespace quorvane
