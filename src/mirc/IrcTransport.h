#pragma once

#include <string>

namespace quorvane {

// Hands one command line to the running IRC client. The line is a client
// command in the program's own form — "//msg $active TEXT" (a message to the
// active chat window) or "//describe $active TEXT" (an action there) — with
// its formatting already turned into control bytes, cut to its length limit
// and free of line breaks (see MircCommand). The desktop and the command line
// use the WeeChat pipe of platform/IrcClient; tests record the lines.
class IrcTransport {
 public:
  virtual ~IrcTransport() = default;
  // True when the client accepted the whole line.
  virtual bool DeliverLine(const std::string& command) = 0;
};

}  // namespace quorvane
