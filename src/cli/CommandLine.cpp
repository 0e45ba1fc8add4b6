#include "cli/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/StreamMessenger.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/OutputName.h"
#include "operations/SaveList.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The value of the first argument that begins with `lower`, else of the
// first that begins with `upper`, one leading and one trailing quote removed.
bool FindPathOption(const std::vector<std::string>& args, const char* lower, const char* upper, std::string& value) {
  for (const char* option : {lower, upper}) {
    for (const std::string& arg : args) {
      if (StartsWith(arg, option)) {
        value = std::string(StripQuotes(std::string_view(arg).substr(std::strlen(option))));
        return true;
      }
    }
  }
  return false;
}

std::string LoadFailureCause(const ReadResult& read, const std::string& path) {
  // A folder scan names the file or folder it could not read.
  if (read.fileError.IsSet()) return read.fileError.Describe();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "the folder cannot be scanned";
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  return "no data or unknown format";
}

std::string WriteFailureCause(const std::string& path) {
  const std::string folder = FileFolder(path).empty() ? std::string(".") : FileFolder(path);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return "folder " + folder + ": " + std::strerror(errno);
  if (access(folder.c_str(), W_OK) != 0) return "folder " + folder + ": " + std::strerror(errno);
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return "not a regular file";
  return "write error (disk full?)";
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

bool IsConversionMode(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.find('/') != std::string::npos) return true;
  }
  return false;
}

ConversionRequest ParseConversionArguments(const std::vector<std::string>& args) {
  ConversionRequest request;
  // The switches count only as whole arguments, in either case; the first
  // kind in the table's order that is given decides.
  bool chosen = false;
  for (const OutputFormat& format : OutputFormats()) {
    if (format.commandSwitch == nullptr) continue;
    const std::string upper = ToUpperAscii(format.commandSwitch);
    for (const std::string& arg : args) {
      if (arg == format.commandSwitch || arg == upper) {
        request.kind = format.kind;
        chosen = true;
        break;
      }
    }
    if (chosen) break;
  }
  request.hasInput = FindPathOption(args, "/l=", "/L=", request.inputPath);
  FindPathOption(args, "/s=", "/S=", request.outputPath);
  return request;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors) {
  const ConversionRequest request = ParseConversionArguments(args);
  if (!request.hasInput) {
    errors << "quorvane: no input file given (use \"/l=FILE\")\n";
    return kExitNoInput;
  }

  // The process ends right after the conversion, and the system takes back
  // its memory at once; freeing hundreds of thousands of records one by one
  // would only cost time. Sanitizer builds free it so leak checks stay clean.
#if defined(__SANITIZE_ADDRESS__) || defined(QUORVANE_FREE_AT_EXIT)
  std::unique_ptr<SetList> owner = std::make_unique<SetList>();
  SetList& list = *owner;
#else
  SetList& list = *new SetList;
#endif
  // Messages of the writers and the folder scan go to standard error; the
  // result counts of the maintenance are for interactive callers only.
  StreamMessenger messenger(errors);
  CommandLineContext context(messenger);
  const ReadResult read = LoadFile(list, request.inputPath, true, ReadOptionsFromSettings(), context);
  if (read.result == Result::Failed) {
    errors << "quorvane: cannot load " << request.inputPath << ": " << LoadFailureCause(read, request.inputPath)
           << "\n";
    return kExitLoadFailed;
  }

  // The writers' own path rule: without "/s=" beside the input, named after
  // it. The list's path is the input's, for a folder without the trailing
  // "/" (else "roms/" would give "roms/.dat").
  const std::string& input = list.filePath.empty() ? request.inputPath : list.filePath;
  const std::string output = CompleteOutputPath(request.outputPath, input, request.kind);
  if (SameFile(output, request.inputPath)) {
    errors << "quorvane: refusing to overwrite the input file " << output << " (give another \"/s=FILE\")\n";
    return kExitWouldOverwriteInput;
  }

  if (SaveList(list, output, request.kind, context) != Result::Done) {
    errors << "quorvane: cannot write " << output << ": " << WriteFailureCause(output) << "\n";
    return kExitWriteFailed;
  }
  return kExitOk;
}

}  // namespace quorvane
