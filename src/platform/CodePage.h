#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Code-page conversions through glibc iconv.

// Decodes IBM code page 437 (the name encoding of ZIP archives that do not
// mark their names as UTF-8) into UTF-8. Plain ASCII comes back unchanged.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace quorvane
