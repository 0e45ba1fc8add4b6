#pragma once

#include <cstdint>
#include <string>

#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// SOFTWARE\Quorvane\FilterDlg: the filter dialog's last pattern and choices.
inline constexpr Setting<std::string> kFilterText{kRegFilterDlg, "Text", ""};
inline constexpr Setting<int32_t> kFilterMode{kRegFilterDlg, "Mode", 0};    // 0 remove, 1 keep the matches
inline constexpr Setting<int32_t> kFilterField{kRegFilterDlg, "Field", 0};  // 0 name, 1 description
inline constexpr Setting<int32_t> kFilterCase{kRegFilterDlg, "Case", 1};    // 1: letter case matters

}  // namespace settings

// What the filter dialog holds; the numbers are kept as stored, so a value
// no choice stands for survives a round trip.
struct FilterSettings {
  std::string text = settings::kFilterText.defaultValue;
  int32_t mode = settings::kFilterMode.defaultValue;
  int32_t field = settings::kFilterField.defaultValue;
  int32_t matchCase = settings::kFilterCase.defaultValue;

  bool operator==(const FilterSettings&) const = default;
};

// Reads the four values over `current`: a value the hive lacks keeps what
// `current` holds.
void LoadFilterSettings(FilterSettings& current);
// Writes all four at once.
void StoreFilterSettings(const FilterSettings& values);

}  // namespace quorvane
