#pragma once

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// Merges `other` into `receiving`: a set that `receiving` lacks is added
// whole, a set both have (same name without regard to letter case) gains the
// ROMs and samples it lacks and otherwise keeps its own fields. Not quiet,
// it tells how many sets and ROMs were added (112) and, when anything was,
// folds duplicates and links the result. Done, Cancelled (the receiving list
// is then half merged and meant to be dropped), or what folding or linking
// gave. The links of `other` are never carried over.
Result Merge(SetList& receiving, const SetList& other, bool quiet, OperationContext& context);
// The same for an `other` list that is dropped afterwards: the sets it adds
// are moved over instead of copied, and `other` is left without them.
Result Merge(SetList& receiving, SetList&& other, bool quiet, OperationContext& context);

}  // namespace quorvane
