#include "cli/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <memory>

#include "cli/StreamMessenger.h"
#include "export/OutputFile.h"
#include "mirc/SendList.h"
#include "model/SetList.h"
#include "operations/Filter.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "operations/MultiFile.h"
#include "operations/OutputName.h"
#include "operations/RemoveByComparison.h"
#include "operations/SaveList.h"
#include "platform/IrcClient.h"
#include "platform/StringTable.h"
#include "settings/SettingsProblems.h"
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

// Why `path` could not be written: the folder's or the file's state, else
// `error`, the system's reason when the caller still knows it.
std::string WriteFailureCause(const std::string& path, int error = 0) {
  const std::string folder = FileFolder(path).empty() ? std::string(".") : FileFolder(path);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return "folder " + folder + ": " + std::strerror(errno);
  if (access(folder.c_str(), W_OK) != 0) return "folder " + folder + ": " + std::strerror(errno);
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return "not a regular file";
  if (error != 0) return std::strerror(error);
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

namespace {

// The options of the conversion mode, each the beginning of an argument.
const char* const kOptionPrefixes[] = {"/l=", "/L=", "/s=", "/S=", "/m=", "/r=", "/f=", "/o=", "/irc="};

// Whether `arg` is one of the kind switches, in either case.
bool IsKindSwitch(const std::string& arg, const OutputFormat& format) {
  return format.commandSwitch != nullptr && (arg == format.commandSwitch || arg == ToUpperAscii(format.commandSwitch));
}

}  // namespace

bool IsConversionMode(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    for (const char* option : kOptionPrefixes) {
      if (StartsWith(arg, option)) return true;
    }
    if (arg == "/keep" || arg == "/desc" || arg == "/nocase") return true;
    for (const OutputFormat& format : OutputFormats()) {
      if (IsKindSwitch(arg, format)) return true;
    }
  }
  return false;
}

ConversionRequest ParseConversionArguments(const std::vector<std::string>& args) {
  ConversionRequest request;
  // The switches count only as whole arguments, in either case; the first
  // kind in the table's order that is given decides.
  for (const OutputFormat& format : OutputFormats()) {
    if (std::any_of(args.begin(), args.end(), [&](const std::string& arg) { return IsKindSwitch(arg, format); })) {
      if (request.kinds.empty()) request.kind = format.kind;
      request.kinds.push_back(format.kind);
    }
  }
  request.hasOutput = FindPathOption(args, "/s=", "/S=", request.outputPath);
  request.hasOutputFolder = FindPathOption(args, "/o=", "/o=", request.outputFolder);
  for (const std::string& arg : args) {
    if (StartsWith(arg, "/l=") || StartsWith(arg, "/L=")) request.inputPaths.push_back(OptionValue(arg, 3));
  }
  request.hasInput = !request.inputPaths.empty();
  if (request.hasInput) request.inputPath = request.inputPaths.front();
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
    Merge(list, std::move(*other->list), false, context);
  } else {
    RemoveByComparison(list, *other->list, context);
  }
  DropAtExit(std::move(other->list));
  return kExitOk;
}

// What is wrong with the arguments, found before anything is loaded; empty
// when nothing is.
std::string UsageError(const ConversionRequest& request, const std::vector<std::string>& args) {
  if (!request.hasOutputFolder) {
    if (request.inputPaths.size() > 1 && request.outputPath.empty()) {
      return "several inputs are merged into \"/s=FILE\" or each converted into \"/o=FOLDER\": give one of them";
    }
    return {};
  }
  if (request.outputFolder.empty()) return "\"/o=\" names no folder";
  const bool sendsToIrc =
      std::any_of(args.begin(), args.end(), [](const std::string& arg) { return StartsWith(arg, "/irc="); });
  if (!request.outputPath.empty() || !request.steps.empty() || sendsToIrc) {
    return "\"/o=FOLDER\" converts each input as it is, without \"/s=\", \"/m=\", \"/r=\", \"/f=\" or \"/irc=\"";
  }
  // Kinds that share an extension would write the same file for each input.
  for (size_t first = 0; first < request.kinds.size(); ++first) {
    for (size_t second = first + 1; second < request.kinds.size(); ++second) {
      if (DefaultExtension(request.kinds[first]) != DefaultExtension(request.kinds[second])) continue;
      return std::string("\"") + FindOutputFormat(request.kinds[first])->commandSwitch + "\" and \"" +
             FindOutputFormat(request.kinds[second])->commandSwitch + "\" would write the same files: choose one";
    }
  }
  return {};
}

// Reads the inputs of a multi-file run one ahead, on a second thread: the
// next list is read while the current one is merged or written. The
// messages of a read are shown when its list's turn comes.
class ReadAhead {
 public:
  ReadAhead(const std::vector<std::string>& paths, InputUse use, const ReadOptions& options, Messenger& messenger)
      : paths_(paths), use_(use), options_(options), messenger_(messenger) {}

  LoadedInput operator()(size_t index, OperationContext&) {
    std::future<Read> current = index == nextIndex_ && next_.valid()
                                    ? std::move(next_)
                                    : std::async(std::launch::deferred, ReadInput, paths_[index], use_, options_);
    if (index + 1 < paths_.size()) {
      next_ = std::async(std::launch::async, ReadInput, paths_[index + 1], use_, options_);
      nextIndex_ = index + 1;
    }
    Read read = current.get();
    read.messages.ReplayTo(messenger_);
    return std::move(read.input);
  }

 private:
  struct Read {
    LoadedInput input;
    BufferedMessenger messages;
  };
  static Read ReadInput(const std::string& path, InputUse use, const ReadOptions& options) {
    Read read;
    CommandLineContext context(read.messages);
    read.input = LoadInput(path, use, options, context);
    return read;
  }

  const std::vector<std::string>& paths_;
  const InputUse use_;
  const ReadOptions& options_;
  Messenger& messenger_;
  std::future<Read> next_;
  size_t nextIndex_ = 0;
};

// One line for an input or output of a multi-file run that went wrong.
void ReportProblem(const MultiFileProblem& problem, std::ostream& errors) {
  switch (problem.kind) {
    case MultiFileProblem::Kind::Skipped:
      errors << "quorvane: skipped " << problem.path << ": ";
      if (problem.inputKind == FileKind::Folder) {
        errors << "a folder is scanned only as the one input";
      } else if (problem.inputKind == FileKind::GoodRenameLog) {
        errors << "a rename log is read only as the one input";
      } else {
        errors << LoadFailureCause(problem.read, problem.path);
      }
      break;
    case MultiFileProblem::Kind::NotLoaded:
      errors << "quorvane: cannot load " << problem.path << ": " << LoadFailureCause(problem.read, problem.path);
      break;
    case MultiFileProblem::Kind::NotWritten:
      errors << "quorvane: cannot write " << problem.path << ": " << WriteFailureCause(problem.path);
      break;
    case MultiFileProblem::Kind::WouldOverwriteInput:
      errors << "quorvane: refusing to overwrite the input file " << problem.path;
      break;
  }
  errors << "\n";
}

// The problems one by one, then the summary message.
void ReportMultiFileRun(const MultiFileReport& report, Messenger& messenger, std::ostream& errors) {
  for (const MultiFileProblem& problem : report.problems) ReportProblem(problem, errors);
  ShowMultiFileSummary(report, messenger);
}

// A list that could not be read counts first, then a refused output, then
// one that could not be written.
int MultiFileStatus(const MultiFileReport& report) {
  const auto has = [&](std::initializer_list<MultiFileProblem::Kind> kinds) {
    return std::any_of(report.problems.begin(), report.problems.end(), [&](const MultiFileProblem& problem) {
      return std::find(kinds.begin(), kinds.end(), problem.kind) != kinds.end();
    });
  };
  if (has({MultiFileProblem::Kind::Skipped, MultiFileProblem::Kind::NotLoaded})) return kExitLoadFailed;
  if (has({MultiFileProblem::Kind::WouldOverwriteInput})) return kExitWouldOverwriteInput;
  if (has({MultiFileProblem::Kind::NotWritten})) return kExitWriteFailed;
  return kExitOk;
}

// "/o=FOLDER": each input into the folder, once per kind given.
int ConvertEachInput(const ConversionRequest& request, const ReadOptions& options, Messenger& messenger,
                     std::ostream& errors) {
  std::string folder = request.outputFolder;
  if (folder.back() != '/') folder += '/';
  struct stat status {};
  // With its trailing "/", a path that is no folder fails as well.
  if (stat(folder.c_str(), &status) != 0) {
    errors << "quorvane: cannot write into " << request.outputFolder << ": " << std::strerror(errno) << "\n";
    return kExitWriteFailed;
  }
  const std::vector<OutputKind> kinds =
      request.kinds.empty() ? std::vector<OutputKind>{OutputKind::ClrMameProDat} : request.kinds;
  CommandLineContext context(messenger);
  ReadAhead ahead(request.inputPaths, InputUse::Convert, options, messenger);
  const MultiFileReport report = ConvertEach(request.inputPaths, folder, kinds, options, context, std::ref(ahead));
  ReportMultiFileRun(report, messenger, errors);
  return MultiFileStatus(report);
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

// Hands the list to DropAtExit however the run ends.
struct ListOwner {
  std::unique_ptr<SetList> list;
  ~ListOwner() { DropAtExit(std::move(list)); }
};

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors) {
  const ConversionRequest request = ParseConversionArguments(args);
  if (!request.hasInput) {
    errors << "quorvane: no input file given (use \"/l=FILE\")\n";
    return kExitNoInput;
  }
  // Messages of the writers, the folder scan and the list operations go to
  // standard error, one line each; the notes of the maintenance are for
  // interactive callers only.
  StreamMessenger messenger(errors);
  // A damaged or unreadable settings file changes what a run does (a scan
  // without its MD5s): said once, before the first list is read.
  const SettingsProblemReport settingsProblems(messenger, true);
  for (const ListStep& step : request.steps) {
    if (step.kind == ListStep::Kind::Filter && step.value.empty()) {
      messenger.ShowMessage(kStrFilterInvalid, kStrCaptionError, MessageIcon::Stop);
      return kExitUsage;
    }
  }
  for (const IrcRequest irc : request.irc) {
    if (irc == IrcRequest::Invalid) {
      errors << "quorvane: \"/irc=\" takes names, desc, both or extra\n";
      return kExitUsage;
    }
  }
  if (const std::string usage = UsageError(request, args); !usage.empty()) {
    errors << "quorvane: " << usage << "\n";
    return kExitUsage;
  }

  const ReadOptions options = ReadOptionsFromSettings();
  if (request.hasOutputFolder) return ConvertEachInput(request, options, messenger, errors);
  const bool merging = request.inputPaths.size() > 1;

  // The list of the first merge or removal is read on a second thread while
  // the input is read: the two reads are independent, and the wait halves
  // where a second core is free. Later ones are read when their turn comes.
  // Several inputs keep the second thread busy themselves.
  const auto firstOther = merging ? request.steps.end()
                                  : std::find_if(request.steps.begin(), request.steps.end(), [](const ListStep& step) {
                                      return step.kind != ListStep::Kind::Filter;
                                    });
  std::future<std::unique_ptr<OtherList>> preread;
  if (firstOther != request.steps.end()) {
    preread = std::async(std::launch::async, ReadOtherList, firstOther->value, options);
  }

  CommandLineContext context(messenger);
  ListOwner owner;
  MultiFileReport merged;
  if (merging) {
    // Several inputs are merged into a new list, as the window's "Mischen"
    // of several dropped files does without keeping the current list.
    owner.list = NewMultiList("", options.userName, time(nullptr));
    ReadAhead ahead(request.inputPaths, InputUse::Merge, options, messenger);
    merged = MergeAll(*owner.list, request.inputPaths, options, context, std::ref(ahead));
    ReportMultiFileRun(merged, messenger, errors);
  } else {
    owner.list = std::make_unique<SetList>();
    const ReadResult read = LoadFile(*owner.list, request.inputPath, true, options, context);
    if (read.result == Result::Failed) {
      errors << "quorvane: cannot load " << request.inputPath << ": " << LoadFailureCause(read, request.inputPath)
             << "\n";
      return kExitLoadFailed;
    }
  }
  SetList& list = *owner.list;
  // Sending to IRC writes the list only when an output is asked for.
  const bool write = request.irc.empty() || request.hasOutput || !request.kinds.empty();

  // The writers' own path rule: without "/s=" beside the input, named after
  // it. The list's path is the input's, for a folder without the trailing
  // "/" (else "roms/" would give "roms/.dat").
  const std::string& input = list.filePath.empty() ? request.inputPath : list.filePath;
  const std::string output = CompleteOutputPath(request.outputPath, input, request.kind);
  std::vector<std::string> inputs = request.inputPaths;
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

  // Inputs of a merge that could not be read were reported already; the
  // list of the others is written all the same.
  const int mergeStatus = MultiFileStatus(merged);
  // "/s=out/" or "/s=/dev/full" would otherwise become "out/.dat" or
  // "/dev/full.dat"; the writers refuse such a path, and the reason names it
  // as given.
  if (const OutputPathFault fault = write ? CheckOutputPath(request.outputPath) : OutputPathFault::None;
      fault != OutputPathFault::None) {
    errors << "quorvane: cannot write " << request.outputPath << ": "
           << (fault == OutputPathFault::Folder ? "it names a folder" : "not a regular file") << "\n";
    return mergeStatus != kExitOk ? mergeStatus : kExitWriteFailed;
  }
  if (write && SaveList(list, output, request.kind, context) != Result::Done) {
    errors << "quorvane: cannot write " << output << ": " << WriteFailureCause(output, OutputFile::LastError()) << "\n";
    return mergeStatus != kExitOk ? mergeStatus : kExitWriteFailed;
  }
  for (const IrcRequest irc : request.irc) {
    const int status = SendToIrc(list, irc, context);
    if (status != kExitOk) return mergeStatus != kExitOk ? mergeStatus : status;
  }
  return mergeStatus;
}

}  // namespace quorvane
