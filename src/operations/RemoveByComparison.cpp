#include "operations/RemoveByComparison.h"

#include <string>

#include "model/SetList.h"
#include "operations/RemoveIndex.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// The four lookups over the receiving list. They point into its arrays, so
// they live only while nothing but record fields changes.
struct RemoveIndexes {
  Md5Index md5;
  CrcIndex crc;
  RomNameIndex romName;
  SampleNameIndex sampleName;

  void Build(SetList& list, OperationContext& context) {
    context.ShowStatus(kStrStatusIndexing);
    context.ResetProgress(false);
    md5.Build(list);
    context.ReportProgress(1, 4);
    crc.Build(list);
    context.ReportProgress(2, 4);
    romName.Build(list);
    context.ReportProgress(3, 4);
    sampleName.Build(list);
    context.ReportProgress(4, 4);
    context.ResetProgress(true);
  }
};

// Blanks every candidate from FindFirst/FindNext that matches `rom` loosely.
// A candidate without a name goes anyway (blanked already, or nameless from
// the start), so it is not compared again.
template <typename Index, typename... Key>
void BlankMatches(Index& index, const RomRecord& rom, const Key&... key) {
  for (RomRecord* candidate = index.FindFirst(key...); candidate != nullptr; candidate = index.FindNext()) {
    if (!candidate->name.empty() && RomsMatch(rom, *candidate, false)) candidate->Blank();
  }
}

void MarkContents(SetList& receiving, const SetList& other, OperationContext& context) {
  RemoveIndexes indexes;
  indexes.Build(receiving, context);

  context.ShowStatus(kStrStatusComparing);
  context.ResetProgress(false);
  const double total = static_cast<double>(other.RomCount() + other.SampleCount());
  double done = 0;
  for (const auto* sets : {&other.games, &other.resources}) {
    for (const SetRecord& set : *sets) {
      context.PollCancel();
      for (const RomRecord& rom : set.roms) {
        context.PollCancel();
        if (rom.HasMd5()) BlankMatches(indexes.md5, rom, std::string_view(rom.md5));
        if (rom.crc != 0) BlankMatches(indexes.crc, rom, rom.crc);
        BlankMatches(indexes.romName, rom, std::string_view(rom.name), rom.extensionCut);
        done += 1;
        context.ReportProgress(done, total);
      }
      for (const SampleRecord& sample : set.samples) {
        context.PollCancel();
        for (SampleRecord* found = indexes.sampleName.FindFirst(sample.name); found != nullptr;
             found = indexes.sampleName.FindNext()) {
          found->name.clear();
        }
        done += 1;
        context.ReportProgress(done, total);
      }
    }
  }
  context.ResetProgress(true);
}

}  // namespace

Result RemoveByComparison(SetList& receiving, const SetList& other, OperationContext& context) {
  try {
    // The indexes end with the marking: Compact moves the records they
    // point at.
    MarkContents(receiving, other, context);
  } catch (const ExCancel&) {
    return Result::Cancelled;
  }
  const SetList::CompactResult compacted = receiving.Compact(context);
  if (compacted.result == Result::Cancelled) return Result::Cancelled;
  context.Tell(kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information,
               {std::to_string(compacted.setsRemoved), std::to_string(compacted.romsRemoved)});
  if (compacted.result == Result::Empty) {
    context.Tell(kStrListEmpty, kStrCaptionInfo, MessageIcon::Information);
    return Result::Done;
  }
  return receiving.LinkSets(context);
}

}  // namespace quorvane
