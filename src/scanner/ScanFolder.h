#pragma once

#include <string>

#include "scanner/ScanOptions.h"

namespace quorvane {

class SetList;

// Builds a list from a folder: every entry directly inside it becomes a set
// (a sub-folder with all files below it, a ZIP archive with its members, a
// loose file), every file inside a set a ROM, every WAV file a sample. Sets,
// ROMs and samples come out sorted by name. The options are read from the
// registry; `pathsOffByDefault` decides "Subfolders" when it is not stored.
//
// Result: 1 done, 2 cancelled (the list is emptied), 0 when a file or
// folder could not be read for the scan; the list is then emptied and
// `fileError` names it. Damaged archives do not end the scan: they are
// reported once, with message 140, through the list's messenger.
int ScanFolder(SetList& list, const std::string& folder, bool pathsOffByDefault);
int ScanFolder(SetList& list, const std::string& folder, const ScanOptions& options);

// `count` plus the number of files and folders in the folder and, below
// it, in all its sub-folders. Symbolic links are counted but not followed.
int CountEntries(const std::string& folder, int count);

}  // namespace quorvane
