/*
 * Edits one of the remembered server entries and turns it into the links' base address. Each show
 * started by the program reloads the stored entries into the URL box and displays the first.
 * Picking a box item copies that entry into current_, which the radio buttons, the anonymous box
 * and OK then change. OK checks the port and takes the fields into current_. It then composes a
 * copy, and only if that succeeds does it show the completed entry, remember it and store the
 * whole list.
 */
#include "app/ServerAddressDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "app/DialogButtons.h"
#include "app/DialogTexts.h"
#include "app/QtText.h"
#include "model/Messenger.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Named Label<number> after the widget with that number beside it, as "Label1029" next to the URL
// box "1029".
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

// The text of an edit as bytes; unchanged bytes stay as they were stored.
void TakeText(const QLineEdit* edit, std::string& field) {
  // ToBytes runs only for edited text: while the edit still shows ToQString(field), the stored
  // bytes are kept as they are and no round trip replaces them.
  if (edit->text() != ToQString(field)) field = ToBytes(edit->text());
}

}  // namespace

ServerAddressDialog::ServerAddressDialog(Messenger& messenger, QWidget* parent)
    : QDialog(parent), messenger_(messenger) {
  setObjectName(QStringLiteral("ServerAddressDialog"));
  setWindowTitle(QStringLiteral("Server Daten"));

  auto* server = new QGroupBox(QStringLiteral("Server"), this);
  server->setObjectName(QStringLiteral("GroupServer"));
  urlCombo_ = new QComboBox(server);
  urlCombo_->setObjectName(QStringLiteral("1029"));
  urlCombo_->setEditable(true);
  // Typing a URL and pressing Enter adds no item, so the box lists only the loaded entries and
  // each item keeps its entry index as data.
  urlCombo_->setInsertPolicy(QComboBox::NoInsert);
  urlCombo_->setMinimumWidth(360);
  portEdit_ = new QLineEdit(server);
  portEdit_->setObjectName(QStringLiteral("1030"));
  // Only digits can be typed, but the edit can still be left empty, which accept() turns down with
  // the range message.
  portEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), portEdit_));
  portEdit_->setMaximumWidth(70);
  ftpRadio_ = new QRadioButton(QStringLiteral("&FTP"), server);
  ftpRadio_->setObjectName(QStringLiteral("1035"));
  httpRadio_ = new QRadioButton(QStringLiteral("&HTML"), server);
  httpRadio_->setObjectName(QStringLiteral("1036"));
  auto* serverLayout = new QGridLayout(server);
  serverLayout->addWidget(NamedLabel("Label1029", QStringLiteral("URL"), server), 0, 0);
  serverLayout->addWidget(urlCombo_, 0, 1, 1, 4);
  serverLayout->addWidget(NamedLabel("Label1030", QStringLiteral("Port"), server), 1, 0);
  serverLayout->addWidget(portEdit_, 1, 1);
  serverLayout->addWidget(ftpRadio_, 1, 2);
  serverLayout->addWidget(httpRadio_, 1, 3);
  serverLayout->setColumnStretch(4, 1);

  auto* user = new QGroupBox(QStringLiteral("Benutzer"), this);
  user->setObjectName(QStringLiteral("GroupUser"));
  anonymousCheck_ = new QCheckBox(QStringLiteral("A&nonym"), user);
  anonymousCheck_->setObjectName(QStringLiteral("1033"));
  nameEdit_ = new QLineEdit(user);
  nameEdit_->setObjectName(QStringLiteral("1002"));
  nameEdit_->setEnabled(false);
  passwordEdit_ = new QLineEdit(user);
  passwordEdit_->setObjectName(QStringLiteral("1028"));
  passwordEdit_->setEchoMode(QLineEdit::Password);
  passwordEdit_->setEnabled(false);
  auto* userLayout = new QGridLayout(user);
  userLayout->addWidget(anonymousCheck_, 0, 0, 1, 2);
  userLayout->addWidget(NamedLabel("Label1002", QStringLiteral("Name"), user), 1, 0);
  userLayout->addWidget(nameEdit_, 1, 1);
  userLayout->addWidget(NamedLabel("Label1028", QStringLiteral("Passwort"), user), 2, 0);
  userLayout->addWidget(passwordEdit_, 2, 1);

  const OkCancelButtons okCancel = MakeOkCancelButtons(this, "1034");

  auto* layout = new QGridLayout(this);
  layout->addWidget(server, 0, 0);
  layout->addWidget(user, 1, 0);
  layout->addLayout(okCancel.row, 2, 0);

  connect(urlCombo_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // The item's data is its index in entries_, not its place in the box: with entries 0 and 2 set
    // and 1 empty, the two items carry 0 and 2. A negative index falls back to entry 0. Picking
    // replaces current_ wholesale, so edits not yet taken by OK are lost.
    const int entry = index >= 0 ? urlCombo_->itemData(index).toInt() : 0;
    current_ = entries_[static_cast<size_t>(entry)];
    ShowEntry(current_);
  });
  connect(ftpRadio_, &QRadioButton::clicked, this, &ServerAddressDialog::EnableControls);
  connect(httpRadio_, &QRadioButton::clicked, this, &ServerAddressDialog::EnableControls);
  connect(anonymousCheck_, &QCheckBox::clicked, this, &ServerAddressDialog::AnonymousClicked);
  connect(okCancel.ok, &QPushButton::clicked, this, &ServerAddressDialog::accept);
  connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);

  ApplyDialogTexts(*this, kDialogServer);
}

void ServerAddressDialog::showEvent(QShowEvent* event) {
  // Only a show started by the program reloads the entries; a spontaneous one, from the window
  // system, keeps what was typed.
  if (!event->spontaneous()) Start();
  QDialog::showEvent(event);
}

void ServerAddressDialog::Start() {
  urlCombo_->clear();
  entries_ = LoadServerEntries();
  // Entries with an empty URL get no item; the others are added in stored order, each with its
  // index as data.
  for (int i = 0; i < kServerEntryCount; ++i) {
    const std::string& url = entries_[static_cast<size_t>(i)].url;
    if (!url.empty()) urlCombo_->addItem(ToQString(url), i);
  }
  current_ = entries_[0];
  ShowEntry(current_);
}

void ServerAddressDialog::ShowEntry(const ServerEntry& entry) {
  urlCombo_->setEditText(ToQString(entry.url));
  portEdit_->setText(QString::number(entry.port));
  ftpRadio_->setChecked(entry.type == kServerFtp);
  httpRadio_->setChecked(entry.type != kServerFtp);
  anonymousCheck_->setChecked(entry.anonymous);
  nameEdit_->setText(ToQString(entry.name));
  passwordEdit_->setText(ToQString(entry.password));
  // The enabled states are set here because setChecked above emits no clicked signal, and clicked
  // is what EnableControls is connected to.
  EnableControls();
}

void ServerAddressDialog::EnableControls() {
  const bool ftp = ftpRadio_->isChecked();
  // Under HTML the port, the anonymous box and both login fields are off; the login fields also
  // stay off while Anonym is checked.
  portEdit_->setEnabled(ftp);
  anonymousCheck_->setEnabled(ftp);
  nameEdit_->setEnabled(ftp && !anonymousCheck_->isChecked());
  passwordEdit_->setEnabled(ftp && !anonymousCheck_->isChecked());
}

void ServerAddressDialog::AnonymousClicked(bool checked) {
  if (checked) {
    // Checking saves what was typed into the backup fields before the anonymous login overwrites
    // name and password; unchecking puts the backup back. Both change current_, not only the
    // edits.
    TakeText(nameEdit_, current_.nameBak);
    TakeText(passwordEdit_, current_.passwordBak);
    current_.name = kAnonymousUser;
    current_.password = kDefaultFtpPassword;
  } else {
    current_.name = current_.nameBak;
    current_.password = current_.passwordBak;
  }
  nameEdit_->setText(ToQString(current_.name));
  passwordEdit_->setText(ToQString(current_.password));
  EnableControls();
}

void ServerAddressDialog::accept() {
  bool portOk = false;
  // The port is checked whatever the server type. toLongLong fails on empty text and on more
  // digits than a qlonglong holds, so "" and "70000" both lead to the 0 to 65535 message.
  const qlonglong port = portEdit_->text().toLongLong(&portOk);
  if (!portOk || port < 0 || port > 65535) {
    messenger_.ShowMessage(kStrIntegerRange, kStrAppTitle, MessageIcon::Exclamation, {"0", "65535"});
    portEdit_->setFocus();
    portEdit_->selectAll();
    return;
  }
  // The fields go into current_ before composing, so after a refused address current_ holds the
  // typed values rather than the loaded ones.
  current_.port = static_cast<int32_t>(port);
  current_.type = ftpRadio_->isChecked() ? kServerFtp : kServerHttp;
  current_.anonymous = anonymousCheck_->isChecked();
  const QString url = urlCombo_->currentText();
  if (url != ToQString(current_.url)) current_.url = ToBytes(url);
  TakeText(nameEdit_, current_.name);
  TakeText(passwordEdit_, current_.password);

  // Composing completes the entry (scheme, anonymous login); a rejected
  // address stays as typed so that the user can mend it.
  ServerEntry composing = current_;
  int errorId = 0;
  composedUrl_ = ComposeServerAddress(composing, errorId);
  if (errorId != 0) {
    messenger_.ShowMessage(errorId, kStrCaptionError, MessageIcon::Stop);
    return;
  }
  current_ = composing;
  ShowEntry(current_);
  // The entry is remembered before storing, so the stored list already holds it; ComposedUrl()
  // returns the value composed above.
  RememberServerEntry(entries_, current_);
  StoreServerEntries(entries_);
  QDialog::accept();
}

}  // namespace quorvane
