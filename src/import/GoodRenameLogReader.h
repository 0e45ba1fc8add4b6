#pragma once

#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a GoodTools rename log into `list` (reset first): one set per line of
// either form (N: "new"  O: "old" or New: "new"  Old: "old"), named by the
// old names when `useOldNames` is true, else by the new names, each with one
// ROM of that name flagged as having lost its extension; `userName` is the
// author and the owner in the name prefix. Failed = the file could not be
// opened, Done = read, Cancelled (the list has been emptied).
Result ReadGoodRenameLog(SetList& list, const ListSource& source, const std::string& userName, bool useOldNames,
                         OperationContext& context);

}  // namespace quorvane
