/*
 * Shows and stores the option settings. The stored values are loaded into member copies once, on
 * construction, and the widgets are filled from them. The two check boxes update their members as
 * they toggle. OK validates the flood numbers only while protection is on, takes the texts and
 * writes all seven fields in one StoreOptionSettings call. The registry button asks first, then
 * deletes the program's whole key and ends the dialog without storing anything.
 */
#include "app/SettingsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/DialogButtons.h"
#include "app/DialogRunner.h"
#include "app/DialogTexts.h"
#include "app/QtText.h"
#include "model/Messenger.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"

namespace quorvane {

namespace {

// This is the key whose subkeys RemoveAllEntries deletes one by one; the key itself is deleted
// afterwards as "Quorvane" under "SOFTWARE".
constexpr const char* kRegRoot = "SOFTWARE\\Quorvane";

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

// Digits only and right-aligned; the edit can still be left empty, and then TakeNumber's
// conversion fails.
QLineEdit* DigitsEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setMaximumWidth(90);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

SettingsDialog::SettingsDialog(Messenger& messenger, QWidget* parent) : QDialog(parent), messenger_(messenger) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(QStringLiteral("Einstellungen"));

  // The settings are read once, here. From then on the members carry the values between the
  // widgets and StoreOptionSettings, and they keep them if the same dialog is shown again.
  const OptionSettings stored = LoadOptionSettings();
  prefix_ = stored.userName;
  extraBar_ = stored.extraBar;
  floodProtection_ = stored.floodProtection;
  lines_ = stored.lines;
  delay_ = stored.delay;
  goodToolsOption_ = stored.goodToolsOption;
  ircFifo_ = stored.ircFifo;

  auto* general = new QGroupBox(QStringLiteral("Allgemein"), this);
  general->setObjectName(QStringLiteral("GroupGeneral"));
  prefixEdit_ = new QLineEdit(general);
  prefixEdit_->setObjectName(QStringLiteral("1051"));
  auto* explanation = NamedLabel("LabelPrefixInfo",
                                 QStringLiteral("Der Name wird für die Felder \"Dateiname\", \"Name\" und "
                                                "\"Beschreibung\" gebraucht, falls GoodTool-TXTs oder "
                                                "ClrMamePro-LOGs geladen werden. Beim Erstellen von neuen Listen "
                                                "wird er ins Feld \"Autor\" eingetragen."),
                                 general);
  explanation->setWordWrap(true);
  auto* generalLayout = new QGridLayout(general);
  generalLayout->addWidget(NamedLabel("Label1051", QStringLiteral("Name"), general), 0, 0);
  generalLayout->addWidget(prefixEdit_, 0, 1);
  generalLayout->addWidget(explanation, 1, 0, 1, 2);

  auto* irc = new QGroupBox(QStringLiteral("IRC"), this);
  irc->setObjectName(QStringLiteral("GroupIrc"));
  floodCheck_ = new QCheckBox(QStringLiteral("&Flood-Schutz aktivieren"), irc);
  floodCheck_->setObjectName(QStringLiteral("1064"));
  delayEdit_ = DigitsEdit("1053", irc);
  linesEdit_ = DigitsEdit("1052", irc);
  extraBarCheck_ = new QCheckBox(QStringLiteral("Balken mit &Extra-Info anzeigen"), irc);
  extraBarCheck_->setObjectName(QStringLiteral("1065"));
  auto* ircLayout = new QGridLayout(irc);
  ircLayout->addWidget(floodCheck_, 0, 0, 1, 2);
  ircLayout->addWidget(NamedLabel("Label1053", QStringLiteral("Verzögerung [ms]"), irc), 1, 0);
  ircLayout->addWidget(delayEdit_, 1, 1);
  ircLayout->addWidget(NamedLabel("Label1052", QStringLiteral("Zeilenanzahl ohne Pause"), irc), 2, 0);
  ircLayout->addWidget(linesEdit_, 2, 1);
  ircLayout->addWidget(extraBarCheck_, 3, 0, 1, 2);
  // The client's remote-control pipe; empty: the running client's is found.
  ircFifoEdit_ = new QLineEdit(irc);
  ircFifoEdit_->setObjectName(QStringLiteral("EditIrcFifo"));
  ircLayout->addWidget(NamedLabel("LabelIrcFifo", QStringLiteral("FIFO von WeeChat (leer: suchen)"), irc), 4, 0, 1, 2);
  ircLayout->addWidget(ircFifoEdit_, 5, 0, 1, 2);
  ircLayout->setRowStretch(6, 1);

  auto* goodTools = new QGroupBox(QStringLiteral("GoodTools"), this);
  goodTools->setObjectName(QStringLiteral("GroupGoodTools"));
  goodToolsEdit_ = new QLineEdit(goodTools);
  goodToolsEdit_->setObjectName(QStringLiteral("1066"));
  auto* goodToolsLayout = new QGridLayout(goodTools);
  goodToolsLayout->addWidget(NamedLabel("Label1066", QStringLiteral("Option für die CRC-Datenbank"), goodTools), 0, 0);
  goodToolsLayout->addWidget(goodToolsEdit_, 0, 1);

  auto* registry = new QGroupBox(QStringLiteral("Registry"), this);
  registry->setObjectName(QStringLiteral("GroupRegistry"));
  auto* removeButton = new QPushButton(QStringLiteral("Alle Einträge entfernen und Quorvane &beenden"), registry);
  removeButton->setObjectName(QStringLiteral("1050"));
  // With auto-default off, this button never becomes the default button when it has the focus, so
  // Enter cannot start the removal.
  removeButton->setAutoDefault(false);
  auto* registryLayout = new QVBoxLayout(registry);
  registryLayout->addWidget(removeButton);

  const OkCancelButtons okCancel = MakeOkCancelButtons(this, "2");
  auto* layout = new QGridLayout(this);
  layout->addWidget(general, 0, 0);
  layout->addWidget(irc, 0, 1, 3, 1);
  layout->addWidget(goodTools, 1, 0);
  layout->addWidget(registry, 2, 0);
  layout->addLayout(okCancel.row, 3, 0, 1, 2);
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 2);

  // The widgets are filled before the signals are connected, so setting the check boxes runs none
  // of the lambdas; EnableFloodEdits sets the first enabled state itself.
  prefixEdit_->setText(ToQString(prefix_));
  goodToolsEdit_->setText(ToQString(goodToolsOption_));
  floodCheck_->setChecked(floodProtection_);
  delayEdit_->setText(QString::number(delay_));
  linesEdit_->setText(QString::number(lines_));
  extraBarCheck_->setChecked(extraBar_);
  ircFifoEdit_->setText(PathToQString(ircFifo_));
  EnableFloodEdits();

  // floodProtection_ follows the box at once because accept() reads the member, not the check box,
  // to decide whether the numbers are validated.
  connect(floodCheck_, &QCheckBox::toggled, this, [this](bool checked) {
    floodProtection_ = checked;
    EnableFloodEdits();
  });
  connect(extraBarCheck_, &QCheckBox::toggled, this, [this](bool checked) { extraBar_ = checked; });
  connect(okCancel.ok, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(removeButton, &QPushButton::clicked, this, &SettingsDialog::RemoveAllEntries);

  ApplyDialogTexts(*this, kDialogSettings);
  // At least 640 pixels wide, with the height the layout asks for.
  resize(sizeHint().expandedTo(QSize(640, 0)));
}

void SettingsDialog::EnableFloodEdits() {
  delayEdit_->setEnabled(floodProtection_);
  linesEdit_->setEnabled(floodProtection_);
}

bool SettingsDialog::TakeNumber(QLineEdit* edit, int min, int max, int& value) {
  bool ok = false;
  const qlonglong number = edit->text().toLongLong(&ok);
  // The text is read as a qlonglong and then compared with the int bounds. For example, "0" for
  // the delay is below kDelayMin, so the message shows 1 and 60000 and delay_ keeps its old value.
  if (ok && number >= min && number <= max) {
    value = static_cast<int>(number);
    return true;
  }
  messenger_.ShowMessage(kStrIntegerRange, kStrAppTitle, MessageIcon::Exclamation,
                         {std::to_string(min), std::to_string(max)});
  edit->setFocus();
  edit->selectAll();
  return false;
}

void SettingsDialog::accept() {
  // The numbers can only be typed while flood protection is on; a disabled
  // edit keeps the value it showed, so a bad stored value cannot block OK.
  if (floodProtection_) {
    // The delay is checked first, so when both numbers are bad only its message shows and the
    // lines are not read.
    if (!TakeNumber(delayEdit_, kDelayMin, kDelayMax, delay_)) return;
    if (!TakeNumber(linesEdit_, kLinesMin, kLinesMax, lines_)) return;
  }
  // What the user typed is kept byte for byte when unchanged.
  if (prefixEdit_->text() != ToQString(prefix_)) prefix_ = ToBytes(prefixEdit_->text());
  if (goodToolsEdit_->text() != ToQString(goodToolsOption_)) goodToolsOption_ = ToBytes(goodToolsEdit_->text());
  // The pipe path is compared as typed but stored trimmed, so " x " becomes "x"; an empty field
  // stays empty.
  if (ircFifoEdit_->text() != PathToQString(ircFifo_)) ircFifo_ = PathFromQString(ircFifoEdit_->text().trimmed());
  // All seven fields are written together, the unchanged ones as they were loaded.
  StoreOptionSettings({.userName = prefix_,
                       .extraBar = extraBar_,
                       .floodProtection = floodProtection_,
                       .lines = lines_,
                       .delay = delay_,
                       .goodToolsOption = goodToolsOption_,
                       .ircFifo = ircFifo_});
  QDialog::accept();
}

void SettingsDialog::RemoveAllEntries() {
  // Nothing of it can be undone: asked first, "Nein" is the default.
  QMessageBox question(QMessageBox::Question, TextOf(kStrAppTitle), TextOf(kStrConfirmRemoveAll), QMessageBox::NoButton,
                       this);
  question.setObjectName(QStringLiteral("RemoveAllQuestion"));
  QPushButton* yes = question.addButton(QMessageBox::Yes);
  yes->setObjectName(QStringLiteral("6"));
  QPushButton* no = question.addButton(QMessageBox::No);
  no->setObjectName(QStringLiteral("7"));
  question.setDefaultButton(no);
  // When no runner was set through SetDialogRunner, this local DialogRunner shows the question.
  DialogRunner modal;
  (runner_ != nullptr ? *runner_ : modal).Run(question);
  // Any answer but Yes, Escape and the close box included, returns and leaves the registry
  // untouched.
  if (question.clickedButton() != yes) return;

  // Set before anything is deleted, so RegistryRemoved() is true even if a deletion fails part
  // way.
  registryRemoved_ = true;
  // Subkeys one by one, stopping at the first that cannot be deleted; then
  // the program's key itself.
  for (std::vector<std::string> subkeys = EnumRegSubkeys(kRegRoot); !subkeys.empty();
       subkeys = EnumRegSubkeys(kRegRoot)) {
    // The subkeys are listed anew after each deletion and the first one is taken; stopping at a
    // failure keeps the loop from retrying the same subkey forever.
    if (!DeleteKeyTree(kRegRoot, subkeys.front())) break;
  }
  // The result is not checked; the message below shows either way.
  DeleteKeyTree("SOFTWARE", "Quorvane");
  messenger_.ShowMessage(kStrRegistryCleared, kStrCaptionInfo, MessageIcon::None);
  // QDialog::accept is called, not this class's accept, so no option values are stored and the key
  // just deleted is not written again.
  QDialog::accept();
}

}  // namespace quorvane
