#pragma once

#include <ostream>

#include "model/Messenger.h"

namespace quorvane {

// The messenger of the conversion mode: each message becomes one line on a
// stream (standard error), "quorvane: " and the formatted text with its line
// breaks turned into blanks.
class StreamMessenger : public Messenger {
 public:
  explicit StreamMessenger(std::ostream& out) : out_(out) {}
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args = {}) override;

 private:
  std::ostream& out_;
};

// Keeps messages to show them later, in their place among the others: for
// work that runs beside the main work (reading a second list).
class BufferedMessenger : public Messenger {
 public:
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args = {}) override;
  void ReplayTo(Messenger& messenger) const;

 private:
  struct Kept {
    int textId;
    int captionId;
    MessageIcon icon;
    std::vector<std::string> args;
  };
  std::vector<Kept> kept_;
};

}  // namespace quorvane
