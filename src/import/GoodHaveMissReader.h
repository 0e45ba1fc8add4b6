#pragma once

#include <string>

namespace quorvane {

class SetList;

// Reads a GoodTools have or miss list into `list` (reset first): the summary
// of line 1 gives the header and the statistics, line 2 is skipped, and every
// further non-empty line becomes a set with one ROM of the same name, without
// size or CRC. 0 = the file could not be opened, 1 = read, 2 = cancelled (the
// list has been emptied).
int ReadGoodHaveMiss(SetList& list, const std::string& path);

}  // namespace quorvane
