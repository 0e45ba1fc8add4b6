/*
 * Each message becomes one "quorvane: " line on the stream; the buffered messenger only stores
 * messages and replays them, in order, to another messenger.
 */
#include "cli/StreamMessenger.h"

#include "platform/StringTable.h"

namespace quorvane {

void StreamMessenger::ShowMessage(int textId, int /*captionId*/, MessageIcon /*icon*/,
                                  const std::vector<std::string>& args) {
  std::string text = FormatMessage(LoadString(textId), args);
  for (char& c : text) {
    // Line breaks become blanks so a message never spans several output lines.
    if (c == '\n' || c == '\r') c = ' ';
  }
  out_ << "quorvane: " << text << "\n";
}

void BufferedMessenger::ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args) {
  kept_.push_back({textId, captionId, icon, args});
}

void BufferedMessenger::ReplayTo(Messenger& messenger) const {
  for (const Kept& message : kept_)
    messenger.ShowMessage(message.textId, message.captionId, message.icon, message.args);
}

}  // namespace quorvane
