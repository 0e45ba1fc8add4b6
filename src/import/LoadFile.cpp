/*
 * Loads a path in four steps: it detects the kind, reads with the matching reader, fills missing
 * header fields, and optionally folds duplicate sets and links them. Each step's result is
 * returned as soon as it is not done, so later steps run only on a fully read list. Header
 * defaults come from the path itself: a folder's last component or the file's title, and the
 * file's modification date as the version.
 */
#include "import/LoadFile.h"

#include <sys/stat.h>


#include "import/ClrMameProLogReader.h"
#include "import/ClrMameProReader.h"
#include "import/FileKind.h"
#include "import/GoodHaveMissReader.h"
#include "import/GoodRenameLogReader.h"
#include "import/RomCenterReader.h"
#include "model/SetList.h"
#include "platform/StringTable.h"
#include "scanner/ScanFolder.h"
#include "util/DateText.h"
#include "util/PathUtil.h"

namespace quorvane {

namespace {

int ReadByKind(SetList& list, const std::string& path, FileKind kind) {
  switch (kind) {
    case kClrMameProDat: return ReadClrMameProDat(list, path);
    case kRomCenterDat: return ReadRomCenterDat(list, path);
    case kClrMameProLog: return ReadClrMameProLog(list, path);
    case kGoodHaveMiss: return ReadGoodHaveMiss(list, path);
    case kGoodRenameLog: return ReadGoodRenameLog(list, path, list.useOldNames);
    case kFolder: return ScanFolder(list, path, true);
    // Any kind without a case here, Unknown included, ends the load before the header is touched.
    default: return kResultFailed;  // no reader for this kind (yet)
  }
}

// The last-modification date of the path in local time, "YYYY-MM-DD";
// empty when the file status cannot be read.
std::string ModificationDate(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? LocalDateText(status.st_mtime) : std::string();
}

// A folder is named after its last component, dots included ("roms.v2").
std::string FolderName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Trailing slashes are dropped first, so "/data/roms.v2/" gives "roms.v2". A bare "/" is kept
  // whole, and a path with no slash is returned unchanged.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

void FillHeaderDefaults(SetList& list, const std::string& path, FileKind kind) {
  DatHeader& header = list.header;
  if (header.name.empty()) header.name = kind == kFolder ? FolderName(path) : FileTitle(path);
  // If stat fails the version stays empty, and the description below then gets no parenthesised
  // suffix.
  if (header.version.empty()) header.version = ModificationDate(path);
  // A description equal to the name counts as missing. Name "Foo" with version "1.0" gives
  // description "Foo (1.0)".
  if (header.description.empty() || header.description == header.name) {
    header.description = header.name;
    if (!header.version.empty()) header.description += " (" + header.version + ")";
  }
  // The prefix is added after the defaults are chosen, so it is never compared against or doubled
  // inside the description.
  header.description = header.namePrefix + header.description;
  header.name = header.namePrefix + header.name;
}

}  // namespace

int LoadFile(SetList& list, const std::string& path, bool link) {
  list.ShowStatus(kStrStatusLoading);
  const FileKind kind = DetectFileKind(path);
  const int read = ReadByKind(list, path, kind);
  // A failed or cancelled read returns here, before any header defaults are written.
  if (read != kResultDone) return read;
  FillHeaderDefaults(list, path, kind);
  if (!link) return kResultDone;
  // Duplicates are folded before sets are linked, and a non-done fold result stops the load before
  // linking.
  const int folded = list.FoldDuplicates();
  if (folded != kResultDone) return folded;
  return list.LinkSets();
}

}  // namespace quorvane
