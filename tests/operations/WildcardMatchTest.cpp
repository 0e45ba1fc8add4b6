/*
 * Tests WildcardMatch, where "*" matches any run of characters and "?" exactly one, against tables
 * of pattern, text and expected result. One table runs with letter case and one without, which
 * folds only ASCII letters. A last test puts a time bound on very long patterns and texts to show
 * the matching is not quadratic.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "operations/WildcardMatch.h"

namespace quorvane {

namespace {

struct Case {
  const char* pattern;
  const char* text;
  bool match;
};

// Every case in one call uses the same caseSensitive flag; the trace shows "pattern ~ text" for
// any failure.
void ExpectCases(std::initializer_list<Case> cases, bool caseSensitive) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(WildcardMatch(c.pattern, c.text, caseSensitive), c.match);
  }
}

}  // namespace

TEST(WildcardMatch, PlacesSegmentsLeftmostAndTheLastAtTheEnd) {
  ExpectCases(
      {
          // Leftmost placement alone would miss these: the last piece ends the text.
          {"*a", "ba", true},
          {"*a", "aXa", true},
          {"*a", "aXb", false},
          {"*.zip", "foo.zip.zip", true},
          {"*.zip", "foo.zip.7z", false},
          {"a*b*c", "abcbc", true},
          {"a*a", "a", false},
          {"a*a", "aa", true},
          {"ab*ba", "aba", false},
          {"*ab*ab", "abab", true},
          {"*ab*ab", "ab", false},
          // Without a star the pattern covers the whole text.
          {"abc", "abc", true},
          {"abc", "abcd", false},
          {"abc", "xabc", false},
          {"a?c", "abc", true},
          {"?", "", false},
          {"??", "a", false},
          // "*?" becomes "?*", runs of stars one star.
          {"a*?", "ab", true},
          {"a*?", "abc", true},
          {"a*?", "a", false},
          {"*?", "", false},
          {"*?*?*", "x", false},
          {"*?*?*", "xy", true},
          {"a**b", "a-b", true},
          {"*", "", true},
          {"*", "anything", true},
          {"", "", true},
          {"", "a", false},
          // Brackets and parentheses are plain characters.
          {"*[b*]*", "Tetris (U) [b1]", true},
          {"*[b*]*", "Tetris (U) [!]", false},
          {"*(U)*", "Tetris (U) [!]", true},
          {"*(U)*", "Tetris (UK)", false},
          {"*[!]*", "Tetris (U) [!]", true},
          {"*ZZZ_*", "ZZZ_UNK_Test", true},
          {"*(M*)*", "Game (M5)", true},
          // "?" inside a piece that is searched for.
          {"*a?c*", "xxabxabc", true},
          {"*a?c*", "xxabxabd", false},
          {"*?b?*", "b", false},
          {"*?b?*", "abc", true},
      },
      true);
}

TEST(WildcardMatch, LetterCaseFoldsAsciiOnly) {
  // These cases run with letter case, so a different case means no match.
  ExpectCases({{"*[T*]*", "Game [t+1]", false}, {"*[T*]*", "Game [T+1]", true}, {"ABC", "abc", false}}, true);
  // These cases run without letter case.
  ExpectCases(
      {
          {"*[T*]*", "Game [t+1]", true},
          {"ABC", "abc", true},
          {"*(u)*", "Game (U)", true},
          // Bytes outside ASCII compare by value: "Ä" and "ä" stay different.
          {"*\xc3\x84*", "\xc3\xa4", false},
          {"*\xc3\x84*", "X\xc3\x84Y", true},
          // "[" and "{" are no case pair.
          {"[", "{", false},
      },
      false);
}

TEST(WildcardMatch, LongRunsOfStarsAndQuestionMarksStayFast) {
  // All 20000 characters are "a", so only the length and a trailing "b" can make a pattern fail.
  const std::string text(20000, 'a');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WildcardMatch(std::string(10000, '*'), text, true));
  EXPECT_TRUE(WildcardMatch(std::string(10000, '?') + "*", text, true));
  // Without a star the pattern has to cover the whole text, and 10000 "?" cannot cover 20000
  // characters.
  EXPECT_FALSE(WildcardMatch(std::string(10000, '?'), text, true));
  std::string alternating;
  for (int i = 0; i < 10000; ++i) alternating += "*?";
  EXPECT_TRUE(WildcardMatch(alternating, text, false));
  EXPECT_FALSE(WildcardMatch(alternating + "b", text, true));
  // The text has no "b", so each placement of the "a" run fails, and this must be detected without
  // trying every start.
  EXPECT_FALSE(WildcardMatch("*" + std::string(10000, 'a') + "b*", text, true));
  EXPECT_FALSE(WildcardMatch("*" + std::string(5000, '?') + "b*", text, true));
  // 5000 "?" and a final "a" fit, because the last piece is placed at the end of the text.
  EXPECT_TRUE(WildcardMatch("*" + std::string(5000, '?') + "a", text, true));
  // Quadratic work would take seconds here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

}  // namespace quorvane
