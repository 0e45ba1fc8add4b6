#pragma once

#include <string>

namespace quorvane {

class SetList;

// Loads `path` into the fresh `list` with the reader its kind needs, fills
// the header fields the formats often lack, and with `link` folds duplicates
// and links clones. Result: 0 failed or unknown kind, 1 done, 2 cancelled,
// 3 the list is empty after folding.
int LoadFile(SetList& list, const std::string& path, bool link);

}  // namespace quorvane
