#pragma once

#include <cstdint>

namespace quorvane {

// The values under SOFTWARE\Quorvane\Scan (all DWORDs) that steer a folder
// scan. The scan options dialog writes them; the scan reads them back at its
// start, so the two share nothing else.
inline constexpr const char* kScanSubfolders = "Subfolders";
inline constexpr const char* kScanDontCutExt = "DontCutExt";
inline constexpr const char* kScanCreateMd5 = "CreateMD5";
inline constexpr const char* kScanGameCase = "GameCase";
inline constexpr const char* kScanRomCase = "RomCase";

struct ScanOptions {
  // ROM and sample names lose the path below their set ("Subfolders" 0).
  bool stripPaths = true;
  // A loose file in the scanned folder names its set with its extension.
  bool dontCutExt = false;
  // Every ROM gets an MD5 (a CHD disk image the one its header holds).
  bool createMd5 = false;
  uint32_t gameCase = 0;  // letter case of set names (see ConvertCase)
  uint32_t romCase = 0;   // letter case of ROM and sample names
};

// Reads the five values; a missing one keeps its default: "Subfolders" is on
// unless `pathsOffByDefault`, the others are 0.
ScanOptions ReadScanOptions(bool pathsOffByDefault);

}  // namespace quorvane
