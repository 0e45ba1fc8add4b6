#include "operations/MultiFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "model/Messenger.h"
#include "model/OperationContext.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "operations/SaveList.h"
#include "platform/StringTable.h"
#include "settings/MultiSettings.h"
#include "util/DateText.h"
#include "util/FileNameUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The context of the loads, merges and writes inside a multi-file run. They
// show no progress of their own (the bar counts files) and cannot be
// cancelled themselves; but their polls still ask the run's progress sink,
// which keeps the window responsive, and a cancel asked for meanwhile is
// kept for the next point where the run may stop. Their messages (a written
// RomCenter DAT lacks characters) go where the run's go; the maintenance
// notes are left out, as for any caller without a progress dialog.
class InnerWork : private ProgressSink, private Messenger {
 public:
  explicit InnerWork(OperationContext& run)
      : run_(run), context_(run.CanCancel() ? static_cast<ProgressSink*>(this) : nullptr, this, false) {}
  InnerWork(const InnerWork&) = delete;
  InnerWork& operator=(const InnerWork&) = delete;

  OperationContext& Context() { return context_; }
  // Whether the user asked to cancel, during the inner work or just now.
  bool CancelRequested() {
    const bool requested = cancelRequested_ || run_.CancelRequested();
    cancelRequested_ = false;
    return requested;
  }

 private:
  void SetStatusText(const std::string&) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  bool CheckCancel() override {
    if (run_.CancelRequested()) cancelRequested_ = true;
    return false;
  }
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args) override {
    run_.Tell(textId, captionId, icon, args);
  }
  void ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) override {
    run_.TellWithDetails(textId, captionId, icon, details);
  }

  OperationContext& run_;
  OperationContext context_;
  bool cancelRequested_ = false;
};

// The files named as inputs, by device and inode, so that an output can be
// checked against all of them with one look at the file system.
class InputFiles {
 public:
  explicit InputFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      struct stat status {};
      if (stat(path.c_str(), &status) == 0) files_.emplace(status.st_dev, status.st_ino);
    }
  }
  bool Contains(const std::string& path) const {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && files_.count({status.st_dev, status.st_ino}) != 0;
  }

 private:
  std::set<std::pair<dev_t, ino_t>> files_;
};

LoadedInput LoadWith(const InputLoader& loader, const std::vector<std::string>& paths, size_t index, InputUse use,
                     const ReadOptions& options, OperationContext& context) {
  return loader ? loader(index, context) : LoadInput(paths[index], use, options, context);
}

// Sorts what a report learns from one input's load; true when it gave a
// list with sets.
bool NoteLoad(const LoadedInput& input, const std::string& path, MultiFileReport& report) {
  if (input.Skipped()) {
    report.problems.push_back({MultiFileProblem::Kind::Skipped, path, input.read, input.kind});
  } else if (input.read.result == Result::Done) {
    report.allEmpty = false;
    return true;
  } else if (input.read.result == Result::Empty) {
    report.someEmpty = true;
  } else {
    report.problems.push_back({MultiFileProblem::Kind::NotLoaded, path, input.read, input.kind});
  }
  return false;
}

void DropLinks(std::vector<SetRecord>& sets) {
  for (SetRecord& set : sets) {
    set.cloneOf = set.romOf = set.sampleOf = nullptr;
    for (RomRecord& rom : set.roms) rom.merge = nullptr;
  }
}

// A quiet merge of `other` into `receiving`. Into a list without sets it
// takes the other list's arrays over instead of copying them, which gives
// what the merge gives there: every set, unlinked, in name order.
void MergeQuietly(SetList& receiving, std::unique_ptr<SetList> other, OperationContext& context) {
  if (receiving.SetCount() != 0) {
    Merge(receiving, std::move(*other), true, context);
    return;
  }
  const auto less = [](const SetRecord& a, const SetRecord& b) { return NameLess(a.name, b.name); };
  for (auto arrays : {std::pair(&receiving.games, &other->games), std::pair(&receiving.resources, &other->resources)}) {
    *arrays.first = std::move(*arrays.second);
    DropLinks(*arrays.first);
    if (!std::is_sorted(arrays.first->begin(), arrays.first->end(), less)) {
      std::stable_sort(arrays.first->begin(), arrays.first->end(), less);
    }
  }
}

}  // namespace

LoadedInput LoadInput(const std::string& path, InputUse use, const ReadOptions& options, OperationContext& context) {
  LoadedInput input;
  input.kind = DetectFileKind(path);
  if (input.kind == FileKind::Unknown || input.kind == FileKind::Folder || input.kind == FileKind::GoodRenameLog) {
    return input;
  }
  input.list = std::make_unique<SetList>();
  input.read = LoadFile(*input.list, path, use == InputUse::Convert, options, context);
  // The same list and result as a load with linking, but for the links.
  if (use == InputUse::Merge && input.read.result == Result::Done) {
    input.read.result = input.list->FoldDuplicates(context);
  }
  return input;
}

void ShowMultiFileSummary(const MultiFileReport& report, Messenger& messenger) {
  if (report.Error()) {
    messenger.ShowMessage(kStrMultiErrors, kStrCaptionError, MessageIcon::Stop);
  } else if (report.allEmpty) {
    messenger.ShowMessage(kStrMultiAllEmpty, kStrCaptionInfo, MessageIcon::Information);
  } else if (report.someEmpty) {
    messenger.ShowMessage(kStrMultiSomeEmpty, kStrCaptionInfo, MessageIcon::Information);
  }
}

std::vector<OutputKind> ChosenOutputKinds(const MultiSettings& choice) {
  std::vector<OutputKind> kinds;
  const std::pair<bool, OutputKind> flags[] = {
      {choice.makeCmDat, OutputKind::ClrMameProDat}, {choice.makeRcDat, OutputKind::RomCenterDat},
      {choice.makeBatch, OutputKind::BatchFile},     {choice.makeSimple, OutputKind::SimpleList},
      {choice.makeGet, OutputKind::GetList},
  };
  for (const auto& [chosen, kind] : flags) {
    if (chosen) kinds.push_back(kind);
  }
  return kinds;
}

MultiFileReport ConvertEach(const std::vector<std::string>& paths, const std::string& folder,
                            const std::vector<OutputKind>& kinds, const ReadOptions& options, OperationContext& context,
                            const InputLoader& loader) {
  MultiFileReport report;
  context.ShowStatus(kStrStatusCreating);
  context.ResetProgress(false);
  InnerWork inner(context);
  const InputFiles inputs(paths);
  for (size_t index = 0; index < paths.size(); ++index) {
    LoadedInput input = LoadWith(loader, paths, index, InputUse::Convert, options, inner.Context());
    if (NoteLoad(input, paths[index], report)) {
      std::string name = input.list->header.description;
      MakeFileNameSafe(name);
      const std::string base = folder + name;
      for (const OutputKind kind : kinds) {
        if (inner.CancelRequested()) {
          report.cancelled = true;
          break;
        }
        const std::string output = base + DefaultExtension(kind);
        // An input not converted yet would be lost, one converted already
        // replaced without being asked.
        if (inputs.Contains(output)) {
          report.problems.push_back({MultiFileProblem::Kind::WouldOverwriteInput, output, {}, input.kind});
        } else if (SaveList(*input.list, output, kind, inner.Context()) != Result::Done) {
          report.problems.push_back({MultiFileProblem::Kind::NotWritten, output, {}, input.kind});
        }
      }
      if (report.cancelled) break;
    }
    if (inner.CancelRequested()) {
      report.cancelled = true;
      break;
    }
    context.ReportProgress(static_cast<double>(index + 1), static_cast<double>(paths.size()));
  }
  return report;
}

std::unique_ptr<SetList> NewMultiList(const std::string& saveFolder, const std::string& author, time_t now) {
  auto list = std::make_unique<SetList>();
  list->filePath = saveFolder + "MultiList.dat";
  list->header.name = "MultiList";
  list->header.version = LocalDateText(now);
  list->header.description = list->header.name + " (" + list->header.version + ")";
  list->header.author = author;
  return list;
}

MultiFileReport MergeAll(SetList& receiving, const std::vector<std::string>& paths, const ReadOptions& options,
                         OperationContext& context, const InputLoader& loader) {
  MultiFileReport report;
  context.ShowStatus(kStrStatusJoining);
  context.ResetProgress(false);
  {
    InnerWork inner(context);
    for (size_t index = 0; index < paths.size(); ++index) {
      LoadedInput input = LoadWith(loader, paths, index, InputUse::Merge, options, inner.Context());
      if (NoteLoad(input, paths[index], report)) MergeQuietly(receiving, std::move(input.list), inner.Context());
      if (inner.CancelRequested()) {
        report.cancelled = true;
        return report;
      }
      context.ReportProgress(static_cast<double>(index + 1), static_cast<double>(paths.size()));
    }
  }
  // Folding an empty list gives Empty: with nothing loaded that is the
  // result, not a failure, and the summary says why the list is empty.
  Result result = receiving.FoldDuplicates(context);
  if (result == Result::Done) result = receiving.LinkSets(context);
  report.cancelled = result == Result::Cancelled;
  return report;
}

}  // namespace quorvane
