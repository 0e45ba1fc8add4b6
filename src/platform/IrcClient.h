#pragma once

#include <string>
#include <vector>

#include "mirc/IrcTransport.h"

namespace quorvane {

// The running IRC client, WeeChat, reached through the remote-control pipe
// of its "fifo" plugin: each command becomes one line "*/msg * TEXT" (a
// message to the current channel or query) or "*/me TEXT" (an action there),
// written whole in one write() so that lines of two senders never mix.
//
// The pipe is the one named by the setting "IrcFifo", else the newest
// weechat_fifo_* pipe of the user that a client still reads (see
// WeeChatPipeFolders). No client reading the pipe: a line fails at once.
// A client that stops reading (hung or stopped) fills the pipe: the line
// fails after a deadline, and so does every later line to that pipe, at
// once, so a long list never waits the deadline more than once.
//
// The pipe is one-way: "accepted" means the whole line was written.
class IrcClient : public IrcTransport {
 public:
  static constexpr int kWriteDeadlineMs = 2000;

  // `configuredPipe` empty: look for the running client's pipe.
  explicit IrcClient(std::string configuredPipe, int deadlineMs = kWriteDeadlineMs);
  // Uses the "IrcFifo" setting.
  static IrcClient FromSettings();

  bool DeliverLine(const std::string& command) override;

 private:
  enum class Written { Done, NoClient, TimedOut };
  Written WriteToPipe(const std::string& path, const std::string& line) const;

  std::string configuredPipe_;
  int deadlineMs_;
  // The pipe that took the last line: a transmission stays with its client.
  std::string lastPipe_;
  // The pipe whose client stopped reading.
  std::string hungPipe_;
};

// The line the pipe gets for a command of the program's own form
// ("//msg $active TEXT", "//describe $active TEXT"), with its line end;
// empty for any other command.
std::string WeeChatPipeLine(const std::string& command);

// Where WeeChat puts its pipe, in search order: its runtime folder
// ($XDG_RUNTIME_DIR/weechat), its cache folder (the runtime folder when
// XDG_RUNTIME_DIR is not set), its data folder, and the folder of old
// versions (~/.weechat).
std::vector<std::string> WeeChatPipeFolders();

// The user's weechat_fifo_* pipes in those folders, the most recently
// created or written first (on a tie, in folder order). Stale pipes of
// clients that ended without removing them are among them; they fail to
// open and are passed over.
std::vector<std::string> FindWeeChatPipes();

}  // namespace quorvane
