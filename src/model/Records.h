#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Md5Text.h"

namespace quorvane {

struct DatHeader {
  std::string name;
  std::string description;
  std::string category;
  std::string version;
  std::string author;
  // Put in front of name and description after loading; never written.
  std::string namePrefix;

  void Clear() { *this = DatHeader(); }
};

struct SetRecord;

struct RomRecord {
  std::string name;
  // The parent ROM this one is merged from; set only by SetList::LinkSets.
  RomRecord* merge = nullptr;
  std::string mergeName;
  uint32_t size = 0;  // 0 = unknown
  uint32_t crc = 0;   // 0 = unknown
  Md5Text md5;
  // The name lacks the extension the real file has (the source gave none).
  bool extensionCut = false;

  bool HasMd5() const;
  // A name ending in ".chd" (any case) is a disk image.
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
