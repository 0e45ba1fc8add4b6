#pragma once

#include <string>

#include "import/ListSource.h"
#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// Loads `source` into the fresh `list` with the reader its kind needs, fills
// the header fields the formats often lack, and with `link` folds duplicates
// and links clones. Failed (also for a kind without reader; the file error
// names what a scan could not read), Done, Cancelled, or Empty when no set
// is left after folding.
ReadResult LoadFile(SetList& list, const ListSource& source, bool link, const ReadOptions& options,
                    OperationContext& context);
ReadResult LoadFile(SetList& list, const std::string& path, bool link, const ReadOptions& options,
                    OperationContext& context);

// What a list needs after its arrays changed: duplicates folded, then clones
// and merges linked. Done, Cancelled, or Empty when no set is left.
Result FoldAndLink(SetList& list, OperationContext& context);

// The read options the settings give: the user's name and the scan options
// (paths below a set are dropped unless "Subfolders" says otherwise), with
// `useOldNames` for a rename log.
ReadOptions ReadOptionsFromSettings(bool useOldNames = true);

}  // namespace quorvane
