#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Messenger.h"
#include "model/ProgressSink.h"

namespace quorvane {

// What a long operation (load, scan, fold and link, save, and the list
// operations) is handed by whoever started it: where progress goes, where
// messages go, and whether a person is watching. The list itself holds only
// data. The context remembers the bar positions it sent, so a report of an
// unchanged position costs nothing.
//
// Two kinds of messages: Tell is for what every caller must learn (a
// written file lacks characters, a scan skipped damaged archives, how many
// sets a list operation removed or added); Inform is for the notes of the
// maintenance (duplicates were folded, links were corrected), which only an
// interactive caller shows.
class OperationContext {
 public:
  // `progress` and `messenger` may be null: nothing reports progress, nothing
  // can be cancelled, no message is shown.
  OperationContext(ProgressSink* progress, Messenger* messenger, bool interactive)
      : progress_(progress), messenger_(messenger), interactive_(interactive) {}
  OperationContext(const OperationContext&) = delete;
  OperationContext& operator=(const OperationContext&) = delete;

  bool Interactive() const { return interactive_; }
  // Whether a cancel request can arrive; work that only exists to notice one
  // sooner is skipped otherwise.
  bool CanCancel() const { return progress_ != nullptr; }

  // The status line: the string-table text `textId` followed by `suffix`.
  void ShowStatus(int textId, std::string_view suffix = {});
  // The bar (0..500) at done/total; sent only when the position changes.
  // Inline: writers and the maintenance report once per ROM or set.
  void ReportProgress(double done, double total) {
    const int position = BarPosition(done, total);
    if (position != lastPosition_ && progress_ != nullptr) progress_->SetPos(position);
    lastPosition_ = position;
  }
  // The bar at the read position of a file; nothing for an empty file.
  void ReportFileProgress(uint64_t position, uint64_t length);
  // The bar at its start or, with `full`, at its end.
  void ResetProgress(bool full) { ReportProgress(full ? 1 : 0, 1); }
  // Throws ExCancel when the user asked to cancel.
  void PollCancel() {
    if (CancelRequested()) throw ExCancel();
  }
  // Whether the user asked to cancel since the last poll, for work that
  // stops only at points of its own choosing (between the files of a
  // multi-file run) instead of throwing.
  bool CancelRequested() { return progress_ != nullptr && progress_->CheckCancel(); }

  void Tell(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args = {});
  // Tell with details (Messenger::ShowDetailedMessage).
  void TellWithDetails(int textId, int captionId, MessageIcon icon, const std::string& details);
  // A maintenance note (caption "Info") for an interactive caller only.
  void Inform(int textId, const std::vector<std::string>& args = {});

 private:
  static int BarPosition(double done, double total) {
    if (!(total > 0)) return done > 0 ? 500 : 0;
    const double position = done / total * 500.0;
    if (position <= 0) return 0;
    return position >= 500.0 ? 500 : static_cast<int>(position);
  }

  ProgressSink* progress_;
  Messenger* messenger_;
  bool interactive_;
  int lastPosition_ = 0;
  int lastFilePosition_ = 0;
};

// The command line's context: no progress, no cancel, and of the messages
// only those meant for every caller, as lines on `messenger`.
class CommandLineContext : public OperationContext {
 public:
  explicit CommandLineContext(Messenger& messenger) : OperationContext(nullptr, &messenger, false) {}
};

// Nothing reports, nothing is shown: for work whose messages nobody reads
// (fuzzing, benchmarks, quiet helpers).
class SilentContext : public OperationContext {
 public:
  SilentContext() : OperationContext(nullptr, nullptr, false) {}
};

}  // namespace quorvane
