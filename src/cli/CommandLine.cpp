#include "cli/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>

#include "cli/StreamMessenger.h"
#include "mirc/SendList.h"
#include "model/SetList.h"
#include "operations/Filter.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "operations/OutputName.h"
#include "operations/RemoveByComparison.h"
#include "operations/SaveList.h"
#include "platform/IrcClient.h"
#include "platform/StringTable.h"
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

// One leading and one trailing double quote removed from an option's value.
std::string OptionValue(const std::string& arg, size_t optionLength) {
  return std::string(StripQuotes(std::string_view(arg).substr(optionLength)));
}

IrcRequest ParseIrcRequest(const std::string& value) {
  if (value == "names") return IrcRequest::Names;
  if (value == "desc") return IrcRequest::Descriptions;
  if (value == "both") return IrcRequest::Both;
  if (value == "extra") return IrcRequest::ExtraInfo;
  return IrcRequest::Invalid;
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
        request.kindGiven = true;
        break;
      }
    }
    if (chosen) break;
  }
  request.hasInput = FindPathOption(args, "/l=", "/L=", request.inputPath);
  request.hasOutput = FindPathOption(args, "/s=", "/S=", request.outputPath);
  for (const std::string& arg : args) {
    if (StartsWith(arg, "/m=")) request.steps.push_back({ListStep::Kind::Merge, OptionValue(arg, 3)});
    if (StartsWith(arg, "/r=")) request.steps.push_back({ListStep::Kind::Remove, OptionValue(arg, 3)});
    if (StartsWith(arg, "/f=")) request.steps.push_back({ListStep::Kind::Filter, OptionValue(arg, 3)});
    if (StartsWith(arg, "/irc=")) request.irc.push_back(ParseIrcRequest(OptionValue(arg, 5)));
    request.keepMatching = request.keepMatching || arg == "/keep";
    request.matchDescriptions = request.matchDescriptions || arg == "/desc";
    request.ignoreCase = request.ignoreCase || arg == "/nocase";
  }
  return request;
}

namespace {

// The process ends right after the conversion, and the system takes back its
// memory at once; freeing hundreds of thousands of records one by one would
// only cost time. Sanitizer builds free them so leak checks stay clean.
void DropAtExit(std::unique_ptr<SetList> list) {
#if defined(__SANITIZE_ADDRESS__) || defined(QUORVANE_FREE_AT_EXIT)
  list.reset();
#else
  (void)list.release();
#endif
}

// A list that "/m=" or "/r=" names, read without linking. Its messages (a
// scan's damaged archives) are kept and shown when its step runs, in their
// place among the others.
struct OtherList {
  std::unique_ptr<SetList> list = std::make_unique<SetList>();
  ReadResult read;
  BufferedMessenger messages;
};

std::unique_ptr<OtherList> ReadOtherList(const std::string& path, const ReadOptions& options) {
  auto other = std::make_unique<OtherList>();
  CommandLineContext context(other->messages);
  other->read = LoadFile(*other->list, path, false, options, context);
  return other;
}

// Runs one list operation on `list`; `other` is the list a merge or removal
// works with, read already. A list that cannot be read ends the run:
// message 102, exit status 3.
int RunStep(SetList& list, const ListStep& step, const ConversionRequest& request, std::unique_ptr<OtherList> other,
            Messenger& messenger, OperationContext& context) {
  if (step.kind == ListStep::Kind::Filter) {
    const FilterField field = request.matchDescriptions ? FilterField::Description : FilterField::Name;
    Filter(list, step.value, field, !request.keepMatching, !request.ignoreCase, context);
    return kExitOk;
  }
  other->messages.ReplayTo(messenger);
  const ReadResult& read = other->read;
  if (read.result != Result::Done) {
    if (read.fileError.IsSet()) {
      messenger.ShowMessage(read.fileError.TextId(), kStrAppTitle, MessageIcon::Stop, read.fileError.Args());
    } else {
      messenger.ShowMessage(kStrLoadFailed, kStrCaptionError, MessageIcon::Stop);
    }
    return kExitLoadFailed;
  }
  if (step.kind == ListStep::Kind::Merge) {
    Merge(list, *other->list, false, context);
  } else {
    RemoveByComparison(list, *other->list, context);
  }
  DropAtExit(std::move(other->list));
  return kExitOk;
}

// Sends to the running IRC client as the buttons of the send dialog do,
// with the stored sending options. Exit status 4 when the client took
// nothing (message 104).
int SendToIrc(const SetList& list, IrcRequest request, OperationContext& context) {
  IrcClient client = IrcClient::FromSettings();
  const IrcSendOptions options = LoadIrcSendOptions();
  Result result = Result::Done;
  switch (request) {
    case IrcRequest::Names: result = SendListToMirc(list, SendMode::Names, client, options, context); break;
    case IrcRequest::Descriptions:
      result = SendListToMirc(list, SendMode::Descriptions, client, options, context);
      break;
    case IrcRequest::Both: result = SendListToMirc(list, SendMode::Both, client, options, context); break;
    case IrcRequest::ExtraInfo: result = SendExtraInfo(list, client, options.extraBar, context); break;
    case IrcRequest::Invalid: break;
  }
  return result == Result::Failed ? kExitIrcFailed : kExitOk;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors) {
  const ConversionRequest request = ParseConversionArguments(args);
  if (!request.hasInput) {
    errors << "quorvane: no input file given (use \"/l=FILE\")\n";
    return kExitNoInput;
  }
  for (const IrcRequest irc : request.irc) {
    if (irc == IrcRequest::Invalid) {
      errors << "quorvane: \"/irc=\" takes names, desc, both or extra\n";
      return kExitUsage;
    }
  }
  // Sending to IRC writes the list only when an output is asked for.
  const bool write = request.irc.empty() || request.hasOutput || request.kindGiven;
  // Messages of the writers, the folder scan and the list operations go to
  // standard error, one line each; the notes of the maintenance are for
  // interactive callers only.
  StreamMessenger messenger(errors);
  for (const ListStep& step : request.steps) {
    if (step.kind == ListStep::Kind::Filter && step.value.empty()) {
      messenger.ShowMessage(kStrFilterInvalid, kStrCaptionError, MessageIcon::Stop);
      return kExitUsage;
    }
  }

  // The list of the first merge or removal is read on a second thread while
  // the input is read: the two reads are independent, and the wait halves
  // where a second core is free. Later ones are read when their turn comes.
  const ReadOptions options = ReadOptionsFromSettings();
  const auto firstOther = std::find_if(request.steps.begin(), request.steps.end(),
                                       [](const ListStep& step) { return step.kind != ListStep::Kind::Filter; });
  std::future<std::unique_ptr<OtherList>> preread;
  if (firstOther != request.steps.end()) {
    preread = std::async(std::launch::async, ReadOtherList, firstOther->value, options);
  }

#if defined(__SANITIZE_ADDRESS__) || defined(QUORVANE_FREE_AT_EXIT)
  std::unique_ptr<SetList> owner = std::make_unique<SetList>();
  SetList& list = *owner;
#else
  SetList& list = *new SetList;  // see DropAtExit
#endif
  CommandLineContext context(messenger);
  const ReadResult read = LoadFile(list, request.inputPath, true, options, context);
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
  std::vector<std::string> inputs = {request.inputPath};
  for (const ListStep& step : request.steps) {
    if (step.kind != ListStep::Kind::Filter) inputs.push_back(step.value);
  }
  for (const std::string& named : inputs) {
    if (write && SameFile(output, named)) {
      errors << "quorvane: refusing to overwrite the input file " << output << " (give another \"/s=FILE\")\n";
      return kExitWouldOverwriteInput;
    }
  }

  for (auto step = request.steps.begin(); step != request.steps.end(); ++step) {
    std::unique_ptr<OtherList> other;
    if (step == firstOther) {
      other = preread.get();
    } else if (step->kind != ListStep::Kind::Filter) {
      other = ReadOtherList(step->value, options);
    }
    const int status = RunStep(list, *step, request, std::move(other), messenger, context);
    if (status != kExitOk) return status;
  }

  if (write && SaveList(list, output, request.kind, context) != Result::Done) {
    errors << "quorvane: cannot write " << output << ": " << WriteFailureCause(output) << "\n";
    return kExitWriteFailed;
  }
  for (const IrcRequest irc : request.irc) {
    const int status = SendToIrc(list, irc, context);
    if (status != kExitOk) return status;
  }
  return kExitOk;
}

}  // namespace quorvane
