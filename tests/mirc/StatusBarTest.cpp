#include <gtest/gtest.h>

#include "mirc/StatusBar.h"

namespace quorvane {

namespace {

std::string Bar(int green, int red, int grey, bool complete) {
  std::string bar = "[^k03";
  for (int i = 0; i < green; ++i) bar += "»";
  bar += "^k04";
  for (int i = 0; i < red; ++i) bar += "»";
  bar += "^k15";
  for (int i = 0; i < grey; ++i) bar += "»";
  bar += "^k]";
  return bar + (complete ? " [^k03Complete^k]" : " [^k04Incomplete^k]");
}

}  // namespace

TEST(StatusBar, SharesRoundToWholeCharacters) {
  struct Case {
    int total;
    int skipped;
    int have;
    int8_t width;
    int green;
    int red;
    int grey;
    bool complete;
  };
  const Case cases[] = {
      {10, 0, 7, 40, 28, 12, 0, false},
      {10, 0, 10, 40, 40, 0, 0, true},
      {10, 2, 8, 40, 32, 0, 8, true},
      {3, 0, 1, 40, 13, 27, 0, false},  // 13.33 rounds down
      {3, 0, 2, 40, 27, 13, 0, false},  // 26.67 rounds up
      {80, 1, 0, 40, 0, 39, 1, false},  // 0.5 rounds up for the grey part, the red part pays
      {0, 0, 0, 40, 0, 40, 0, true},    // no statistics: nothing divided by nothing
      {0, 0, -5, 40, 0, 40, 0, false},
      {100, 0, -100, 40, -39, 79, 0, false},     // negative have: no green, a longer red part
      {10, 0, 40, 40, -96, -120, 0, false},      // 160 green wrap to -96 in 8 bits, 136 red to -120: no bar
      {1, 0, 2000000000, 40, -1, 41, 0, false},  // a huge share is held at INT32_MAX, then wraps to -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.skipped) + "/" + std::to_string(c.have));
    EXPECT_EQ(BuildStatusBar(c.total, c.skipped, c.have, c.width), Bar(c.green, c.red, c.grey, c.complete));
  }
}

}  // namespace quorvane
