#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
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

// ROMs by CRC-32.
class CrcIndex : public LookupIndex<uint32_t, RomRecord> {
 public:
  void Build(SetList& list);
  RomRecord* FindFirst(uint32_t crc);
};

// ROMs by MD5 text in lower case.
class Md5Index : public LookupIndex<TextKey, RomRecord> {
 public:
  void Build(SetList& list);
  RomRecord* FindFirst(std::string_view md5);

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

 private:
  KeyText text_;
};

// Samples by name in lower case.
class SampleNameIndex : public LookupIndex<TextKey, SampleRecord> {
 public:
  void Build(SetList& list);
  SampleRecord* FindFirst(std::string_view name);

 private:
  KeyText text_;
};

}  // namespace quorvane
