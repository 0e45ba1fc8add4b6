#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/OutputFormats.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "model/Result.h"

namespace quorvane {

class Messenger;
class OperationContext;
class SetList;
struct MultiSettings;

// One input of a multi-file run, loaded with its duplicates folded. A
// folder, a GoodTools rename log or a file of no known kind is skipped: it
// is not loaded and `list` stays null.
struct LoadedInput {
  FileKind kind = FileKind::Unknown;
  std::unique_ptr<SetList> list;
  ReadResult read;

  bool Skipped() const { return list == nullptr; }
};
// What an input is loaded for: a list to be written is linked as well; a
// list to be merged is not, since the merge drops its links and the merged
// list is linked once at the end.
enum class InputUse { Convert, Merge };
LoadedInput LoadInput(const std::string& path, InputUse use, const ReadOptions& options, OperationContext& context);

// How a multi-file run gets its input `index`: called once per input, in
// order, with the run's quiet context. Without one, each input is loaded by
// LoadInput when its turn comes; the command line reads the next one ahead.
using InputLoader = std::function<LoadedInput(size_t index, OperationContext& context)>;

// An input or output of a multi-file run that went wrong.
struct MultiFileProblem {
  enum class Kind {
    Skipped,              // a folder, a rename log or an unknown file
    NotLoaded,            // `read` says why
    NotWritten,           // `path` is the output
    WouldOverwriteInput,  // `path` is the output, which is one of the inputs
  };
  Kind kind;
  std::string path;
  ReadResult read;
  FileKind inputKind = FileKind::Unknown;  // what a skipped input was found to be
};

// How a multi-file run went, for its summary.
struct MultiFileReport {
  bool cancelled = false;
  bool allEmpty = true;    // no input gave a list with sets
  bool someEmpty = false;  // an input was read, but held no sets
  std::vector<MultiFileProblem> problems;

  bool Error() const { return !problems.empty(); }
};

// The one summary box after a run (the cancel aside, which the caller
// reports): 134 when any input or output failed, else 136 when no input held
// anything, else 137 when some held nothing; nothing when all went well.
void ShowMultiFileSummary(const MultiFileReport& report, Messenger& messenger);

// The output kinds "Erstellen" writes for each file, in the order they are
// written: ClrMamePro DAT, RomCenter DAT, batch file, simple list, Get list.
std::vector<OutputKind> ChosenOutputKinds(const MultiSettings& choice);

// Converts each input into every kind of `kinds`, in that order, in
// `folder` (which ends in "/"): each file is named after its list's
// description made safe for a file name, with the kind's extension, so
// lists with the same description write the same files and the later one
// wins. An output that would replace one of the inputs is not written. The
// bar counts files (status 138); loads and writes show no progress of their
// own and cannot be cancelled themselves: a cancel takes effect between
// files and between the outputs of one file.
MultiFileReport ConvertEach(const std::vector<std::string>& paths, const std::string& folder,
                            const std::vector<OutputKind>& kinds, const ReadOptions& options, OperationContext& context,
                            const InputLoader& loader = {});

// The list a merge of many files builds when the current one is not kept:
// "MultiList" of the day `now`, with `author`, to be saved in `saveFolder`.
std::unique_ptr<SetList> NewMultiList(const std::string& saveFolder, const std::string& author, time_t now);

// Merges the inputs quietly into `receiving`, one after the other (status
// 139, the bar counts files), then folds duplicates and links the result
// once. Cancelled at any point (`cancelled` in the report), `receiving` is
// half done and meant to be dropped. When no input held anything, the result
// is `receiving` as it was, possibly empty: the summary tells why.
MultiFileReport MergeAll(SetList& receiving, const std::vector<std::string>& paths, const ReadOptions& options,
                         OperationContext& context, const InputLoader& loader = {});

}  // namespace quorvane
