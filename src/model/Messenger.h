#pragma once

#include <string>
#include <vector>

namespace quorvane {

// None shows the box without an icon.
enum class MessageIcon { Information, Exclamation, Stop, None };

// The one way code below the commands shows a message box. Texts and
// captions are string-table ids; `args` fill the text's "%d"/"%s"/"%1"
// places in order.
class Messenger {
 public:
  virtual ~Messenger() = default;
  virtual void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args = {}) = 0;
  // The same message with `details`: the files concerned and the system's
  // reason, one a line. A window shows them on request below the message;
  // a messenger without such a place shows the message alone.
  virtual void ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) {
    (void)details;
    ShowMessage(textId, captionId, icon);
  }
};

}  // namespace quorvane
