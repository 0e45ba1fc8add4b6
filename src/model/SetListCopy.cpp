// Copying a list. The list operations work on a copy and then drop the
// original, so a copy must not keep links into the original's arrays: the
// arrays are copied as they are and every link is then rebound to the element
// at the same position in the copy.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/SetList.h"

namespace quorvane {

namespace {

constexpr size_t kNowhere = std::numeric_limits<size_t>::max();

// Addresses are compared as integers: a link may point into any array, or at
// memory already freed, and `<` on unrelated pointers means nothing.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The position of the element `item` points at in `array`, or kNowhere.
template <typename T>
size_t PositionIn(const T* item, const std::vector<T>& array) {
  if (item == nullptr || array.empty()) return kNowhere;
  const std::uintptr_t address = Address(item);
  const std::uintptr_t begin = Address(array.data());
  if (address < begin) return kNowhere;
  const std::uintptr_t offset = address - begin;
  if (offset / sizeof(T) >= array.size() || offset % sizeof(T) != 0) return kNowhere;
  return static_cast<size_t>(offset / sizeof(T));
}

// A set of the source and the set at the same position in the copy; both
// null for a link that points nowhere inside the source.
struct SetPair {
  const SetRecord* source = nullptr;
  SetRecord* copy = nullptr;
};

class LinkRebinder {
 public:
  LinkRebinder(const SetList& source, SetList& copy) : source_(source), copy_(copy) {}

  void Run() {
    RebindSets(source_.games, copy_.games);
    RebindSets(source_.resources, copy_.resources);
  }

 private:
  // Where one set's ROMs start in the source, for the lookup over all sets.
  struct RomArray {
    std::uintptr_t begin;
    const SetRecord* source;
    SetRecord* copy;
  };

  void RebindSets(const std::vector<SetRecord>& sources, std::vector<SetRecord>& copies) {
    for (size_t i = 0; i < copies.size(); ++i) {
      const SetRecord& source = sources[i];
      SetRecord& copy = copies[i];
      const SetPair cloneOf = Locate(source.cloneOf);
      const SetPair romOf = Locate(source.romOf);
      copy.cloneOf = cloneOf.copy;
      copy.romOf = romOf.copy;
      copy.sampleOf = Locate(source.sampleOf).copy;
      for (size_t r = 0; r < copy.roms.size(); ++r) {
        copy.roms[r].merge = RebindMerge(source.roms[r].merge, cloneOf, romOf);
      }
    }
  }

  SetPair Locate(const SetRecord* link) const {
    size_t at = PositionIn(link, source_.games);
    if (at != kNowhere) return {&source_.games[at], &copy_.games[at]};
    at = PositionIn(link, source_.resources);
    if (at != kNowhere) return {&source_.resources[at], &copy_.resources[at]};
    return {};
  }

  RomRecord* RebindMerge(const RomRecord* link, SetPair cloneOf, SetPair romOf) {
    if (link == nullptr) return nullptr;
    // LinkSets takes every merge from one of the two parents, so this answers
    // nearly all of them without the table.
    for (const SetPair& parent : {cloneOf, romOf}) {
      if (parent.source == nullptr) continue;
      const size_t at = PositionIn(link, parent.source->roms);
      if (at != kNowhere) return &parent.copy->roms[at];
    }
    return LookUpAnywhere(link);
  }

  // A merge folded in from another ROM (FillInRom) may point into any set.
  RomRecord* LookUpAnywhere(const RomRecord* link) {
    if (!tableBuilt_) BuildTable();
    const std::uintptr_t address = Address(link);
    auto it = std::upper_bound(table_.begin(), table_.end(), address,
                               [](std::uintptr_t a, const RomArray& entry) { return a < entry.begin; });
    if (it == table_.begin()) return nullptr;
    --it;
    const size_t at = PositionIn(link, it->source->roms);
    return at == kNowhere ? nullptr : &it->copy->roms[at];
  }

  // Built once, on the first merge that needs it; the ROM arrays do not
  // overlap, so sorted by start the one before an address is the only one
  // that can hold it.
  void BuildTable() {
    tableBuilt_ = true;
    table_.reserve(source_.SetCount());
    const auto add = [&](const std::vector<SetRecord>& sources, std::vector<SetRecord>& copies) {
      for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i].roms.empty()) table_.push_back({Address(sources[i].roms.data()), &sources[i], &copies[i]});
      }
    };
    add(source_.games, copy_.games);
    add(source_.resources, copy_.resources);
    std::sort(table_.begin(), table_.end(), [](const RomArray& a, const RomArray& b) { return a.begin < b.begin; });
  }

  const SetList& source_;
  SetList& copy_;
  std::vector<RomArray> table_;
  bool tableBuilt_ = false;
};

}  // namespace

SetList::SetList(const SetList& other) : SetListData(other) { LinkRebinder(other, *this).Run(); }

SetList& SetList::operator=(const SetList& other) {
  // Copied whole before anything here changes: a failed copy leaves this list
  // as it was.
  if (this != &other) *this = SetList(other);
  return *this;
}

}  // namespace quorvane
