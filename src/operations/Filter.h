#pragma once

#include <string_view>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// Which field of a set the pattern is matched against (the numbers are
// those the filter settings store).
enum class FilterField { Name = 0, Description = 1 };

// Removes the sets of `list` whose `field` matches `pattern` (WildcardMatch),
// or with `remove` false every set that does not match. Tells how many sets
// went (and that the list is empty, which then also loses its file name and
// header) and links the list again when any did. Done, Cancelled, or the
// result of the linking. On a cancel the list is left half done: work on a
// copy.
Result Filter(SetList& list, std::string_view pattern, FilterField field, bool remove, bool caseSensitive,
              OperationContext& context);

}  // namespace quorvane
