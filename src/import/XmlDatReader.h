#pragma once

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a Logiqx XML DAT (root "datafile") or the output of MAME's
// -listxml (root "mame") into `list` (reset first): header, games and
// resources (sets marked isbios="yes"), sorted by name. -listxml machines
// without ROMs, disks and samples are left out. Failed when the source cannot
// be opened, is not well-formed XML or has another root (the list is then
// empty); Cancelled when the user cancelled (the list has been emptied).
Result ReadXmlDat(SetList& list, const ListSource& source, OperationContext& context);

}  // namespace quorvane
