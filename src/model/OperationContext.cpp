/*
 * Carries out the context's reporting: the status line is a string-table text plus a suffix, file
 * reads move the 0..500 bar, and messages pass to the messenger, each skipped when its target is
 * null.
 */
#include "model/OperationContext.h"

#include "platform/StringTable.h"

namespace quorvane {

void OperationContext::ShowStatus(int textId, std::string_view suffix) {
  if (progress_ == nullptr) return;
  std::string text = LoadString(textId);
  text += suffix;
  progress_->SetStatusText(text);
}

void OperationContext::ReportFileProgress(uint64_t position, uint64_t length) {
  // An empty file returns before any bar is computed, so lastFilePosition_ keeps its old value.
  if (length == 0) return;
  // For example, position 250 of length 1000 gives bar 125; this is tracked apart from
  // lastPosition_.
  const int bar = BarPosition(static_cast<double>(position), static_cast<double>(length));
  if (bar != lastFilePosition_ && progress_ != nullptr) progress_->SetPos(bar);
  lastFilePosition_ = bar;
}

void OperationContext::Tell(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args) {
  if (messenger_ != nullptr) messenger_->ShowMessage(textId, captionId, icon, args);
}

void OperationContext::TellWithDetails(int textId, int captionId, MessageIcon icon, const std::string& details) {
  if (messenger_ != nullptr) messenger_->ShowDetailedMessage(textId, captionId, icon, details);
}

void OperationContext::Inform(int textId, const std::vector<std::string>& args) {
  // Non-interactive callers get nothing here, unlike with Tell.
  if (interactive_) Tell(textId, kStrCaptionInfo, MessageIcon::Information, args);
}

}  // namespace quorvane
