#pragma once

#include <string>
#include <vector>

#include "mirc/IrcTransport.h"

namespace quorvane::test {

// Records every line handed to the client, and the pauses between them,
// in one sequence: "PAUSE 100" for a pause step. Refuses the lines whose
// numbers (from 1) are in `refused`, or every line with `refuseAll`.
class RecordingTransport : public IrcTransport {
 public:
  bool DeliverLine(const std::string& command) override {
    ++delivered;
    events.push_back(command);
    if (refuseAll) return false;
    for (const int number : refused) {
      if (number == delivered) return false;
    }
    return true;
  }
  void Pause(int milliseconds) { events.push_back("PAUSE " + std::to_string(milliseconds)); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& event : events) {
      if (event.rfind("PAUSE ", 0) != 0) lines.push_back(event);
    }
    return lines;
  }

  std::vector<std::string> events;
  std::vector<int> refused;
  bool refuseAll = false;
  int delivered = 0;
};

}  // namespace quorvane::test
