#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export/OutputFormats.h"
#include "model/Result.h"

namespace quorvane {

// The one way writers put a file on disk. Text goes to a temporary file in
// the target's folder and replaces the target only when everything was
// written and flushed; on a write error or a cancel the temporary file is
// deleted and an existing target stays exactly as it was. In text mode every
// LF becomes CR LF (CR bytes stay as they are).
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

 private:
  bool FlushBuffer();

  bool textMode_;
  int fd_ = -1;
  bool failed_ = false;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
};

// The path a writer writes to: an empty path becomes the folder and title of
// the list's file plus the default extension; a path without extension gets
// the default extension. `defaultExtension` includes its dot.
std::string ResolveOutputPath(const std::string& path, const std::string& listFilePath,
                              const std::string& defaultExtension);

class OperationContext;
class SetList;

// The frame every writer shares: the output path by ResolveOutputPath with
// the extension of `kind`, progress reset, the file created (Failed when it cannot
// be), `writeBody`, and the file committed (Failed when a write failed, the
// old file kept). A cancel ends here: the partial file is deleted and
// Cancelled returned; success gives Done with the bar full.
Result WriteListFile(const SetList& list, const std::string& path, OutputKind kind, OperationContext& context,
                     const std::function<void(OutputFile&)>& writeBody);

}  // namespace quorvane
