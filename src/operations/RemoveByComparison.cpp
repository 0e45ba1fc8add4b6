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

// Blanks every ROM of the receiving list that a ROM of the other list with
// the same key matches loosely, and clears the name of every sample the
// other list names. A candidate without a name goes anyway
// (blanked already, or nameless from the start), so it is not compared
// again. Which ROM of the other list is taken first does not matter: a
// candidate keeps its fields until it is blanked, and blanked it stays.
void BlankMatches(const SetList& other, RemoveIndexes& indexes, OperationContext& context) {
  context.ShowStatus(kStrStatusComparing);
  context.ResetProgress(false);
  // Progress counts the lookups of the other list's ROMs (up to three each)
  // and samples.
  KeyText md5Text;
  KeyText nameText;
  KeyText sampleText;
  auto md5Queries = Md5Index::QueriesOf(other, md5Text);
  auto crcQueries = CrcIndex::QueriesOf(other);
  auto nameQueries = RomNameIndex::QueriesOf(other, nameText);
  auto sampleQueries = SampleNameIndex::QueriesOf(other, sampleText);
  const double total =
      static_cast<double>(md5Queries.size() + crcQueries.size() + nameQueries.size() + sampleQueries.size());
  double done = 0;
  const auto step = [&](size_t count) {
    context.PollCancel();
    done += static_cast<double>(count);
    context.ReportProgress(done, total);
  };
  const auto blank = [](const RomRecord* rom, RomRecord& candidate) {
    if (!candidate.name.empty() && RomsMatch(*rom, candidate, false)) candidate.Blank();
  };
  indexes.md5.Join(md5Queries, blank, step);
  indexes.crc.Join(crcQueries, blank, step);
  indexes.romName.Join(nameQueries, blank, step);
  indexes.sampleName.Join(
      sampleQueries, [](const SampleRecord*, SampleRecord& found) { found.name.clear(); }, step);
  context.ResetProgress(true);
}

void MarkContents(SetList& receiving, const SetList& other, OperationContext& context) {
  RemoveIndexes indexes;
  indexes.Build(receiving, context);
  BlankMatches(other, indexes, context);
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
