#pragma once

#include <string>

namespace quorvane {

// What a path holds, as detection reports it; the numbers are stable.
enum FileKind : int {
  kUnknown = 0,
  kClrMameProDat = 1,
  kRomCenterDat = 2,
  kClrMameProLog = 3,
  kGoodHaveMiss = 4,
  kFolder = 9,
  kExecutable = 10,
  kGoodRenameLog = 11,
  kCrcList = 12,
};

// Looks at the path and the first non-empty line of the file: content
// decides, the extension only for CRC lists and executables.
FileKind DetectFileKind(const std::string& path);

}  // namespace quorvane
