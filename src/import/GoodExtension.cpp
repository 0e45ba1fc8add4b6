#include "import/GoodExtension.h"

#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The extension a GoodN64 ROM gets next.
thread_local bool nextN64IsRom = true;

// A system whose ROMs get the second extension when the name holds the
// marker, else the first; systems without a marker give the first always.
struct SystemExtension {
  const char* system;
  const char* extension;
  const char* marker = nullptr;
  const char* markedExtension = nullptr;
};

constexpr SystemExtension kSystems[] = {
    {"Good2600", ".a26"}, {"Good5200", ".a52"},
    {"Good7800", ".a78"}, {"GoodCoCo", ".ccc"},
    {"GoodCol", ".col"},  {"GoodCPC", ".dsk"},
    {"GoodGBA", ".gba"},  {"GoodGen", ".bin"},
    {"GoodGG", ".gg"},    {"GoodINTV", ".int"},
    {"GoodJag", ".jag"},  {"GoodLynx", ".lnx"},
    {"GoodMO5", ".k7"},   {"GoodMSX1", ".mx1"},
    {"GoodMSX2", ".mx2"}, {"GoodMTX", ".mtx"},
    {"GoodNES", ".nes"},  {"GoodNGPx", ".ngc", "[M]", ".ngp"},
    {"GoodOric", ".tap"}, {"GoodPCE", ".pce"},
    {"GoodPSID", ".sid"}, {"GoodSAMC", ".dsk"},
    {"GoodSNES", ".fig"}, {"GoodSPC", ".spc"},
    {"GoodSV", ".sv"},    {"GoodVBoy", ".vb"},
    {"GoodVECT", ".vec"}, {"GoodWSx", ".wsc", "[M]", ".ws"},
};

// GoodSMS tells the Sega machines apart by a marker in the name, in this order.
struct MarkedExtension {
  const char* marker;
  const char* extension;
};
constexpr MarkedExtension kSmsMarkers[] = {
    {"(SG-1000)", ".sg"}, {"(SC-3000)", ".sc"}, {"(SF-7000)", ".sf7"}, {"(MV)", ".mv"}};

}  // namespace

std::string GoodExtension(std::string_view systemName, std::string_view romName) {
  if (systemName.empty()) {
    nextN64IsRom = true;
    return std::string();
  }
  if (EqualsNoCase(systemName, "GoodN64")) {
    const bool rom = nextN64IsRom;
    nextN64IsRom = !nextN64IsRom;
    return rom ? ".rom" : ".v64";
  }
  if (EqualsNoCase(systemName, "GoodGBx")) {
    if (Contains(romName, "[C]")) return ".gbc";
    return Contains(romName, "[S]") ? ".sgb" : ".gb";
  }
  if (EqualsNoCase(systemName, "GoodSMS")) {
    for (const MarkedExtension& marked : kSmsMarkers) {
      if (Contains(romName, marked.marker)) return marked.extension;
    }
    return ".sms";
  }
  for (const SystemExtension& entry : kSystems) {
    if (!EqualsNoCase(systemName, entry.system)) continue;
    if (entry.marker != nullptr && Contains(romName, entry.marker)) return entry.markedExtension;
    return entry.extension;
  }
  return std::string();
}

}  // namespace quorvane
