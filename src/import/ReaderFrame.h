#pragma once

#include <functional>

#include "import/TextFile.h"
#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// The frame every text reader runs in: the list is reset to the source's
// path, the bar goes to 0 and the source is opened (Failed when it cannot
// be); `body` reads; then the bar goes full and games and resources are
// sorted by name. A cancel ends here: the file is closed, the list emptied
// and Cancelled returned.
Result ReadListText(SetList& list, const ListSource& source, OperationContext& context,
                    const std::function<void(TextFile&)>& body);

}  // namespace quorvane
