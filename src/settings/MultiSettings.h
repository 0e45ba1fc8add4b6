#pragma once

#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// SOFTWARE\Quorvane\Multi: the choices of the multi-file dialog, which
// output kinds "Erstellen" writes for each file and whether "Mischen" keeps
// the current list.
inline constexpr Setting<bool> kMultiClrMameProDat{kRegMulti, "CMDat", false};
inline constexpr Setting<bool> kMultiRomCenterDat{kRegMulti, "RCDat", false};
inline constexpr Setting<bool> kMultiBatch{kRegMulti, "Bat", true};
inline constexpr Setting<bool> kMultiSimple{kRegMulti, "Txt", false};
inline constexpr Setting<bool> kMultiGet{kRegMulti, "Get", false};
inline constexpr Setting<bool> kMultiKeepData{kRegMulti, "KeepData", false};

}  // namespace settings

struct MultiSettings {
  bool makeCmDat = settings::kMultiClrMameProDat.defaultValue;
  bool makeRcDat = settings::kMultiRomCenterDat.defaultValue;
  bool makeBatch = settings::kMultiBatch.defaultValue;
  bool makeSimple = settings::kMultiSimple.defaultValue;
  bool makeGet = settings::kMultiGet.defaultValue;
  bool keepData = settings::kMultiKeepData.defaultValue;

  bool operator==(const MultiSettings&) const = default;
};

// Reads the six values over `current`: a value the hive lacks keeps what
// `current` holds.
void LoadMultiSettings(MultiSettings& current);
// Writes all six at once, the flags as 1 or 0.
void StoreMultiSettings(const MultiSettings& values);

}  // namespace quorvane
