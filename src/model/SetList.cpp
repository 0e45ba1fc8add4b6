/*
 * Carries out SetList's reset, counting and name lookup. Reset gets the list ready for a reader,
 * and Clear also gives back the arrays' memory. The counts and the total size walk games first,
 * then resources. FindGame and FindResource binary-search their array, so that array must already
 * be in the order that SortGames or SortResources leaves.
 */
#include "model/SetList.h"

#include <algorithm>

#include "util/TextUtil.h"

namespace quorvane {

namespace {

void SortSets(std::vector<SetRecord>& sets) {
  const auto less = [](const SetRecord& a, const SetRecord& b) { return NameLess(a.name, b.name); };
  // The is_sorted check lets an already ordered list skip the sort; stable_sort keeps sets with
  // equal names in their array order.
  if (!std::is_sorted(sets.begin(), sets.end(), less)) std::stable_sort(sets.begin(), sets.end(), less);
}

SetRecord* FindSet(std::vector<SetRecord>& sets, std::string_view name) {
  const auto it = std::lower_bound(sets.begin(), sets.end(), name, [](const SetRecord& s, std::string_view key) {
    return CompareNoCase(s.name, key) < 0;
  });
  // lower_bound lands on the first of several equal names, so with "abc" and "ABC" both present
  // the one earlier in the array is returned.
  if (it == sets.end() || CompareNoCase(it->name, name) != 0) return nullptr;
  return &*it;
}

}  // namespace

void SetList::Reset(const std::string& path) {
  filePath = path;
  statistics = ListStatistics();
  header.Clear();
  // The arrays grow as the reader appends; no room is set aside up front, so
  // a small list costs little.
  games.clear();
  resources.clear();
  linkBase.clear();
}

void SetList::Clear() {
  Reset(std::string());
  // clear() keeps each array's capacity, so only the shrink gives the memory back.
  games.shrink_to_fit();
  resources.shrink_to_fit();
}

size_t SetList::RomCount() const {
  size_t count = 0;
  for (const SetRecord& set : games) count += set.roms.size();
  for (const SetRecord& set : resources) count += set.roms.size();
  return count;
}

size_t SetList::SampleCount() const {
  size_t count = 0;
  for (const SetRecord& set : games) count += set.samples.size();
  for (const SetRecord& set : resources) count += set.samples.size();
  return count;
}

long double SetList::TotalSize() const {
  long double total = 0;
  for (const auto* sets : {&games, &resources}) {
    for (const SetRecord& set : *sets) {
      for (const RomRecord& rom : set.roms) total += rom.size;
    }
  }
  return total;
}

void SetList::SortGames() { SortSets(games); }
void SetList::SortResources() { SortSets(resources); }
SetRecord* SetList::FindGame(std::string_view name) { return FindSet(games, name); }
SetRecord* SetList::FindResource(std::string_view name) { return FindSet(resources, name); }

}  // namespace quorvane
