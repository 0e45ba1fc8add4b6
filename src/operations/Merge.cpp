#include "operations/Merge.h"

#include <algorithm>
#include <optional>
#include <type_traits>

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

// Orders the sets the way a stable sort of the whole array by name does, when
// only those from `sortedCount` on were appended out of order: the back is
// sorted alone and merged with the front in one pass, so the tens of
// thousands of sets already in place are not moved through every pass of a
// full sort. A front that is out of order (a list nobody sorted) is sorted
// whole, as before.
void SortAppended(std::vector<SetRecord>& sets, size_t sortedCount) {
  const auto less = [](const SetRecord& a, const SetRecord& b) { return NameLess(a.name, b.name); };
  const auto middle = sets.begin() + static_cast<std::ptrdiff_t>(sortedCount);
  if (middle == sets.end()) return;
  if (!std::is_sorted(sets.begin(), middle, less)) {
    std::stable_sort(sets.begin(), sets.end(), less);
    return;
  }
  if (!std::is_sorted(middle, sets.end(), less)) std::stable_sort(middle, sets.end(), less);
  // Equal names keep the front's set first, as the stable sort keeps the
  // earlier index first.
  if (middle != sets.begin() && less(*middle, *(middle - 1)))
    std::inplace_merge(sets.begin(), middle, sets.end(), less);
}

class Merger {
 public:
  Merger(SetList& receiving, OperationContext& context)
      : receiving_(receiving),
        context_(context),
        gamesBefore_(receiving.games.size()),
        resourcesBefore_(receiving.resources.size()) {}

  // Sets of the other list's games (or resources) into the receiving list;
  // a new set goes to the array of the same kind. From a const array the
  // new sets are copied; from another they are moved (a list that is
  // dropped after the merge).
  template <typename Sets>
  void MergeSets(Sets& sets, bool resources, double total) {
    for (auto& original : sets) {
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
        ++setsAdded;
        romsAdded += static_cast<int>(set.roms.size());
        std::vector<SetRecord>& target = resources ? receiving_.resources : receiving_.games;
        if constexpr (std::is_const_v<Sets>) {
          target.push_back(set);
        } else {
          target.push_back(unlinked ? std::move(*unlinked) : std::move(original));
        }
      }
      done_ += 1;
      context_.ReportProgress(done_, total);
    }
  }

  // The arrays in name order again, after sets were appended.
  void SortArrays() {
    SortAppended(receiving_.games, gamesBefore_);
    SortAppended(receiving_.resources, resourcesBefore_);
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

namespace {

// `Other` is a const list, whose sets are copied, or one whose sets may be
// taken.
template <typename Other>
Result MergeLists(SetList& receiving, Other& other, bool quiet, OperationContext& context) {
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
  merger.SortArrays();
  if (quiet) return Result::Done;
  const Result folded = receiving.FoldDuplicates(context);
  if (folded != Result::Done) return folded;
  return receiving.LinkSets(context);
}

}  // namespace

Result Merge(SetList& receiving, const SetList& other, bool quiet, OperationContext& context) {
  return MergeLists(receiving, other, quiet, context);
}

Result Merge(SetList& receiving, SetList&& other, bool quiet, OperationContext& context) {
  return MergeLists(receiving, other, quiet, context);
}

}  // namespace quorvane
