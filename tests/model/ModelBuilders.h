#pragma once

#include <string>

#include "model/Records.h"
#include "model/SetList.h"

namespace quorvane::test {

inline RomRecord Rom(const std::string& name, uint64_t size, uint32_t crc, const std::string& mergeName = "") {
  RomRecord rom;
  rom.name = name;
  rom.size = size;
  rom.crc = crc;
  rom.mergeName = mergeName;
  return rom;
}

inline SetRecord Set(const std::string& name, std::initializer_list<RomRecord> roms = {},
                     const std::string& cloneOfName = "") {
  SetRecord set;
  set.name = name;
  set.roms = roms;
  set.cloneOfName = cloneOfName;
  set.SortRoms();
  return set;
}

// Everything of a linked list that writers carry, one line per set, ROM and
// sample, so that two lists compare as text and a difference shows where.
// Parents and merges by their links; ROMs in name order; sets without ROMs
// and samples are left out, as writers leave them out.
inline std::string DescribeList(const SetList& list) {
  std::string out;
  const auto describeSets = [&out](const std::vector<SetRecord>& sets, const char* kind) {
    for (const SetRecord& set : sets) {
      if (set.roms.empty() && set.samples.empty()) continue;
      // Writers give a set without description its name.
      const std::string& description = set.description.empty() ? set.name : set.description;
      out += std::string(kind) + " " + set.name + " | " + description + " | " + set.year + " | " + set.manufacturer +
             " | " + (set.cloneOf ? set.cloneOf->name : "") + " | " + (set.romOf ? set.romOf->name : "") + " | " +
             (set.sampleOf ? set.sampleOf->name : "") + "\n";
      for (const RomRecord& rom : set.roms) {
        out += std::string(rom.IsDisk() ? "  disk " : "  rom ") + rom.name + " size " + std::to_string(rom.size) +
               " crc " + std::to_string(rom.crc) + " md5 " + rom.md5.str() + " sha1 " + rom.sha1.Hex() + " " +
               std::string(DumpStatusWord(rom.status)) + " merge " + (rom.merge ? rom.merge->name : "") + "\n";
      }
      for (const SampleRecord& sample : set.samples) out += "  sample " + sample.name + "\n";
    }
  };
  describeSets(list.games, "game");
  describeSets(list.resources, "resource");
  return out;
}

}  // namespace quorvane::test
