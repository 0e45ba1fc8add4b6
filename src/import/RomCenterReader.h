#pragma once

#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// The byte that opens a game line of a RomCenter DAT and closes each of its
// nine fields.
inline constexpr char kRomCenterSeparator = '\xAC';

// Reads a RomCenter DAT into `list` (reset first): the header from the
// [CREDITS] and [EMULATOR] sections, every set of [GAMES] into the games,
// sorted by name. Failed = the file could not be opened, Done = read,
// Cancelled (the list has been emptied).
Result ReadRomCenterDat(SetList& list, const ListSource& source, OperationContext& context);

}  // namespace quorvane
