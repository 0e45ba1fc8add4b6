#pragma once

#include <string>

namespace quorvane {

class SetList;

// The byte that opens a game line of a RomCenter DAT and closes each of its
// nine fields.
inline constexpr char kRomCenterSeparator = '\xAC';

// Reads a RomCenter DAT into `list` (reset first): the header from the
// [CREDITS] and [EMULATOR] sections, every set of [GAMES] into the games,
// sorted by name. 0 = the file could not be opened, 1 = read, 2 = cancelled
// (the list has been emptied).
int ReadRomCenterDat(SetList& list, const std::string& path);

}  // namespace quorvane
