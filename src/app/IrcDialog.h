#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "mirc/SendList.h"

class QPushButton;

namespace quorvane {

class Messenger;
class SetList;

// How the desktop reaches the IRC client: the transport for one send (the
// WeeChat pipe named or found by the settings) and the wait of a flood
// pause. Tests put a recording transport and a recorded pause in.
struct IrcConnection {
  std::function<std::unique_ptr<IrcTransport>()> open;
  PauseFunction pause;

  static IrcConnection Running();
};

// "Senden an IRC": sends the current list, or its statistics, to the
// running IRC client. "Extra Info" sends the statistics and is enabled only
// when the list has them; "Namen", "Beschreibungen" and "Beides" send the
// list under a progress dialog and are disabled for a list without sets and
// ROMs. The sending options are read afresh for each send. "OK" closes.
class IrcDialog : public QDialog {
  Q_OBJECT

 public:
  IrcDialog(const SetList& list, Messenger& messenger, const IrcConnection& connection, QWidget* parent = nullptr);

  void SendStatistics();
  void SendList(SendMode mode);

 private:
  QPushButton* AddButton(const char* id, const char* text);

  const SetList& list_;
  Messenger& messenger_;
  const IrcConnection& connection_;
};

}  // namespace quorvane
