/*
 * Turns string-table message ids into modal Qt message boxes. Both public calls go through Show,
 * which formats the text with its arguments, maps the icon and adds any details as the box's
 * expandable text.
 */
#include "app/MessageBoxMessenger.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// MessageIcon::None, and any value outside the listed cases, falls through to a box without an
// icon.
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
  Show(textId, captionId, icon, args, std::string());
}

void MessageBoxMessenger::ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) {
  Show(textId, captionId, icon, {}, details);
}

void MessageBoxMessenger::Show(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args,
                               const std::string& details) {
  // The owner is the parent only while it exists and is enabled; otherwise the box is top-level,
  // so it can still be answered while a progress dialog keeps the owner disabled.
  QWidget* parent = owner_ != nullptr && owner_->isEnabled() ? owner_.data() : nullptr;
  QMessageBox box(BoxIcon(icon), TextOf(captionId), ToQString(FormatMessage(LoadString(textId), args)), QMessageBox::Ok,
                  parent);
  // Plain text, so markup characters in a file name or argument are shown as they are.
  box.setTextFormat(Qt::PlainText);
  // File names are bytes; as the fields show them.
  if (!details.empty()) box.setDetailedText(ToQString(details));
  // exec runs a nested event loop and returns only once the box is closed.
  box.exec();
}

}  // namespace quorvane
