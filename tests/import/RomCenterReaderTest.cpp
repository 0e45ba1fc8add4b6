/*
 * Tests the reader for a sectioned text DAT. Its header keys come from a credits and an emulator
 * section, and its games come as separator-delimited lines after a games section. Read stores the
 * text in the fixture, so Source can rebuild the same in-memory input later and a test can pass it
 * to LoadFile to compare the raw sets with the folded ones. The tests cover which keys land in
 * which header field and how the nine fields of a game line become sets and ROMs. They also cover
 * how broken lines are read, a real DAT from shared test data, and failure and cancel.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/RomCenterReader.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"

namespace quorvane {

namespace {

// A game line: each field opened by the separator, one closing it.
std::string GameLine(std::initializer_list<const char*> fields) {
  // Nine fields give ten separators. The order used below is parent name, parent description, set
  // name, set description, ROM name, CRC, size, ROM-of name and merge name.
  std::string line;
  for (const char* field : fields) line += kRomCenterSeparator + std::string(field);
  return line + kRomCenterSeparator + "\n";
}

class RomCenterReaderTest : public ::testing::Test {
 protected:
  Result Read(const std::string& text, OperationContext& context = test::Silent()) {
    // The text is kept in a member so Source can hand out the same bytes again after Read returns.
    text_ = text;
    return ReadRomCenterDat(list, Source(), context);
  }
  ListSource Source() const { return ListSource::Bytes(text_, "in.dat"); }
  SetList list;

 private:
  std::string text_;
};

}  // namespace

TEST_F(RomCenterReaderTest, ReadsHeaderKeysBySectionAndPrefix) {
  // Keys before any section are ignored. Section and key names are trimmed and compared without
  // case, and values lose surrounding blanks and quotes; a line wholly in quotes is unquoted
  // before the key is split. Credits keys set author, version and the comment field, and a later
  // credits key overrides an earlier one. The version and author in [DAT] and the author in
  // [EMULATOR] are not used, while refname and version there give name and description.
  ASSERT_EQ(Read("author=before any section\n"
                 "  [credits]  \n"
                 "Authors = \"Me, myself\" \n"
                 "VERSION=1.0\n"
                 "Comment=no equals sign follows\n"
                 "comment\n"
                 "\"version=quoted line\"\n"
                 "[DAT]\n"
                 "version=2.00\n"
                 "author=ignored in [DAT]\n"
                 "[EMULATOR]\n"
                 "refname=MAME\n"
                 "version=MAME v0.78\n"
                 "author=not an emulator key\n"
                 "[GAMES]\n"),
            Result::Done);
  const DatHeader& header = list.header;
  EXPECT_EQ(header.author, "Me, myself");
  EXPECT_EQ(header.version, "quoted line");
  EXPECT_EQ(header.category, "");  // a key line without "=" sets an empty value
  EXPECT_EQ(header.name, "MAME");
  EXPECT_EQ(header.description, "MAME v0.78");
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.filePath, "in.dat");
}

TEST_F(RomCenterReaderTest, ReadsGameLinesIntoSets) {
  // The pm lines name pm as their own parent and ROM-of, so those fields stay empty, while the pma
  // line gives a clone of pm with a merge name. CRCs are hex with or without 0x, and a size reads
  // only its leading digits, so "12ab" gives 12. A line with an empty ROM name keeps its set
  // without ROMs, and one with an empty set name adds nothing.
  ASSERT_EQ(Read("[GAMES]\n" + GameLine({"pm", "Pac", "pm", "Pac", "b.bin", "DEADBEEF", "4096", "pm", ""}) +
                 GameLine({"pm", "Pac", "pm", "Pac", "a.bin", "0x1a", "12ab", "", ""}) +
                 GameLine({"pm", "Pac", "pma", "Pac 2", "a.bin", "1a", "12", "pm", "a.bin"}) +
                 GameLine({"x", "", "x", "", "", "", "", "x", ""}) +
                 GameLine({"", "", "", "", "orphan.bin", "1", "1", "", ""})),
            Result::Done);
  ASSERT_EQ(list.games.size(), 3u);  // sorted by name; the nameless line adds nothing
  const SetRecord& parent = list.games[0];
  EXPECT_EQ(parent.name, "pm");
  EXPECT_EQ(parent.description, "Pac");
  EXPECT_EQ(parent.cloneOfName, "");  // parent field equals the set's own name
  EXPECT_EQ(parent.romOfName, "");
  ASSERT_EQ(parent.roms.size(), 2u);  // sorted by name
  EXPECT_EQ(parent.roms[0].name, "a.bin");
  EXPECT_EQ(parent.roms[0].crc, 0x1Au);
  EXPECT_EQ(parent.roms[0].size, 12u);  // digits up to the letter
  EXPECT_EQ(parent.roms[1].crc, 0xDEADBEEFu);
  EXPECT_EQ(parent.roms[1].size, 4096u);
  EXPECT_EQ(parent.roms[1].md5, "00000000000000000000000000000000");

  const SetRecord& clone = list.games[1];
  EXPECT_EQ(clone.name, "pma");
  EXPECT_EQ(clone.description, "Pac 2");
  EXPECT_EQ(clone.cloneOfName, "pm");
  EXPECT_EQ(clone.romOfName, "pm");
  ASSERT_EQ(clone.roms.size(), 1u);
  EXPECT_EQ(clone.roms[0].mergeName, "a.bin");

  EXPECT_EQ(list.games[2].name, "x");  // kept without ROMs
  EXPECT_TRUE(list.games[2].roms.empty());
  EXPECT_TRUE(list.resources.empty());
}

TEST_F(RomCenterReaderTest, AnyOtherLineEndsTheSet) {
  // An empty line, or a line without separators, ends the current set; the
  // same name afterwards starts a second set, folded later by LoadFile.
  ASSERT_EQ(Read("[GAMES]\n" + GameLine({"g", "", "g", "", "1", "1", "1", "", ""}) + "\n" +
                 GameLine({"g", "", "g", "", "2", "2", "2", "", ""}) + "key=value\n" +
                 GameLine({"g", "", "g", "", "3", "3", "3", "", ""}) + "[games]\n" +
                 GameLine({"g", "", "g", "", "4", "4", "4", "", ""})),
            Result::Done);
  ASSERT_EQ(list.games.size(), 4u);
  for (const SetRecord& set : list.games) EXPECT_EQ(set.roms.size(), 1u);

  ASSERT_EQ(LoadFile(list, Source(), true, ReadOptions{}, test::Silent()).result, Result::Done);
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(list.games[0].roms.size(), 4u);
}

TEST_F(RomCenterReaderTest, MalformedGameLines) {
  struct Case {
    const char* what;
    std::string line;
    size_t sets;
    const char* setName;
    const char* romName;
    uint32_t crc;
    uint32_t size;
  };
  const std::string sep(1, kRomCenterSeparator);
  // A field counts only when a separator closes it: an unclosed size reads 0 while the closed CRC
  // before it still reads, and an unclosed CRC reads 0. Fields past the ninth are ignored, and a
  // line of separators alone names no set. Text before the first separator makes the line no game
  // line, but leading blanks and tabs are trimmed first. Values that are not numbers read 0.
  const Case cases[] = {
      {"no separator", "just text\n", 0, "", "", 0, 0},
      {"separators only", std::string(200, kRomCenterSeparator) + "\n", 0, "", "", 0, 0},
      {"200 fields",
       sep + "p" + sep + "d" + sep + "s" + sep + "e" + sep + "r" + sep + "ff" + sep + "9" + sep + sep + sep +
           std::string(191, kRomCenterSeparator) + "\n",
       1, "s", "r", 0xFF, 9},
      {"closing separator missing", sep + "p" + sep + "d" + sep + "s" + sep + "e" + sep + "r" + sep + "ff" + sep + "9",
       1, "s", "r", 0xFF, 0},
      {"cut after the ROM name", sep + sep + sep + "s" + sep + sep + "r" + sep + "ff", 1, "s", "r", 0, 0},
      {"not at the line start",
       "x" + sep + "s" + sep + "s" + sep + "s" + sep + "s" + sep + "r" + sep + "1" + sep + "1" + sep + sep + sep + "\n",
       0, "", "", 0, 0},
      {"leading blanks are trimmed", "  \t" + GameLine({"s", "", "s", "", "r", "nothex", "-", "", ""}), 1, "s", "r", 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Read("[GAMES]\n" + c.line), Result::Done);
    ASSERT_EQ(list.games.size(), c.sets);
    if (c.sets == 0) continue;
    EXPECT_EQ(list.games[0].name, c.setName);
    ASSERT_EQ(list.games[0].roms.size(), 1u);
    EXPECT_EQ(list.games[0].roms[0].name, c.romName);
    EXPECT_EQ(list.games[0].roms[0].crc, c.crc);
    EXPECT_EQ(list.games[0].roms[0].size, c.size);
  }
}

TEST_F(RomCenterReaderTest, RealDatReadsEveryGameLine) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const std::string path = test::SharedFile("romcenter/MAME v0.78.dat");
  ASSERT_EQ(ReadRomCenterDat(list, ListSource::File(path), test::Silent()), Result::Done);
  EXPECT_EQ(list.header.author, "Logiqx, http://www.logiqx.com/");
  EXPECT_EQ(list.header.name, "MAME");
  EXPECT_EQ(list.header.description, "MAME v0.78");
  EXPECT_EQ(list.RomCount(), 70765u);  // every line with the nine fields
  // The clone's parent and ROM-of names come straight from the first and eighth fields of its
  // lines.
  const SetRecord* clone = list.FindGame("puckmana");
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->cloneOfName, "puckman");
  EXPECT_EQ(clone->romOfName, "puckman");
  EXPECT_EQ(clone->description, "PuckMan (Japan set 2)");

  SetList linked;
  ASSERT_EQ(LoadFile(linked, path, true, ReadOptions{}, test::Silent()).result, Result::Done);
  EXPECT_EQ(linked.games.size(), 4722u);  // distinct set names of the file
}

TEST_F(RomCenterReaderTest, MissingFileAndCancel) {
  EXPECT_EQ(ReadRomCenterDat(list, ListSource::File("/nonexistent/missing.dat"), test::Silent()), Result::Failed);

  test::RecordingContext cancelling(30);
  std::string text = "[CREDITS]\nauthor=a\n[GAMES]\n";
  for (int i = 0; i < 50; ++i) {
    const std::string name = "g" + std::to_string(i);
    text += GameLine({name.c_str(), "", name.c_str(), "", "r", "1", "1", "", ""});
  }
  EXPECT_EQ(Read(text, cancelling), Result::Cancelled);
  // Cancelling also clears the author from the credits section and the file path taken from the
  // source.
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.header.author, "");
  EXPECT_EQ(list.filePath, "");
}

}  // namespace quorvane
