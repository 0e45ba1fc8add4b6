#include "mirc/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvane {

namespace {

// The bar character; sent to the IRC client as UTF-8.
constexpr const char* kBarCharacter = "\xC2\xBB";

// share / total * width + 0.5, truncated, as a signed 8-bit count (wrapping
// like the rest of the bar arithmetic). Statistics come from parsed text, so
// the quotient may be infinite or huge: such values are held inside the
// range of int before they are narrowed, never converted undefined.
int8_t BarShare(int share, int total, int8_t width) {
  if (total == 0) return 0;
  const double value = std::trunc(static_cast<double>(share) / total * width + 0.5);
  if (!std::isfinite(value)) return 0;
  const double limited = std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int8_t>(static_cast<int32_t>(limited));
}

void AppendRepeated(std::string& out, int count) {
  for (int i = 0; i < count; ++i) out += kBarCharacter;
}

}  // namespace

std::string BuildStatusBar(int total, int skipped, int have, int8_t width) {
  const int8_t green = BarShare(have, total, width);
  const int8_t grey = BarShare(skipped, total, width);
  const auto red = static_cast<int8_t>(width - grey - green);
  std::string bar = "[^k03";
  AppendRepeated(bar, green);
  bar += "^k04";
  AppendRepeated(bar, red);
  bar += "^k15";
  AppendRepeated(bar, grey);
  bar += "^k]";
  // Unsigned, so extreme counts from a damaged file wrap instead of overflowing.
  const bool complete = static_cast<unsigned>(have) == static_cast<unsigned>(total) - static_cast<unsigned>(skipped);
  bar += complete ? " [^k03Complete^k]" : " [^k04Incomplete^k]";
  return bar;
}

}  // namespace quorvane
