/*
 * Tests conversion of UTF-8 text to code page 850 and the UTF-8 checks: ASCII passes through,
 * characters outside the page each become one '?', and input that is not UTF-8 is read as
 * Windows-1252.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace quorvane {

TEST(CodePage, Utf8ToCp850) {
  struct Case {
    const char* what;
    std::string text;
    std::string cp850;
  };
  const Case cases[] = {
      {"ASCII stays", "Pac-Man (set 1) %&\"", "Pac-Man (set 1) %&\""},
      {"letters of the code page", "Pokémon Ä ß ñ", "Pok\x82mon \x8E \xE1 \xA4"},
      {"one ? per missing character", "5€ 中文 🎮", "5? ?? ?"},
      {"not UTF-8: Windows-1252", "Pok\xE9mon \x80", "Pok\x82mon ?"},
      {"cut UTF-8 sequence", "abc\xC3", "abc\xC7"},  // Windows-1252 "Ã"
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToCp850(c.text), c.cp850);
  }
}

TEST(CodePage, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8("plain ä € 🎮"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut off
  // Read from a lead byte, the sequence has length 3; from a continuation byte the length is 0.
  EXPECT_EQ(Utf8SequenceLength("\xE2\x82\xAC", 0), 3u);
  EXPECT_EQ(Utf8SequenceLength("\xE2\x82\xAC", 1), 0u);
}

}  // namespace quorvane
