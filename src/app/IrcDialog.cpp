/*
 * Builds the IRC send dialog. Running gives a connection that opens a new client from the settings
 * for each send and waits with SleepMilliseconds. The constructor stacks the buttons and enables
 * them from the list's statistics text and its entry counts. Clicks go to SendStatistics or
 * SendList. Each send reads the options again and opens its own transport, which is released when
 * that call returns.
 */
#include "app/IrcDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"
#include "app/ProgressDialog.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"
#include "platform/IrcClient.h"

namespace quorvane {

IrcConnection IrcConnection::Running() {
  return {[] { return std::unique_ptr<IrcTransport>(new IrcClient(IrcClient::FromSettings())); }, SleepMilliseconds};
}

// list_, messenger_ and connection_ are held by reference, so the caller's objects must outlive
// the dialog.
IrcDialog::IrcDialog(const SetList& list, Messenger& messenger, const IrcConnection& connection, QWidget* parent)
    : QDialog(parent), list_(list), messenger_(messenger), connection_(connection) {
  setObjectName(QStringLiteral("IrcDialog"));
  setWindowTitle(QStringLiteral("Senden an IRC"));
  auto* layout = new QVBoxLayout(this);
  QPushButton* extra = AddButton("1062", "&Extra Info");
  QPushButton* names = AddButton("1063", "&Namen");
  QPushButton* descriptions = AddButton("1064", "&Beschreibungen");
  QPushButton* both = AddButton("1065", "Bei&des");
  layout->addSpacing(8);
  QPushButton* ok = AddButton("1", "&OK");
  ok->setDefault(true);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // This button depends only on whether the statistics turn into any text, not on the list's sets
  // or ROMs.
  extra->setEnabled(!IrcStatisticsText(list.statistics).empty());
  const bool hasEntries = list.SetCount() != 0 || list.RomCount() != 0;
  // A list with either sets or ROMs is enough to enable all three list buttons.
  for (QPushButton* button : {names, descriptions, both}) button->setEnabled(hasEntries);

  connect(extra, &QPushButton::clicked, this, &IrcDialog::SendStatistics);
  connect(names, &QPushButton::clicked, this, [this] { SendList(SendMode::Names); });
  connect(descriptions, &QPushButton::clicked, this, [this] { SendList(SendMode::Descriptions); });
  connect(both, &QPushButton::clicked, this, [this] { SendList(SendMode::Both); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ApplyDialogTexts(*this, kDialogIrc);
}

QPushButton* IrcDialog::AddButton(const char* id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QLatin1String(id));
  // With auto-default off on every button, only OK, which is made the default, answers Enter.
  button->setAutoDefault(false);
  button->setMinimumWidth(140);
  // layout() is the QVBoxLayout set in the constructor, so the buttons stack in the order they
  // were added.
  layout()->addWidget(button);
  return button;
}

void IrcDialog::SendStatistics() {
  const IrcSendOptions options = LoadIrcSendOptions();
  const std::unique_ptr<IrcTransport> transport = connection_.open();
  // No progress window is used for the single statistics send; the context gets only the
  // messenger.
  OperationContext context(nullptr, &messenger_, true);
  SendExtraInfo(list_, *transport, options.extraBar, context);
}

void IrcDialog::SendList(SendMode mode) {
  const IrcSendOptions options = LoadIrcSendOptions();
  const std::unique_ptr<IrcTransport> transport = connection_.open();
  ProgressDialog progress;
  progress.Create(this);
  {
    OperationContext context(&progress, &messenger_, true);
    // connection_.pause is passed through so a test connection can record the flood waits instead
    // of sleeping.
    SendListToMirc(list_, mode, *transport, options, context, connection_.pause);
  }
  progress.DestroyWindow();
}

}  // namespace quorvane
