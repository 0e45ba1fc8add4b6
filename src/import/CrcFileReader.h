#pragma once

#include <string>
#include <string_view>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a MESS CRC file or a GoodTools database text into `list` (reset
// first). Each line "crc = name | year | manufacturer" becomes a set of that
// name with one ROM of that CRC and no size; year and manufacturer, when
// given, go into the name before its first "(" or "[". `systemName` names
// the GoodTools program the text came from and decides the ROM names'
// extension (GoodExtension); without one the names stay without extension
// and are flagged `extensionCut`. `userName` is the author. Comment lines
// ("#"), section lines ("["), lines without "=" or name and the GoodTools
// error lines are skipped. Failed = the file could not be opened, Done,
// Cancelled (the list has been emptied).
Result ReadCrcFile(SetList& list, const ListSource& source, std::string_view systemName, const std::string& userName,
                   OperationContext& context);

}  // namespace quorvane
