#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Md5Text.h"
#include "model/Sha1Digest.h"

namespace quorvane {

struct DatHeader {
  std::string name;
  std::string description;
  std::string category;
  std::string version;
  std::string author;
  // Put in front of name and description after loading; never written.
  std::string namePrefix;
  // Given by XML lists only, and written only to them.
  std::string date;
  std::string email;
  std::string homepage;
  std::string url;
  std::string comment;

  void Clear() { *this = DatHeader(); }
};

struct SetRecord;

// How good a ROM's dump is, as the lists state it. Good is also what a list
// that says nothing means.
enum class DumpStatus : uint8_t { Good, BadDump, NoDump, Verified };

// The word lists use for a status ("good", "baddump", "nodump", "verified").
std::string_view DumpStatusWord(DumpStatus status);
// The status a word names, compared without regard to letter case; false
// (and `status` unchanged) for any other word.
bool ParseDumpStatus(std::string_view word, DumpStatus& status);

struct RomRecord {
  std::string name;
  // The parent ROM this one is merged from; set only by SetList::LinkSets.
  RomRecord* merge = nullptr;
  std::string mergeName;
  uint64_t size = 0;  // 0 = unknown
  uint32_t crc = 0;   // 0 = unknown
  DumpStatus status = DumpStatus::Good;
  // The name lacks the extension the real file has (the source gave none).
  bool extensionCut = false;
  // The list gave this entry as a disk image, whatever its name.
  bool disk = false;
  // Both digests are byte arrays: they pack behind the small fields without
  // padding.
  Sha1Digest sha1;
  Md5Text md5;

  bool HasMd5() const;
  bool HasSha1() const { return sha1.Known(); }
  // A disk entry of its list, or a name ending in ".chd" (any case).
  bool IsDisk() const;
  void Blank() { *this = RomRecord(); }
};

struct SampleRecord {
  std::string name;
};

struct SetRecord {
  std::string name;
  std::string description;
  std::string year;
  std::string manufacturer;
  SetRecord* cloneOf = nullptr;
  std::string cloneOfName;
  SetRecord* romOf = nullptr;
  std::string romOfName;
  std::vector<RomRecord> roms;
  SetRecord* sampleOf = nullptr;
  std::string sampleOfName;
  std::vector<SampleRecord> samples;
  std::string rebuildTo;

  // Both sort case-insensitively (ties by exact bytes, then array order).
  void SortRoms();
  void SortSamples();
  // The first entry of the sorted array whose name equals `name` without
  // regard to letter case, or null.
  RomRecord* FindRom(std::string_view name);
  SampleRecord* FindSample(std::string_view name);

  void Blank() { *this = SetRecord(); }
};

}  // namespace quorvane
