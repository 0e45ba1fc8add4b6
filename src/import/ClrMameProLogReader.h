#pragma once

#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a ClrMamePro scan log into `list` (reset first): every set the log
// names with its missing, wrong-CRC and wrong-size ROMs, its missing disk
// images and samples, sorted by name; the summary lines give the list's
// statistics. The header is named after the file, with `userName` as author
// and "<user>'s missing " as name prefix. Failed = the file could not be
// opened, Done = read, Cancelled (the list has been emptied).
Result ReadClrMameProLog(SetList& list, const ListSource& source, const std::string& userName,
                         OperationContext& context);

}  // namespace quorvane
