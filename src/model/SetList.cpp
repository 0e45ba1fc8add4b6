#include "model/SetList.h"

#include <algorithm>

#include "platform/StringTable.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The last bar positions sent, remembered across operations and lists, so a
// report of an unchanged position costs nothing.
int lastProgressPosition = 0;
int lastFileProgressPosition = 0;

int BarPosition(double done, double total) {
  if (!(total > 0)) return done > 0 ? 500 : 0;
  const double position = done / total * 500.0;
  if (position <= 0) return 0;
  return position >= 500.0 ? 500 : static_cast<int>(position);
}

void SortSets(std::vector<SetRecord>& sets) {
  const auto less = [](const SetRecord& a, const SetRecord& b) { return NameLess(a.name, b.name); };
  if (!std::is_sorted(sets.begin(), sets.end(), less)) std::stable_sort(sets.begin(), sets.end(), less);
}

SetRecord* FindSet(std::vector<SetRecord>& sets, std::string_view name) {
  const auto it = std::lower_bound(sets.begin(), sets.end(), name, [](const SetRecord& s, std::string_view key) {
    return CompareNoCase(s.name, key) < 0;
  });
  if (it == sets.end() || CompareNoCase(it->name, name) != 0) return nullptr;
  return &*it;
}

}  // namespace

void SetList::Reset(const std::string& path) {
  filePath = path;
  extraInfo.clear();
  header.Clear();
  // The arrays grow as the reader appends; no room is set aside up front, so
  // a small list costs little.
  games.clear();
  resources.clear();
  linkBase.clear();
  fileError.Clear();
  useOldNames = true;
}

void SetList::Clear() {
  Reset(std::string());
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

void SetList::ShowStatus(int textId, std::string_view suffix) const {
  if (progress == nullptr) return;
  std::string text = LoadString(textId);
  text += suffix;
  progress->SetStatusText(text);
}

void SetList::ReportProgress(double done, double total) const {
  const int position = BarPosition(done, total);
  if (position != lastProgressPosition && progress != nullptr) progress->SetPos(position);
  lastProgressPosition = position;
}

void SetList::ReportFileProgress(uint64_t position, uint64_t length) const {
  if (length == 0) return;
  const int bar = BarPosition(static_cast<double>(position), static_cast<double>(length));
  if (bar != lastFileProgressPosition && progress != nullptr) progress->SetPos(bar);
  lastFileProgressPosition = bar;
}

void SetList::ResetProgress(bool full) const { ReportProgress(full ? 1 : 0, 1); }

void SetList::ShowInfo(int textId, const std::vector<std::string>& args) const {
  if (progress != nullptr && messenger != nullptr) {
    messenger->ShowMessage(textId, kStrCaptionInfo, MessageIcon::Information, args);
  }
}

}  // namespace quorvane
