#pragma once

#include <string>

namespace quorvane {

// What a long operation reports to while it runs: the desktop's progress
// dialog, or a recording fake in tests. The command line attaches none.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetPos(int position) = 0;
  // True once after the user asked to cancel; the request is cleared by
  // asking.
  virtual bool CheckCancel() = 0;
};

// Thrown at a cancel poll when the user cancelled; caught by the top-level
// function of the operation, which cleans up and returns result 2.
class ExCancel {};

}  // namespace quorvane
