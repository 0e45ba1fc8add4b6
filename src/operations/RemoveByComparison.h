#pragma once

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// Removes from `receiving` every ROM and sample that `other` also holds, in
// whatever set, and then every set left with neither. A ROM goes when a ROM
// of `other` with the same MD5, the same CRC-32 or the same name (lower
// case, without extension) matches it loosely; a sample goes when `other`
// has one of the same name. Tells how many sets and ROMs were removed (109)
// and, when nothing is left, that the list is empty (111). Done (also for
// an emptied list), Cancelled (the receiving list is then half done and
// meant to be dropped), or what linking gave.
Result RemoveByComparison(SetList& receiving, const SetList& other, OperationContext& context);

}  // namespace quorvane
