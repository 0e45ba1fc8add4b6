#pragma once

#include <string>

namespace quorvane {

class SetList;

// Reads a GoodTools rename log into `list` (reset first): one set per line of
// either form (N: "new"  O: "old" or New: "new"  Old: "old"), named by the
// old names when `useOldNames` is true, else by the new names, each with one
// ROM of that name flagged as having lost its extension. 0 = the file could
// not be opened, 1 = read, 2 = cancelled (the list has been emptied).
int ReadGoodRenameLog(SetList& list, const std::string& path, bool useOldNames);

}  // namespace quorvane
