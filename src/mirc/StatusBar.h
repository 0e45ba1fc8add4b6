#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// The coloured have/miss bar sent with a list's statistics: `width` "»"
// characters, green for the share of `have`, grey for the share of
// `skipped`, red for the rest, in the IRC tags "^k03"/"^k04"/"^k15", then
// " [^k03Complete^k]" when have = total - skipped, else " [^k04Incomplete^k]".
// The shares round to the nearest character; all counts are worked out in
// signed 8 bits, so inconsistent statistics give a shorter or longer bar,
// never a failure. A total of 0 gives no green and no grey characters.
std::string BuildStatusBar(int total, int skipped, int have, int8_t width);

}  // namespace quorvane
