#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export/OutputFormats.h"
#include "model/Result.h"

namespace quorvane {

// The one way writers put a file on disk. Text goes to a hidden temporary
// file in the target's folder and replaces the target only when everything
// was written and synced to the disk (the folder is synced after the rename,
// so a power loss leaves the old file or the new one, never an empty one); on
// a write error or a cancel the temporary file is deleted and an existing
// target stays exactly as it was. A target that is a symbolic link is
// followed: the file it names is replaced, keeping its mode, and the link
// stays. SIGINT, SIGTERM and SIGHUP (unless ignored or handled elsewhere)
// delete the temporary files being written before they end the program with
// their usual status. In text mode every LF becomes CR LF (CR bytes stay as
// they are).
class OutputFile {
 public:
  explicit OutputFile(bool textMode = true) : textMode_(textMode) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the temporary file cannot be created.
  bool Create(const std::string& targetPath);
  void Write(std::string_view text);
  // Flushes, closes and renames over the target; false (and nothing
  // replaced) when any write failed.
  bool Commit();
  // Deletes the temporary file (cancel, failure).
  void Discard();

  // The system error (an errno value) that made the last output file of
  // this thread fail, so a caller that only learns "Failed" from a writer
  // can say why; 0 while none failed since the last Create or
  // WriteListFile. A path naming a folder gives EISDIR, one naming a device,
  // FIFO or socket EINVAL.
  static int LastError();

 private:
  bool FlushBuffer();
  // Remembers `error` as the reason of the failure; returns false.
  bool Fail(int error);

  bool textMode_;
  int fd_ = -1;
  int signalSlot_ = -1;  // where the signal handler finds temporary_
  bool failed_ = false;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
};

// Why a path that a user gave cannot name an output file.
enum class OutputPathFault {
  None,
  Folder,          // ends in "/" or names a folder
  NotRegularFile,  // names an existing device, FIFO or socket
};

// Checks `path` as given, before ResolveOutputPath adds an extension (which
// would turn "out/" into the hidden "out/.dat" and "/dev/full" into
// "/dev/full.dat"). An empty path is None: the list's own name is used.
OutputPathFault CheckOutputPath(const std::string& path);

// The path a writer writes to: an empty path becomes the folder and title of
// the list's file plus the default extension; a path without extension gets
// the default extension. `defaultExtension` includes its dot.
std::string ResolveOutputPath(const std::string& path, const std::string& listFilePath,
                              const std::string& defaultExtension);

class OperationContext;
class SetList;

// The frame every writer shares: a path that CheckOutputPath refuses is
// Failed at once; else the output path by ResolveOutputPath with
// the extension of `kind`, progress reset, the file created (Failed when it cannot
// be), `writeBody`, and the file committed (Failed when a write failed, the
// old file kept). A cancel ends here: the partial file is deleted and
// Cancelled returned; success gives Done with the bar full.
Result WriteListFile(const SetList& list, const std::string& path, OutputKind kind, OperationContext& context,
                     const std::function<void(OutputFile&)>& writeBody);

}  // namespace quorvane
