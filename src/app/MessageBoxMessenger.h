#pragma once

#include <QPointer>
#include <QWidget>

#include "model/Messenger.h"

namespace quorvane {

// Shows messages as modal message boxes over `owner`, or centred on their
// own while the owner is disabled (a progress dialog is running): a box
// owned by a disabled window could not be answered.
class MessageBoxMessenger : public Messenger {
 public:
  explicit MessageBoxMessenger(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args = {}) override;
  void ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) override;

 private:
  void Show(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args,
            const std::string& details);

  QPointer<QWidget> owner_;
};

}  // namespace quorvane
