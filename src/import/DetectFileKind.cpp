/*
 * Classifies a path by what it holds. A directory is recognised by stat before any read; otherwise
 * the file's first non-empty line is trimmed, upper-cased and tested against each format's
 * signature in a fixed order, first match winning. The extension decides only for CRC lists and
 * executables. The helpers above expect that upper-cased line.
 */
#include <sys/stat.h>

#include "import/FileKind.h"
#include "import/TextFile.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Example: "YOU HAVE 5 OF 10 KNOWN ROMS (50%)" fails the first ending test but holds " ROMS (" and
// ends with ")", so it is taken.
bool IsGoodHaveMiss(const std::string& line) {
  if (!StartsWith(line, "YOU HAVE ") && !StartsWith(line, "YOU ARE MISSING ")) return false;
  if (!Contains(line, " OF ") || !Contains(line, " KNOWN ")) return false;
  if (EndsWith(line, ") ROMS") || EndsWith(line, ") SETS") || EndsWith(line, ") IMAGES") ||
      EndsWith(line, " EXCLUDED)")) {
    return true;
  }
  return (Contains(line, " ROMS (") || Contains(line, " SETS (") || Contains(line, " IMAGES (")) &&
         EndsWith(line, ")");
}

bool IsGoodRenameLog(const std::string& line) {
  if (!EndsWith(line, "\"")) return false;
  return (StartsWith(line, "N: \"") && Contains(line, "\"  O: \"")) ||
         (StartsWith(line, "NEW: \"") && Contains(line, "\"  OLD: \""));
}

// A "[FOLDER: " part anywhere in the line is enough; the listed prefixes must start it.
bool IsClrMameProLog(const std::string& line) {
  static const char* const kStarts[] = {"WRONG MERGED SET: ",
                                        "WRONG NAME: ",
                                        "MISSING OR NO BIOS FILE(S) IN: ",
                                        "MISSING OR WRONG NAMED BIOS SET: ",
                                        "UNNEEDED FOLDER: ",
                                        "UNNEEDED FILE: "};
  if (Contains(line, " [FOLDER: ")) return true;
  for (const char* start : kStarts) {
    if (StartsWith(line, start)) return true;
  }
  return line == "NO PROBLEMS WITH CURRENTLY SET OPTIONS";
}

}  // namespace

FileKind DetectFileKind(const std::string& path) {
  struct stat status {};
  // A folder is reported before any attempt to open it as text.
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return kFolder;

  TextFile file;
  if (!file.Open(path)) return kUnknown;
  std::string_view line;
  std::string first;
  // Reading stops at the first non-blank line; an empty or all-blank file leaves `first` empty,
  // which no content test matches, so only the extension can decide.
  while (file.ReadLine(line)) {
    const std::string_view trimmed = Trim(line);
    if (!trimmed.empty()) {
      first = ToUpperAscii(trimmed);
      break;
    }
  }
  file.Close();

  const std::string extension = ToUpperAscii(FileExtension(path));
  if (IsGoodHaveMiss(first)) return kGoodHaveMiss;
  if (extension == "CRC" || (StartsWith(first, "#") && Contains(first, "CRC")) ||
      StartsWith(first, "NODB SPECIFIED") || StartsWith(first, "UNABLE TO OPEN GOOD")) {
    return kCrcList;
  }
  if (IsGoodRenameLog(first)) return kGoodRenameLog;
  if (StartsWith(first, "CLRMAMEPRO") || StartsWith(first, "GAME") || StartsWith(first, "RESOURCE")) {
    return kClrMameProDat;
  }
  // RomCenter section headers must make up the whole line.
  if (first == "[CREDITS]" || first == "[DAT]" || first == "[EMULATOR]" || first == "[GAMES]") return kRomCenterDat;
  if (IsClrMameProLog(first)) return kClrMameProLog;
  if (extension == "EXE") return kExecutable;
  return kUnknown;
}

}  // namespace quorvane
