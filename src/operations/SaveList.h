#pragma once

#include <string>

#include "export/OutputFormats.h"
#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// Writes `list` to `path` in the format of `kind`: Done, Failed (also for a
// kind without writer; an existing file is kept), or Cancelled (the partial
// file is gone).
Result SaveList(const SetList& list, const std::string& path, OutputKind kind, OperationContext& context);

}  // namespace quorvane
