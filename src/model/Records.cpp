#include "model/Records.h"

#include <algorithm>

#include "util/TextUtil.h"

namespace quorvane {

namespace {

template <typename Record>
void SortByName(std::vector<Record>& records) {
  const auto less = [](const Record& a, const Record& b) { return NameLess(a.name, b.name); };
  // Most arrays arrive sorted already (readers sort, Compact sorts again).
  if (std::is_sorted(records.begin(), records.end(), less)) return;
  if (records.size() > 24) {
    std::stable_sort(records.begin(), records.end(), less);
    return;
  }
  // A set's few ROMs: a stable insertion sort needs no buffer.
  for (size_t i = 1; i < records.size(); ++i) {
    if (!less(records[i], records[i - 1])) continue;
    Record moving = std::move(records[i]);
    size_t j = i;
    for (; j > 0 && less(moving, records[j - 1]); --j) records[j] = std::move(records[j - 1]);
    records[j] = std::move(moving);
  }
}

// Binary search, then step back to the first entry of an equal run, so that
// among several records of the same name the first in array order is found.
template <typename Record>
Record* FindByName(std::vector<Record>& records, std::string_view name) {
  const auto it = std::lower_bound(records.begin(), records.end(), name, [](const Record& r, std::string_view key) {
    return CompareNoCase(r.name, key) < 0;
  });
  if (it == records.end() || CompareNoCase(it->name, name) != 0) return nullptr;
  return &*it;
}

}  // namespace

// The zero text holds no letters, so only its exact bytes equal it without
// regard to case.
bool RomRecord::HasMd5() const { return std::string_view(md5) != kNoMd5; }

bool RomRecord::IsDisk() const {
  return disk || (name.size() >= 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".chd"));
}

std::string_view DumpStatusWord(DumpStatus status) {
  switch (status) {
    case DumpStatus::BadDump: return "baddump";
    case DumpStatus::NoDump: return "nodump";
    case DumpStatus::Verified: return "verified";
    case DumpStatus::Good: break;
  }
  return "good";
}

bool ParseDumpStatus(std::string_view word, DumpStatus& status) {
  for (const DumpStatus candidate : {DumpStatus::Good, DumpStatus::BadDump, DumpStatus::NoDump, DumpStatus::Verified}) {
    if (EqualsNoCase(word, DumpStatusWord(candidate))) {
      status = candidate;
      return true;
    }
  }
  return false;
}

void SetRecord::SortRoms() { SortByName(roms); }
void SetRecord::SortSamples() { SortByName(samples); }
RomRecord* SetRecord::FindRom(std::string_view key) { return FindByName(roms, key); }
SampleRecord* SetRecord::FindSample(std::string_view key) { return FindByName(samples, key); }

}  // namespace quorvane
