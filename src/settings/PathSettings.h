#pragma once

#include <string>

#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// SOFTWARE\Quorvane\Paths: the folder each file chooser last ended in, so
// the next one starts there. Store one with StoreSetting(kSavePath, folder).
inline constexpr Setting<std::string> kLoadPath{kRegPaths, "LoadPath", ""};
inline constexpr Setting<std::string> kSavePath{kRegPaths, "SavePath", ""};
inline constexpr Setting<std::string> kScanPath{kRegPaths, "ScanPath", ""};
inline constexpr Setting<std::string> kMergePath{kRegPaths, "MergePath", ""};
inline constexpr Setting<std::string> kRemovePath{kRegPaths, "RemovePath", ""};

}  // namespace settings

// "" for a folder never chosen.
struct PathSettings {
  std::string loadPath;
  std::string savePath;
  std::string scanPath;
  std::string mergePath;
  std::string removePath;

  bool operator==(const PathSettings&) const = default;
};

PathSettings LoadPathSettings();

}  // namespace quorvane
