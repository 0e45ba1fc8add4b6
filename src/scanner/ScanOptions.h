#pragma once

#include <cstdint>

namespace quorvane {

// What steers a folder scan. The scan options dialog stores it under
// SOFTWARE\Quorvane\Scan (settings/ScanSettings.h); the caller of the scan
// reads it from there and hands it over.
struct ScanOptions {
  // ROM and sample names lose the path below their set ("Subfolders" 0).
  bool stripPaths = true;
  // A loose file in the scanned folder names its set with its extension.
  bool dontCutExt = false;
  // Every ROM gets an MD5 (a CHD disk image the one its header holds).
  bool createMd5 = false;
  uint32_t gameCase = 0;  // letter case of set names (see ConvertCase)
  uint32_t romCase = 0;   // letter case of ROM and sample names

  bool operator==(const ScanOptions&) const = default;
};

}  // namespace quorvane
