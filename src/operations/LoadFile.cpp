/*
 * Loads a list through the reader its detected kind maps to, then fills in missing header fields,
 * then (when asked) folds duplicates and links sets, in that order. A reader result other than
 * Done ends the load before the header is touched.
 */
#include "operations/LoadFile.h"

#include "import/InputFormats.h"
#include "model/SetList.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"
#include "settings/ScanSettings.h"
#include "util/DateText.h"
#include "util/PathUtil.h"

namespace quorvane {

namespace {

// Example: name "Arcade", version "1.0", empty description and prefix "New " give description "New
// Arcade (1.0)" and name "New Arcade"; a description equal to the name is rebuilt the same way.
void FillHeaderDefaults(SetList& list, const std::string& path, FileKind kind) {
  DatHeader& header = list.header;
  if (header.name.empty()) header.name = kind == FileKind::Folder ? FolderName(path) : FileTitle(path);
  if (header.version.empty()) header.version = ModificationDateText(path);
  if (header.description.empty() || header.description == header.name) {
    header.description = header.name;
    if (!header.version.empty()) header.description += " (" + header.version + ")";
  }
  // The prefix goes on after the description is built from the bare name, so it appears once.
  header.description = header.namePrefix + header.description;
  header.name = header.namePrefix + header.name;
}

}  // namespace

ReadResult LoadFile(SetList& list, const ListSource& source, bool link, const ReadOptions& options,
                    OperationContext& context) {
  context.ShowStatus(kStrStatusLoading);
  const FileKind kind = DetectFileKind(source);
  const InputFormat* format = FindInputFormat(kind);
  // A default ReadResult is Failed with an empty file error.
  if (format == nullptr || format->read == nullptr) return ReadResult{};  // no reader for this kind (yet)
  ReadResult read = format->read(list, source, options, context);
  if (read.result != Result::Done) return read;
  FillHeaderDefaults(list, source.path, kind);
  // Only the result changes; any file error the reader set is kept.
  if (link) read.result = FoldAndLink(list, context);
  return read;
}

ReadResult LoadFile(SetList& list, const std::string& path, bool link, const ReadOptions& options,
                    OperationContext& context) {
  return LoadFile(list, ListSource::File(path), link, options, context);
}

Result FoldAndLink(SetList& list, OperationContext& context) {
  // Folding runs first so that linking sees one set per name; Cancelled or Empty stops before
  // linking.
  const Result folded = list.FoldDuplicates(context);
  if (folded != Result::Done) return folded;
  return list.LinkSets(context);
}

ReadOptions ReadOptionsFromSettings(bool useOldNames) {
  ReadOptions options;
  const SettingsReader stored;
  options.userName = stored.Get(settings::kUserName);
  options.useOldNames = useOldNames;
  options.scan = ScanSettingsFrom(stored, true);
  options.goodToolsOption = stored.Get(settings::kGoodToolsOption);
  return options;
}

}  // namespace quorvane
