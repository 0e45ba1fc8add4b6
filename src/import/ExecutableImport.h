#pragma once

#include <string>
#include <string_view>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ReadOptions;

// A program the list can be built from, found by a part of its path.
struct ProgramRow {
  const char* pathPart;  // searched for in the upper-cased path, folders included
  const char* name;      // the list's name and first description
  const char* category;
  const char* bannerMarker;       // where the version starts in the banner (letter case counts)
  const char* descriptionPrefix;  // put before the version in the final description
  bool emulator;                  // prints a ClrMamePro DAT with "-listinfo"; else a GoodTools program
};

// The first row whose part the upper-cased `path` holds, or null. The whole
// path counts, so a GoodNES kept below a "mame" folder is taken for MAME.
const ProgramRow* FindProgram(std::string_view path);

// The version of an emulator banner line such as
// "M.A.M.E. v0.78 (Nov  1 2003)": the text after `marker` up to the "(",
// then the date in parentheses as "(YYYY-MM-DD)"; "0.78 (2003-11-01)". A
// one-digit day gets a leading "0", a two-digit year "20" in front; a month
// not in the table stays as written (upper-cased). Without a date in
// parentheses the version is the text after the marker alone. False when
// the line lacks the marker.
bool BannerVersion(std::string_view line, std::string_view marker, std::string& version);

// Builds the list from the program at `path` (ProgramRow): an emulator is run
// with "-listinfo" and its output read as a ClrMamePro DAT (an emulator that
// answers with no sets, as today's MAME does, is run with "-listxml", with
// five times the time, and its output read as whatever list format it is); a GoodTools program is run
// with `options.goodToolsOption` and its database read as a CRC file. Name,
// description, category and version come from the program row and the
// program's banner. Failed when the path names no known program, the
// program cannot be run or fails, or no GoodTools option is set (message
// 143); Done; Cancelled.
Result ImportExecutable(SetList& list, const std::string& path, const ReadOptions& options, OperationContext& context);

}  // namespace quorvane
