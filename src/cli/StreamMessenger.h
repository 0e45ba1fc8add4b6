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

}  // namespace quorvane
