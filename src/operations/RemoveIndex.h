#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/Records.h"

namespace quorvane {

class SetList;

// A lookup of the ROMs (or samples) of one list by one key, for removing by
// comparison. Build makes one entry per record, games first, then
// resources, and sorts them once; FindFirst gives the first record of a key
// and FindNext walks on over the records of the same key.
//
// Entries point at records inside the list, so its arrays must not change
// while the index is in use; changing a record's fields (blanking it) is
// fine, its entry keeps the key it was built with.
// The number a key is radix-sorted by: the whole CRC, or a text's first
// eight bytes (TextKey::Prefix).
inline uint64_t RadixOf(uint32_t key) { return key; }

// Sorts `items` by key (`keyOf(item)`) in the keys' order: first a stable
// radix sort by RadixOf, a byte at a time from the lowest (all eight counts
// taken in one pass, the bytes in which all items agree skipped), then the
// runs of equal RadixOf by the whole key. Hundreds of thousands of ROMs sort
// in a few passes without the mispredicted branches of a comparison sort.
template <typename Item, typename KeyOf>
void SortByKey(std::vector<Item>& items, const KeyOf& keyOf) {
  const size_t size = items.size();
  if (size < 2) return;
  std::vector<std::array<size_t, 256>> counts(8);
  for (const Item& item : items) {
    const uint64_t radix = RadixOf(keyOf(item));
    for (int byte = 0; byte < 8; ++byte) ++counts[byte][(radix >> (8 * byte)) & 0xFF];
  }
  std::vector<Item> buffer(size);
  for (int byte = 0; byte < 8; ++byte) {
    std::array<size_t, 256>& count = counts[byte];
    if (std::find(count.begin(), count.end(), size) != count.end()) continue;  // all alike here
    size_t start = 0;
    for (size_t& slot : count) start += std::exchange(slot, start);
    for (Item& item : items) buffer[count[(RadixOf(keyOf(item)) >> (8 * byte)) & 0xFF]++] = std::move(item);
    items.swap(buffer);
  }
  using Key = std::decay_t<decltype(keyOf(items.front()))>;
  if constexpr (!std::is_same_v<Key, uint32_t>) {
    const auto less = [&](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); };
    for (size_t begin = 0; begin < size;) {
      const uint64_t radix = RadixOf(keyOf(items[begin]));
      size_t end = begin + 1;
      while (end < size && RadixOf(keyOf(items[end])) == radix) ++end;
      if (end - begin > 1) std::stable_sort(items.begin() + begin, items.begin() + end, less);
      begin = end;
    }
  }
}

template <typename Key, typename Record>
class LookupIndex {
 public:
  // The next record with the key of the one found last, or null.
  Record* FindNext() {
    if (cursor_ == kNone) return nullptr;
    if (cursor_ + 1 >= entries_.size()) {
      cursor_ = kNone;
      return nullptr;
    }
    if (!(entries_[cursor_ + 1].key == entries_[cursor_].key)) return nullptr;
    ++cursor_;
    return entries_[cursor_].record;
  }

  size_t Size() const { return entries_.size(); }

  // The records of this index paired with lookups: `queries` holds a key and
  // a record of the other list each. Both are walked side by side in key
  // order, after one sort of the queries, and visit(query, record) is called
  // for every query and record of equal key; step(count) is called after
  // each run of queries of one key, with the number of queries in it, and
  // step(0) at every record of a run, so that a cancel is noticed within a
  // large run too. The same pairs as a FindFirst/FindNext walk per query,
  // without a search each.
  template <typename Query, typename Visit, typename Step>
  void Join(std::vector<std::pair<Key, Query>>& queries, const Visit& visit, const Step& step) {
    SortByKey(queries, [](const std::pair<Key, Query>& query) -> const Key& { return query.first; });
    size_t entry = 0;
    for (size_t query = 0; query < queries.size();) {
      const Key& key = queries[query].first;
      size_t queryEnd = query + 1;
      while (queryEnd < queries.size() && queries[queryEnd].first == key) ++queryEnd;
      while (entry < entries_.size() && entries_[entry].key < key) ++entry;
      for (size_t match = entry; match < entries_.size() && entries_[match].key == key; ++match) {
        for (size_t q = query; q < queryEnd; ++q) visit(queries[q].second, *entries_[match].record);
        step(0);
      }
      step(queryEnd - query);
      query = queryEnd;
    }
  }

 protected:
  struct Entry {
    Key key;
    Record* record;
  };

  void Sort();
  // Binary search; the first of the entries with this key.
  Record* Search(const Key& key);
  // Without a search: the first entry, when it has this key. The keys that
  // stand for "not given" are looked up this way.
  Record* FirstIfEqual(const Key& key);

  static constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<Entry> entries_;
  size_t cursor_ = kNone;
};

// A text key. Its first eight bytes are kept beside the text as one number,
// and keys are ordered by that number, then by length, then by the rest of
// the text: an order that only has to bring equal keys together, and that
// decides most comparisons, also those of equal short names (ROM names
// repeat in every clone), without reaching the text.
class TextKey {
 public:
  TextKey() = default;
  explicit TextKey(std::string_view text) : prefix_(PrefixOf(text)), text_(text) {}

  std::string_view Text() const { return text_; }
  uint64_t Prefix() const { return prefix_; }
  friend bool operator<(const TextKey& a, const TextKey& b) {
    if (a.prefix_ != b.prefix_) return a.prefix_ < b.prefix_;
    if (a.text_.size() != b.text_.size()) return a.text_.size() < b.text_.size();
    return a.text_.size() > 8 && std::memcmp(a.text_.data() + 8, b.text_.data() + 8, a.text_.size() - 8) < 0;
  }
  friend bool operator==(const TextKey& a, const TextKey& b) {
    // A text of at most eight bytes is all in its prefix.
    return a.prefix_ == b.prefix_ && a.text_.size() == b.text_.size() &&
           (a.text_.size() <= 8 || std::memcmp(a.text_.data() + 8, b.text_.data() + 8, a.text_.size() - 8) == 0);
  }

 private:
  // Big-endian, padded with zero bytes.
  static uint64_t PrefixOf(std::string_view text) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      prefix <<= 8;
      if (i < text.size()) prefix |= static_cast<unsigned char>(text[i]);
    }
    return prefix;
  }

  uint64_t prefix_ = 0;
  std::string_view text_;
};

inline uint64_t RadixOf(const TextKey& key) { return key.Prefix(); }

// The key texts of an index in one block, so entries need no text of their
// own.
class KeyText {
 public:
  void Reserve(size_t size);
  // Copies `text` in lower case; the result lives as long as this block.
  std::string_view AddLower(std::string_view text);

 private:
  std::unique_ptr<char[]> block_;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

template <typename Key, typename Record>
using Queries = std::vector<std::pair<Key, const Record*>>;

// ROMs by CRC-32.
class CrcIndex : public LookupIndex<uint32_t, RomRecord> {
 public:
  void Build(SetList& list);
  RomRecord* FindFirst(uint32_t crc);
  // The lookups of the ROMs of `other` that have a CRC.
  static Queries<uint32_t, RomRecord> QueriesOf(const SetList& other);
};

// ROMs by MD5 text in lower case.
class Md5Index : public LookupIndex<TextKey, RomRecord> {
 public:
  void Build(SetList& list);
  RomRecord* FindFirst(std::string_view md5);
  // The lookups of the ROMs of `other` that have an MD5; their keys live in
  // `text`.
  static Queries<TextKey, RomRecord> QueriesOf(const SetList& other, KeyText& text);

 private:
  KeyText text_;
};

// ROMs by name in lower case, without folder and extension unless the name
// has none to lose (extensionCut), so that game.bin, Game.rom and a cut
// game all share the key game.
class RomNameIndex : public LookupIndex<TextKey, RomRecord> {
 public:
  void Build(SetList& list);
  RomRecord* FindFirst(std::string_view name, bool extensionCut);
  // The lookups of the ROMs of `other` whose name key is not empty (an
  // empty key finds nothing); their keys live in `text`.
  static Queries<TextKey, RomRecord> QueriesOf(const SetList& other, KeyText& text);

 private:
  KeyText text_;
};

// Samples by name in lower case.
class SampleNameIndex : public LookupIndex<TextKey, SampleRecord> {
 public:
  void Build(SetList& list);
  SampleRecord* FindFirst(std::string_view name);
  // The lookups of the named samples of `other` (an empty name would only
  // find samples without a name); their keys live in `text`.
  static Queries<TextKey, SampleRecord> QueriesOf(const SetList& other, KeyText& text);

 private:
  KeyText text_;
};

}  // namespace quorvane
