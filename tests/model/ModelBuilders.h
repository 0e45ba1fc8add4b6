#pragma once

#include <string>

#include "model/Records.h"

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

}  // namespace quorvane::test
