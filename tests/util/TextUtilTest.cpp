/*
 * Tests the name order, which folds only ASCII letters and breaks ties on the exact bytes, and the
 * size and number parsers. Both parsers allow a sign and trailing text and saturate on overflow; a
 * negative number is read as its 32-bit two's complement.
 */
#include <gtest/gtest.h>

#include "util/TextUtil.h"

namespace quorvane {

TEST(TextUtil, NameOrderFoldsAsciiLettersOnly) {
  EXPECT_EQ(CompareNoCase("PacMan", "pacman"), 0);
  EXPECT_LT(CompareNoCase("_a", "a"), 0);        // "_" sorts before the letters
  EXPECT_LT(CompareNoCase("abc", "abcd"), 0);    // a prefix sorts first
  EXPECT_LT(CompareNoCase("z", "\xC3\xA4"), 0);  // UTF-8 bytes by value
  EXPECT_NE(CompareNoCase("\xC3\x84", "\xC3\xA4"), 0);
  // Ties of the folded order are broken by the exact bytes.
  EXPECT_TRUE(NameLess("A", "a"));
  EXPECT_FALSE(NameLess("a", "A"));
  EXPECT_TRUE(NameLess("a", "B"));
}

TEST(TextUtil, ParseSizeReads64BitsAndOldNegativeSizes) {
  struct Case {
    const char* text;
    uint64_t value;
  };
  // Values past 64 bits saturate at UINT64_MAX, and a bare sign or no digits gives 0. Negatives
  // wrap to 32 bits: -1 gives 0xFFFFFFFF, and anything below the 32-bit range also gives
  // 0xFFFFFFFF.
  const Case cases[] = {
      {"100", 100},
      {"4481286144", 4481286144u},
      {"+4481286144x", 4481286144u},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", UINT64_MAX},
      {"99999999999999999999999", UINT64_MAX},
      {"-", 0},
      {"abc", 0},
      {"-2147483648", 0x80000000u},  // what older writers printed for 2 GiB
      {"-1", 0xFFFFFFFFu},
      {"-99999999999", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSize(c.text), c.value);
  }
  std::string out;
  // AppendUnsigned prints the full 64-bit maximum, the value the largest parse returns.
  AppendUnsigned(out, UINT64_MAX);
  EXPECT_EQ(out, "18446744073709551615");
}

TEST(TextUtil, ParseUnsignedFollowsTheListNumberRules) {
  struct Case {
    const char* text;
    int base;
    uint32_t value;
  };
  // Leading blanks and a plus sign are skipped. In base 16 an optional 0x or 0X prefix is accepted
  // and reading stops at the first non-hex character; in either base a result past 32 bits
  // saturates at 0xFFFFFFFF.
  const Case cases[] = {
      {"100", 10, 100},
      {"  +42x", 10, 42},
      {"-", 10, 0},
      {"abc", 10, 0},
      {"-1", 10, 0xFFFFFFFFu},
      {"-2147483648", 10, 0x80000000u},
      {"4294967295", 10, 0xFFFFFFFFu},
      {"99999999999999", 10, 0xFFFFFFFFu},
      {"1A", 16, 0x1Au},
      {"0x1a", 16, 0x1Au},
      {"0X00000abc", 16, 0xABCu},
      {"0x", 16, 0},
      {"123456789", 16, 0xFFFFFFFFu},
      {"-", 16, 0},
      {"DeadBeefZ", 16, 0xDEADBEEFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUnsigned(c.text, c.base), c.value);
  }
}

}  // namespace quorvane
