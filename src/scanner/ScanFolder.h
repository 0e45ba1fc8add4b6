#pragma once

#include <string>

#include "model/Result.h"
#include "scanner/ScanOptions.h"

namespace quorvane {

class OperationContext;
class SetList;

// Builds a list from a folder: every entry directly inside it becomes a set
// (a sub-folder with all files below it, a ZIP archive with its members, a
// loose file), every file inside a set a ROM, every WAV file a sample. Sets,
// ROMs and samples come out sorted by name; `userName` becomes the author.
//
// Result: Done, Cancelled (the list is emptied), or Failed when a file or
// folder could not be read for the scan; the list is then emptied and the
// result's file error names it. Damaged archives do not end the scan: they
// are told once, with message 140, through the context.
ReadResult ScanFolder(SetList& list, const std::string& folder, const ScanOptions& options, const std::string& userName,
                      OperationContext& context);

// `count` plus the number of files and folders in the folder and, below
// it, in all its sub-folders. Symbolic links are counted but not followed.
int CountEntries(const std::string& folder, int count);

}  // namespace quorvane
