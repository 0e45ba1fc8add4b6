#include "app/MessageBoxMessenger.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void MessageBoxMessenger::ShowMessage(int textId, int captionId, MessageIcon icon,
                                      const std::vector<std::string>& args) {
  QWidget* parent = owner_ != nullptr && owner_->isEnabled() ? owner_.data() : nullptr;
  QMessageBox box(BoxIcon(icon), TextOf(captionId), ToQString(FormatMessage(LoadString(textId), args)), QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace quorvane
