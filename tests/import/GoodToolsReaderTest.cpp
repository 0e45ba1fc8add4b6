/*
 * Tests the readers for two plain-text list formats. One is a have/miss list whose first line
 * carries counts, a name and a version. The other is a rename log of new and old name pairs. Each
 * test fills the fixture's SetList through ReadGoodHaveMiss or ReadGoodRenameLog, or through
 * LoadFile, which adds the user-name prefix and the author, then checks the header, the statistics
 * and the sorted sets. Input comes from in-memory sources built by Text, and a read replaces what
 * an earlier read left in the list.
 */
#include <gtest/gtest.h>

#include <deque>

#include "TestSupport.h"
#include "import/GoodHaveMissReader.h"
#include "import/GoodRenameLogReader.h"
#include "import/ListSource.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"

namespace quorvane {

namespace {

class GoodToolsReaderTest : public ::testing::Test {
 protected:
  // The text as a source named `name`; it lives as long as the test.
  ListSource Text(const std::string& text, const std::string& name = "list.txt") {
    // std::deque keeps each stored string at the same address when more are appended, while a
    // vector could move earlier strings as it grows; so a string handed to an earlier source is
    // not moved by a later call.
    return ListSource::Bytes(texts_.emplace_back(text), name);
  }
  // Names come back in list order, so comparing them with a fixed vector also checks the reader's
  // sort, which the expectations below show to be case-insensitive.
  std::vector<std::string> SetNames() const {
    std::vector<std::string> names;
    for (const SetRecord& set : list.games) names.push_back(set.name);
    return names;
  }
  SetList list;

 private:
  std::deque<std::string> texts_;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(GoodToolsReaderTest, HaveMissSummaryLine) {
  struct Case {
    const char* line1;
    const char* name;
    const char* version;
    const char* description;
    const char* extraInfo;
  };
  // The missing form derives the other counts: 30 missing of 100 known with 5 excluded gives Max
  // 100 + 5 = 105, Collected 100 and Have 100 - 30 = 70. The name runs up to " (", so without
  // parentheses the whole tail, "ROMS" included, becomes the name and no version or description is
  // set. Counts that are absent read as 0, and a line lacking "known" sets nothing.
  const Case cases[] = {
      {"You have 60 of 100 known Sega Genesis (3.14) roms", "Sega Genesis", "3.14", "Sega Genesis v3.14",
       "Max 100 - Have 60 - Miss 40"},
      {"You are missing 30 of 100 known NES (V1) roms (5 excluded)", "NES", "V1", "NES vV1",
       "Max 105 - Excluded 5 - Collected 100 - Have 70 - Miss 30"},
      {"YOU HAVE 2 OF 3 KNOWN Game Boy ROMS", "Game Boy ROMS", "", "", "Max 3 - Have 2 - Miss 1"},
      {"you have  of  known x (", "x", "", "", "Max 0 - Have 0 - Miss 0"},
      {"You have 60 of 100 roms", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    // The two line ends leave line two empty and give no line three, so no set is read; the list
    // is shared by all cases, and each read replaces the header and statistics left by the case
    // before.
    ASSERT_EQ(ReadGoodHaveMiss(list, Text(std::string(c.line1) + "\n\n"), "", test::Silent()), Result::Done);
    EXPECT_EQ(list.header.name, c.name);
    EXPECT_EQ(list.header.version, c.version);
    EXPECT_EQ(list.header.description, c.description);
    EXPECT_EQ(ExtraInfoLine(list.statistics), c.extraInfo);
    EXPECT_TRUE(list.games.empty());
  }
}

TEST_F(GoodToolsReaderTest, HaveMissStatisticsForIrc) {
  ASSERT_EQ(ReadGoodHaveMiss(list, Text("You have 60 of 100 known NES (3.14) roms\n"), "", test::Silent()),
            Result::Done);
  // The bar is 40 marks wide: Have takes 60 * 40 / 100 = 24 marks after the first code and Miss
  // the other 16 after the second, and the label reads incomplete because Miss is not 0.
  std::string bar = "[^k03";
  for (int i = 0; i < 24; ++i) bar += "»";
  bar += "^k04";
  for (int i = 0; i < 16; ++i) bar += "»";
  bar += "^k15^k] [^k04Incomplete^k]";
  EXPECT_EQ(IrcStatisticsText(list.statistics),
            "- NES (3.14) stats:\n- Max^b 100 ^b- Have^b 60 ^b- Miss^b 40 ^b\n- " + bar);

  ASSERT_EQ(
      ReadGoodHaveMiss(list, Text("You are missing 0 of 8 known NES (3.14) roms (2 excluded)\n"), "", test::Silent()),
      Result::Done);
  // With 2 excluded, Max is 8 + 2 = 10, so Have fills 8 * 40 / 10 = 32 marks and Miss fills none.
  // The excluded 2 fill 2 * 40 / 10 = 8 marks after the third code, and Miss 0 gives the complete
  // label.
  bar = "[^k03";
  for (int i = 0; i < 32; ++i) bar += "»";
  bar += "^k04^k15";
  for (int i = 0; i < 8; ++i) bar += "»";
  bar += "^k] [^k03Complete^k]";
  EXPECT_EQ(
      IrcStatisticsText(list.statistics),
      "- NES (3.14) stats:\n- Max^b 10 ^b- Excluded^b 2 ^b- Collected^b 8 ^b- Have^b 8 ^b- Miss^b 0 ^b\n- " + bar);
}

TEST_F(GoodToolsReaderTest, HaveMissNamesFromLineThree) {
  // Line one gives the header and line two is skipped whatever it holds. From line three on, each
  // non-empty line becomes a set: blanks inside are kept, surrounding quotes are removed, a line
  // of only quotes gives nothing, and a last line without a line end still counts.
  ASSERT_EQ(ReadGoodHaveMiss(list,
                             Text("You have 3 of 9 known NES (1) roms\r\n"
                                  "Line two names no ROM\r\n"
                                  "Zelda (U).nes\r\n"
                                  "\r\n"
                                  " spaced \r\n"
                                  "\"quoted\"\r\n"
                                  "\"\"\r\n"
                                  "Alpha"),
                             "", test::Silent()),
            Result::Done);
  // The order ignores case: the leading blank sorts first, and "quoted" comes before "Zelda
  // (U).nes" although a byte compare would put the uppercase Z first.
  EXPECT_EQ(SetNames(), (Names{" spaced ", "Alpha", "quoted", "Zelda (U).nes"}));
  // Each name becomes a set holding one ROM of the same name, with size and CRC 0 and extensionCut
  // left false.
  const SetRecord& set = list.games[3];
  EXPECT_EQ(set.description, "Zelda (U).nes");
  ASSERT_EQ(set.roms.size(), 1u);
  EXPECT_EQ(set.roms[0].name, "Zelda (U).nes");
  EXPECT_EQ(set.roms[0].size, 0u);
  EXPECT_EQ(set.roms[0].crc, 0u);
  EXPECT_FALSE(set.roms[0].extensionCut);

  // Lines 1 and 2 missing, or only line 1 there.
  EXPECT_EQ(ReadGoodHaveMiss(list, Text(""), "", test::Silent()), Result::Done);
  EXPECT_TRUE(list.games.empty());
  // Without parentheses the name runs to the line end, so "roms" stays in it.
  EXPECT_EQ(ReadGoodHaveMiss(list, Text("You have 1 of 2 known X roms"), "", test::Silent()), Result::Done);
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.header.name, "X roms");
}

TEST_F(GoodToolsReaderTest, UserNamePrefixes) {
  struct Case {
    const char* user;
    const char* line1;
    const char* name;
  };
  // LoadFile puts the user name in front of the list name. It adds "'s", or only an apostrophe
  // when the name ends in s in either case, then "available" or "missing" from the line's verb. It
  // also sets the author and builds the description as name, " v" and version.
  const Case cases[] = {
      {"Bob", "You have 1 of 2 known NES (1) roms", "Bob's available NES"},
      {"Bob", "You are missing 1 of 2 known NES (1) roms", "Bob's missing NES"},
      {"Chris", "You have 1 of 2 known NES (1) roms", "Chris' available NES"},
      {"CHRIS", "You are missing 1 of 2 known NES (1) roms", "CHRIS' missing NES"},
      {"", "You have 1 of 2 known NES (1) roms", "NES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + ": " + c.line1);
    ReadOptions options;
    options.userName = c.user;
    SetList loaded;
    ASSERT_EQ(LoadFile(loaded, Text(std::string(c.line1) + "\n\nname\n"), true, options, test::Silent()).result,
              Result::Done);
    EXPECT_EQ(loaded.header.name, c.name);
    EXPECT_EQ(loaded.header.description, std::string(c.name) + " v1");
    EXPECT_EQ(loaded.header.author, c.user);
  }
}

TEST_F(GoodToolsReaderTest, RenameLogOldOrNewNames) {
  // Only the exact keys "N:"/"O:" and "New:"/"Old:", separated by two spaces, count; lowercase
  // keys, a single space and lines without the form are passed over. The last line is cut inside
  // the old name, so it gives "cut" as a new name but no old name, and an empty new name likewise
  // gives nothing.
  const ListSource source = Text(
      "N: \"Zelda (U) [!]\"  O: \"zelda\"\n"
      "New: \"Mario (E)\"  Old: \"mario1\"\n"
      "N: \"\"  O: \"nonew\"\n"
      "new: \"lower\"  old: \"case\"\n"
      "n: \"lower\"  o: \"short\"\n"
      "N: \"one blank\" O: \"x\"\n"
      "no form at all\n"
      "N: \"cut\"  O: \"",
      "renames.log");
  ASSERT_EQ(ReadGoodRenameLog(list, source, "", true, test::Silent()), Result::Done);
  EXPECT_EQ(SetNames(), (Names{"mario1", "nonew", "zelda"}));
  // The header name is the file name without its extension, the version names which side was used,
  // and the description joins them as "name (version)".
  EXPECT_EQ(list.header.name, "renames");
  EXPECT_EQ(list.header.version, "old names");
  EXPECT_EQ(list.header.description, "renames (old names)");
  for (const SetRecord& set : list.games) {
    EXPECT_EQ(set.description, set.name);
    ASSERT_EQ(set.roms.size(), 1u);
    EXPECT_EQ(set.roms[0].name, set.name);
    EXPECT_TRUE(set.roms[0].extensionCut);
  }

  // Reading the same source again with false switches to the new names and replaces the earlier
  // sets.
  ASSERT_EQ(ReadGoodRenameLog(list, source, "", false, test::Silent()), Result::Done);
  EXPECT_EQ(SetNames(), (Names{"cut", "Mario (E)", "Zelda (U) [!]"}));
  EXPECT_EQ(list.header.description, "renames (new names)");
}

TEST_F(GoodToolsReaderTest, RenameLogThroughLoadFile) {
  struct Case {
    const char* user;
    bool useOldNames;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {"Chris", true, "Chris' renames", "Chris' renames (old names)"},
      {"Bob", false, "Bob's renames", "Bob's renames (new names)"},
      {"", true, "renames", "renames (old names)"},
  };
  // One source is read once per case; LoadFile adds the user-name prefix as for have/miss lists,
  // and useOldNames picks which side of each pair names the set.
  const ListSource source = Text("N: \"new\"  O: \"old\"\n", "renames.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    ReadOptions options;
    options.userName = c.user;
    options.useOldNames = c.useOldNames;
    SetList loaded;
    ASSERT_EQ(LoadFile(loaded, source, true, options, test::Silent()).result, Result::Done);
    EXPECT_EQ(loaded.header.name, c.name);
    EXPECT_EQ(loaded.header.description, c.description);
    ASSERT_EQ(loaded.games.size(), 1u);
    EXPECT_EQ(loaded.games[0].name, c.useOldNames ? "old" : "new");
  }
}

TEST_F(GoodToolsReaderTest, MissingFilesAndCancel) {
  const ListSource missing = ListSource::File("/nonexistent/missing.txt");
  EXPECT_EQ(ReadGoodHaveMiss(list, missing, "", test::Silent()), Result::Failed);
  EXPECT_EQ(ReadGoodRenameLog(list, missing, "", true, test::Silent()), Result::Failed);

  std::string names = "You have 1 of 2 known X (1) roms\n\n";
  std::string renames;
  // Fifty lines per input give each read enough steps for the recording context to cancel it part
  // way.
  for (int i = 0; i < 50; ++i) {
    names += "n" + std::to_string(i) + "\n";
    renames += "N: \"a" + std::to_string(i) + "\"  O: \"b\"\n";
  }
  test::RecordingContext haveMissCancel(20);
  EXPECT_EQ(ReadGoodHaveMiss(list, Text(names), "", haveMissCancel), Result::Cancelled);
  // A cancelled read leaves neither sets nor a header name behind.
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.header.name, "");
  test::RecordingContext renameCancel(20);
  EXPECT_EQ(ReadGoodRenameLog(list, Text(renames), "", false, renameCancel), Result::Cancelled);
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.header.name, "");
}

}  // namespace quorvane
