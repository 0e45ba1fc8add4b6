#include "operations/Merge.h"

#include <algorithm>
#include <optional>

#include "model/SetList.h"
#include "platform/StringTable.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The first of the sets that were in the array when the merge began (the
// sorted front) whose name equals `name` without regard to letter case.
// Sets appended during the merge stand unsorted behind them and are left
// out: a search over them could step past a set the list has.
SetRecord* FindAmongFirst(std::vector<SetRecord>& sets, size_t sortedCount, std::string_view name) {
  const auto end = sets.begin() + static_cast<std::ptrdiff_t>(sortedCount);
  const auto it = std::lower_bound(
      sets.begin(), end, name, [](const SetRecord& s, std::string_view key) { return CompareNoCase(s.name, key) < 0; });
  return it != end && CompareNoCase(it->name, name) == 0 ? &*it : nullptr;
}

bool HasLinks(const SetRecord& set) {
  if (set.cloneOf != nullptr || set.romOf != nullptr || set.sampleOf != nullptr) return true;
  return std::any_of(set.roms.begin(), set.roms.end(), [](const RomRecord& r) { return r.merge != nullptr; });
}

// Links point into the other list, which goes away after the merge; the
// names stay and the linking resolves them inside the receiving list.
SetRecord WithoutLinks(const SetRecord& set) {
  SetRecord copy = set;
  copy.cloneOf = copy.romOf = copy.sampleOf = nullptr;
  for (RomRecord& rom : copy.roms) rom.merge = nullptr;
  return copy;
}

class Merger {
 public:
  Merger(SetList& receiving, OperationContext& context)
      : receiving_(receiving),
        context_(context),
        gamesBefore_(receiving.games.size()),
        resourcesBefore_(receiving.resources.size()) {}

  // Sets of the other list's games (or resources) into the receiving list;
  // a new set goes to the array of the same kind.
  void MergeSets(const std::vector<SetRecord>& sets, bool resources, double total) {
    for (const SetRecord& original : sets) {
      context_.PollCancel();
      // Only a list that was linked has links; one loaded for merging has none.
      std::optional<SetRecord> unlinked;
      if (HasLinks(original)) unlinked = WithoutLinks(original);
      const SetRecord& set = unlinked ? *unlinked : original;

      SetRecord* sameKind = resources ? FindAmongFirst(receiving_.resources, resourcesBefore_, set.name)
                                      : FindAmongFirst(receiving_.games, gamesBefore_, set.name);
      SetRecord* otherKind = resources ? FindAmongFirst(receiving_.games, gamesBefore_, set.name)
                                       : FindAmongFirst(receiving_.resources, resourcesBefore_, set.name);
      if (sameKind != nullptr) Fold(*sameKind, set);
      if (otherKind != nullptr) Fold(*otherKind, set);
      if (sameKind == nullptr && otherKind == nullptr) {
        (resources ? receiving_.resources : receiving_.games).push_back(set);
        ++setsAdded;
        romsAdded += static_cast<int>(set.roms.size());
      }
      done_ += 1;
      context_.ReportProgress(done_, total);
    }
  }

  int setsAdded = 0;
  int romsAdded = 0;

 private:
  void Fold(SetRecord& target, const SetRecord& source) {
    const SetList::FoldResult folded = receiving_.FoldSet(target, source, context_);
    if (folded.result == Result::Cancelled) throw ExCancel();
    romsAdded += folded.romsAdded;
  }

  SetList& receiving_;
  OperationContext& context_;
  const size_t gamesBefore_;
  const size_t resourcesBefore_;
  double done_ = 0;
};

}  // namespace

Result Merge(SetList& receiving, const SetList& other, bool quiet, OperationContext& context) {
  Merger merger(receiving, context);
  try {
    const double total = static_cast<double>(other.SetCount());
    context.ShowStatus(kStrStatusComparing);
    context.ResetProgress(false);
    merger.MergeSets(other.games, false, total);
    merger.MergeSets(other.resources, true, total);
    context.ResetProgress(true);
  } catch (const ExCancel&) {
    return Result::Cancelled;
  }

  if (!quiet) {
    context.Tell(kStrSetsAdded, kStrCaptionInfo, MessageIcon::Information,
                 {std::to_string(merger.setsAdded), std::to_string(merger.romsAdded)});
  }
  const bool changed = merger.setsAdded != 0 || merger.romsAdded != 0;
  if (!changed) return Result::Done;
  receiving.SortGames();
  receiving.SortResources();
  if (quiet) return Result::Done;
  const Result folded = receiving.FoldDuplicates(context);
  if (folded != Result::Done) return folded;
  return receiving.LinkSets(context);
}

}  // namespace quorvane
