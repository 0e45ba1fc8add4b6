#pragma once

#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a GoodTools have or miss list into `list` (reset first): the summary
// of line 1 gives the header and the statistics, line 2 is skipped, and every
// further non-empty line becomes a set with one ROM of the same name, without
// size or CRC. `userName` is the author and the owner in the name prefix.
// Failed = the file could not be opened, Done = read, Cancelled (the list has
// been emptied).
Result ReadGoodHaveMiss(SetList& list, const ListSource& source, const std::string& userName,
                        OperationContext& context);

}  // namespace quorvane
