/*
 * Implements the sorted lookups behind removing by comparison. Each index's Build makes one entry
 * per ROM or sample of a list, keyed by CRC, lower-case MD5, name key or sample name, and sorts
 * the entries once with SortByKey. Text keys point into a KeyText block that a first pass over the
 * list sizes and a second pass fills, so the block is allocated once. QueriesOf builds the same
 * keys for the other list, leaving out keys that are not given, for Join. FindFirst and FindNext
 * share the cursor that Search and FirstIfEqual set.
 */
#include "operations/RemoveIndex.h"

#include <algorithm>
#include <cstring>

#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The ROM name key before lower-casing: the name, or its FileTitle (the
// last "/" component up to its last ".") unless the name was cut already.
std::string_view NameKeySource(std::string_view name, bool extensionCut) {
  if (extensionCut) return name;
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // For "roms/Game.v1.bin" the slash leaves "Game.v1.bin" and the last dot gives "Game.v1";
  // without a dot, rfind gives npos and substr keeps the whole rest.
  return name.substr(0, name.rfind('.'));
}

// Games come before resources, and since both sorts are stable, equal keys keep that order and
// FindNext walks games first.
template <typename List, typename Visit>
void ForEachSet(List& list, Visit visit) {
  for (auto& set : list.games) visit(set);
  for (auto& set : list.resources) visit(set);
}

}  // namespace

template <typename Key, typename Record>
void LookupIndex<Key, Record>::Sort() {
  // Sorting moves entries, so a walk in progress is ended.
  SortByKey(entries_, [](const Entry& entry) -> const Key& { return entry.key; });
  cursor_ = kNone;
}

template <typename Key, typename Record>
Record* LookupIndex<Key, Record>::Search(const Key& key) {
  // lower_bound gives the first of the equal entries, so FindNext only has to walk forward from
  // it.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& entry, const Key& wanted) { return entry.key < wanted; });
  if (it == entries_.end() || !(it->key == key)) {
    cursor_ = kNone;
    return nullptr;
  }
  cursor_ = static_cast<size_t>(it - entries_.begin());
  return it->record;
}

template <typename Key, typename Record>
Record* LookupIndex<Key, Record>::FirstIfEqual(const Key& key) {
  // Only the front entry is checked, because a zero CRC and an empty text are the lowest keys and
  // their first entry would stand there.
  if (entries_.empty() || !(entries_.front().key == key)) {
    cursor_ = kNone;
    return nullptr;
  }
  cursor_ = 0;
  return entries_.front().record;
}

// The member definitions live only in this file, so the three key and record pairs the indexes use
// are instantiated here.
template class LookupIndex<uint32_t, RomRecord>;
template class LookupIndex<TextKey, RomRecord>;
template class LookupIndex<TextKey, SampleRecord>;

void KeyText::Reserve(size_t size) {
  // Each call replaces the block, so views handed out before it stop being valid.
  block_ = std::make_unique<char[]>(size);
  capacity_ = size;
  used_ = 0;
}

std::string_view KeyText::AddLower(std::string_view text) {
  // Reserve was given the sum of all texts, so the block never moves.
  char* start = block_.get() + used_;
  std::transform(text.begin(), text.end(), start,
                 [](char c) { return static_cast<char>(FoldAscii(static_cast<unsigned char>(c))); });
  used_ += text.size();
  // The view points into the block, not into `text`.
  return std::string_view(start, text.size());
}

void CrcIndex::Build(SetList& list) {
  entries_.clear();
  // Every ROM gets an entry, a zero CRC included, so FindFirst(0) can find those at the front.
  entries_.reserve(list.RomCount());
  ForEachSet(list, [&](SetRecord& set) {
    for (RomRecord& rom : set.roms) entries_.push_back({rom.crc, &rom});
  });
  Sort();
}

RomRecord* CrcIndex::FindFirst(uint32_t crc) { return crc == 0 ? FirstIfEqual(0) : Search(crc); }

Queries<uint32_t, RomRecord> CrcIndex::QueriesOf(const SetList& other) {
  Queries<uint32_t, RomRecord> queries;
  queries.reserve(other.RomCount());
  ForEachSet(other, [&](const SetRecord& set) {
    for (const RomRecord& rom : set.roms) {
      // Zero stands for no known CRC, so such ROMs make no query.
      if (rom.crc != 0) queries.emplace_back(rom.crc, &rom);
    }
  });
  return queries;
}

void Md5Index::Build(SetList& list) {
  // The first pass sums the text sizes so that KeyText allocates its block once; the second pass
  // fills it.
  size_t textSize = 0;
  ForEachSet(list, [&](const SetRecord& set) {
    for (const RomRecord& rom : set.roms) textSize += rom.md5.size();
  });
  text_.Reserve(textSize);
  entries_.clear();
  entries_.reserve(list.RomCount());
  ForEachSet(list, [&](SetRecord& set) {
    for (RomRecord& rom : set.roms) entries_.push_back({TextKey(text_.AddLower(rom.md5)), &rom});
  });
  Sort();
}

RomRecord* Md5Index::FindFirst(std::string_view md5) {
  char lower[32];
  // A 32-character MD5 is lowered on the stack; any other length takes a lowered heap copy below.
  if (md5.size() == sizeof lower) {
    std::transform(md5.begin(), md5.end(), lower,
                   [](char c) { return static_cast<char>(FoldAscii(static_cast<unsigned char>(c))); });
    const std::string_view key(lower, sizeof lower);
    return key == kNoMd5 ? FirstIfEqual(TextKey(kNoMd5)) : Search(TextKey(key));
  }
  const std::string key = ToLowerAscii(md5);
  return Search(TextKey(key));
}

Queries<TextKey, RomRecord> Md5Index::QueriesOf(const SetList& other, KeyText& text) {
  size_t textSize = 0;
  ForEachSet(other, [&](const SetRecord& set) {
    // Only ROMs with HasMd5 add text here, matching the second pass, so the reserved size is
    // exactly what is added.
    for (const RomRecord& rom : set.roms) textSize += rom.HasMd5() ? rom.md5.size() : 0;
  });
  text.Reserve(textSize);
  Queries<TextKey, RomRecord> queries;
  queries.reserve(other.RomCount());
  ForEachSet(other, [&](const SetRecord& set) {
    for (const RomRecord& rom : set.roms) {
      if (rom.HasMd5()) queries.emplace_back(TextKey(text.AddLower(rom.md5)), &rom);
    }
  });
  return queries;
}

void RomNameIndex::Build(SetList& list) {
  size_t textSize = 0;
  ForEachSet(list, [&](const SetRecord& set) {
    // Both passes call NameKeySource the same way, so the summed size equals the text added.
    for (const RomRecord& rom : set.roms) textSize += NameKeySource(rom.name, rom.extensionCut).size();
  });
  text_.Reserve(textSize);
  entries_.clear();
  entries_.reserve(list.RomCount());
  ForEachSet(list, [&](SetRecord& set) {
    for (RomRecord& rom : set.roms) {
      entries_.push_back({TextKey(text_.AddLower(NameKeySource(rom.name, rom.extensionCut))), &rom});
    }
  });
  Sort();
}

RomRecord* RomNameIndex::FindFirst(std::string_view name, bool extensionCut) {
  const std::string key = ToLowerAscii(NameKeySource(name, extensionCut));
  // For ".bin" the last dot is at 0 and the key is empty; it finds nothing instead of every ROM
  // with an empty key.
  if (key.empty()) {
    cursor_ = kNone;
    return nullptr;
  }
  return Search(TextKey(key));
}

Queries<TextKey, RomRecord> RomNameIndex::QueriesOf(const SetList& other, KeyText& text) {
  size_t textSize = 0;
  ForEachSet(other, [&](const SetRecord& set) {
    for (const RomRecord& rom : set.roms) textSize += NameKeySource(rom.name, rom.extensionCut).size();
  });
  text.Reserve(textSize);
  Queries<TextKey, RomRecord> queries;
  queries.reserve(other.RomCount());
  ForEachSet(other, [&](const SetRecord& set) {
    for (const RomRecord& rom : set.roms) {
      const std::string_view key = NameKeySource(rom.name, rom.extensionCut);
      if (!key.empty()) queries.emplace_back(TextKey(text.AddLower(key)), &rom);
    }
  });
  return queries;
}

void SampleNameIndex::Build(SetList& list) {
  size_t textSize = 0;
  ForEachSet(list, [&](const SetRecord& set) {
    for (const SampleRecord& sample : set.samples) textSize += sample.name.size();
  });
  text_.Reserve(textSize);
  entries_.clear();
  // Unnamed samples still get entries, with the lowest key, which FindFirst("") reaches through
  // FirstIfEqual.
  entries_.reserve(list.SampleCount());
  ForEachSet(list, [&](SetRecord& set) {
    for (SampleRecord& sample : set.samples) entries_.push_back({TextKey(text_.AddLower(sample.name)), &sample});
  });
  Sort();
}

SampleRecord* SampleNameIndex::FindFirst(std::string_view name) {
  if (name.empty()) return FirstIfEqual(TextKey());
  const std::string key = ToLowerAscii(name);
  return Search(TextKey(key));
}

Queries<TextKey, SampleRecord> SampleNameIndex::QueriesOf(const SetList& other, KeyText& text) {
  size_t textSize = 0;
  ForEachSet(other, [&](const SetRecord& set) {
    for (const SampleRecord& sample : set.samples) textSize += sample.name.size();
  });
  text.Reserve(textSize);
  Queries<TextKey, SampleRecord> queries;
  queries.reserve(other.SampleCount());
  ForEachSet(other, [&](const SetRecord& set) {
    for (const SampleRecord& sample : set.samples) {
      if (!sample.name.empty()) queries.emplace_back(TextKey(text.AddLower(sample.name)), &sample);
    }
  });
  return queries;
}

}  // namespace quorvane
