/*
 * Tests FollowAuthorChange, which rewrites a possessive of the old author's name into one of the
 * new name and returns whether the text changed. The form follows the new name's last letter: an
 * apostrophe alone after s or S, and "'s" after anything else. Only an exact, case-sensitive match
 * followed by a blank is rewritten.
 */
#include <gtest/gtest.h>

#include "util/AuthorName.h"

namespace quorvane {

TEST(FollowAuthorChange, FitsThePossessiveToTheNewAuthor) {
  struct Case {
    const char* text;
    const char* oldAuthor;
    const char* newAuthor;
    const char* expected;
  };
  const Case cases[] = {
      {"Peter's Arcade", "Peter", "Klaus", "Klaus' Arcade"},
      {"Klaus' Arcade", "Klaus", "Peter", "Peter's Arcade"},
      {"Marcus' Collection", "Marcus", "Tom", "Tom's Collection"},
      {"Chris's Stuff", "Chris", "CHRIS", "CHRIS' Stuff"},  // a capital S counts too
      {"Tom's Arcade", "Tom", "Tim", "Tim's Arcade"},
      {"My Collection", "Marcus", "Tom", "My Collection"},     // no possessive of the old author
      {"peter's Arcade", "Peter", "Klaus", "peter's Arcade"},  // case-sensitive
      {"Peter's", "Peter", "Klaus", "Peter's"},                // needs the blank after it
      {"Peterson's Arcade", "Peter", "Klaus", "Peterson's Arcade"},
      {"Peter's Arcade", "Peter", "", "'s Arcade"},  // emptied while retyping
      {"'s Arcade", "", "T", "T's Arcade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + ": " + c.oldAuthor + " -> " + c.newAuthor);
    std::string text = c.text;
    // The return value must be true exactly when the text differs from what it was.
    EXPECT_EQ(FollowAuthorChange(text, c.oldAuthor, c.newAuthor), std::string(c.expected) != c.text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(FollowAuthorChange, FollowsANameTypedLetterByLetter) {
  std::string text = "Peter's Arcade";
  std::string author = "Peter";
  // The empty step leaves "'s Arcade", and the next one puts a name back in front of it, so typing
  // letter by letter ends in the same text as one direct change.
  for (const char* typed : {"", "K", "Kl", "Kla", "Klau", "Klaus"}) {
    FollowAuthorChange(text, author, typed);
    author = typed;
  }
  EXPECT_EQ(text, "Klaus' Arcade");
}

}  // namespace quorvane
