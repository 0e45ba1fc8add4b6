#pragma once

#include <cstdint>

#include "scanner/ScanOptions.h"
#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// SOFTWARE\Quorvane\Scan: the options of a folder scan (see ScanOptions).
inline constexpr Setting<bool> kScanSubfolders{kRegScan, "Subfolders", true};  // keep paths below a set
inline constexpr Setting<bool> kScanDontCutExt{kRegScan, "DontCutExt", false};
inline constexpr Setting<bool> kScanCreateMd5{kRegScan, "CreateMD5", false};
inline constexpr Setting<uint32_t> kScanGameCase{kRegScan, "GameCase", 0};
inline constexpr Setting<uint32_t> kScanRomCase{kRegScan, "RomCase", 0};

}  // namespace settings

// The five values; a lacking one keeps its default, except that a lacking
// "Subfolders" is off when `pathsOffByDefault`. The letter cases come as
// stored, even when no case has that number.
ScanOptions LoadScanSettings(bool pathsOffByDefault);
// The same from a snapshot the caller reads other values from as well.
ScanOptions ScanSettingsFrom(const SettingsReader& stored, bool pathsOffByDefault);
// Writes all five at once: the flags as 1 or 0, the letter cases as they are.
void StoreScanSettings(const ScanOptions& options);

}  // namespace quorvane
