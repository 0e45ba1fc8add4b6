#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Result.h"

namespace quorvane {

class OperationContext;

// How long a program run for its output may take and how much it may write.
// Tests shorten the times.
struct ChildLimits {
  int timeoutMs = 60000;                        // a run still going then is stopped and fails
  int pollMs = 100;                             // how often the run is checked (cancel, time, size)
  int graceMs = 5000;                           // between asking a program to end and killing it
  uint64_t maxOutputBytes = uint64_t{4} << 30;  // more output stops the run and fails
};

// The file a program's standard output goes into: a fresh file of its own,
// so two imports at once never read each other's output. Its name is removed
// as soon as it is made; the file lives on only through the descriptor (and
// the child's copy of it), so it is gone in every case once both are closed,
// even when the program is killed.
class CaptureFile {
 public:
  CaptureFile() = default;
  ~CaptureFile();
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // Makes the file in the first of `folders` (each ending in "/") that takes
  // one; false when none does.
  bool Create(const std::vector<std::string>& folders);
  // Makes it in CaptureFolders().
  bool Create();

  int Descriptor() const { return descriptor_; }
  // The folder the file was made in; the program runs there.
  const std::string& Folder() const { return folder_; }
  // A path that opens the file while it exists only through the descriptor,
  // for the readers that take paths.
  std::string ReadPath() const;
  uint64_t Size() const;

 private:
  int descriptor_ = -1;
  std::string folder_;
};

// Where capture files go: the program's own folder, then the user's cache
// folder ($XDG_CACHE_HOME/quorvane/, else ~/.cache/quorvane/, made when
// missing) for an install whose folder the user cannot write.
std::vector<std::string> CaptureFolders();

// Runs the program `arguments[0]` with the further arguments (no shell: each
// argument reaches the program as it is) and waits for it: its standard
// output goes into `output` (emptied first), input and error are /dev/null,
// it runs in the output's folder, in a process group of its own. While it
// runs, the bar shows the time used of `limits.timeoutMs`, and a cancel is
// polled. A cancel, the time-out or more output than allowed ends the whole
// group (SIGTERM, SIGKILL after the grace time); the child is always reaped,
// and processes it leaves behind in its group are killed.
// Done when the program ended by itself (whatever its exit status), Failed
// when it could not be started, was killed by a signal, ran out of time or
// wrote too much, Cancelled.
Result RunCaptured(const std::vector<std::string>& arguments, CaptureFile& output, const ChildLimits& limits,
                   OperationContext& context);

}  // namespace quorvane
