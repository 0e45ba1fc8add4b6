#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The file extension GoodTools program `systemName` (compared ignoring case,
// "GoodNES" gives ".nes") gives the ROM `romName`; some systems decide by
// the name ("[C]" makes a GoodGBx ROM ".gbc"). Empty for an unknown system.
//
// GoodN64 names its ROMs ".rom" and ".v64" in turn: the first N64 ROM after
// a reset gets ".rom", the next ".v64", and so on. An empty system name
// gives an empty extension and resets that alternation. The alternation is
// kept per thread, so two lists read at once never take turns from each
// other.
std::string GoodExtension(std::string_view systemName, std::string_view romName);

}  // namespace quorvane
