#include "operations/Filter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/SetList.h"
#include "operations/WildcardMatch.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Erases the blanked sets, which the sort that has just run put in front
// (their names are empty); returns how many there were.
int EraseBlankedPrefix(std::vector<SetRecord>& sets) {
  const auto firstNamed = std::find_if(sets.begin(), sets.end(), [](const SetRecord& s) { return !s.name.empty(); });
  const int count = static_cast<int>(firstNamed - sets.begin());
  sets.erase(sets.begin(), firstNamed);
  return count;
}

}  // namespace

Result Filter(SetList& list, std::string_view pattern, FilterField field, bool remove, bool caseSensitive,
              OperationContext& context) {
  int setsRemoved = 0;
  try {
    const double total = static_cast<double>(list.SetCount());
    double done = 0;
    context.ShowStatus(kStrStatusComparing);
    context.ResetProgress(false);
    const WildcardPattern matcher(pattern, caseSensitive);
    // Sets that go are blanked here and erased together below: erasing one
    // by one would move the rest of the array each time.
    for (auto* sets : {&list.games, &list.resources}) {
      for (SetRecord& set : *sets) {
        context.PollCancel();
        const std::string& value = field == FilterField::Description ? set.description : set.name;
        if (matcher.Matches(value) == remove) set.Blank();
        done += 1;
        context.ReportProgress(done, total);
      }
    }
    context.ResetProgress(true);

    context.ShowStatus(kStrStatusRemoving);
    context.ResetProgress(false);
    if (!list.games.empty()) {
      list.SortGames();
      setsRemoved += EraseBlankedPrefix(list.games);
    }
    if (!list.resources.empty()) {
      list.SortResources();
      setsRemoved += EraseBlankedPrefix(list.resources);
    }
    context.ResetProgress(true);
  } catch (const ExCancel&) {
    return Result::Cancelled;
  }

  // The filter removes whole sets, so it names no ROM count.
  context.Tell(kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information, {std::to_string(setsRemoved), "0"});
  if (list.games.empty() && list.resources.empty()) {
    context.Tell(kStrListEmpty, kStrCaptionInfo, MessageIcon::Information);
    list.Reset(std::string());
  }
  if (setsRemoved == 0) return Result::Done;
  return list.LinkSets(context);
}

}  // namespace quorvane
