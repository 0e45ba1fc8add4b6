/*
 * Tests the DAT reader from the tokenizer up. Single tokens and the unescape and quote helpers
 * come first. Whole texts are then read into a SetList and checked for header fields, sets, ROMs,
 * disks, samples, hash and status parsing, malformed blocks, cancellation and a missing file. The
 * unit tests reach the reader through DatReader or Tokens, while the hostile inputs go through
 * LoadFile, which detects the format before reading.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/ClrMameProReader.h"
#include "import/ListSource.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Reads `text` as a DAT file into a fresh list.
class DatReader {
 public:
  // The text is stored in text_ before the source is built, so the bytes given to
  // ListSource::Bytes stay alive as long as this reader, whether or not the source copies them.
  Result Read(const std::string& text, OperationContext& context = test::Silent()) {
    text_ = text;
    return ReadClrMameProDat(list, ListSource::Bytes(text_, "in.dat"), context);
  }
  SetList list;

 private:
  std::string text_;
};

// Calls NextToken until it returns false and copies each view into a string, so the result owns
// its text; splitParens decides whether ( and ) become tokens of their own.
std::vector<std::string> Tokens(const std::string& text, bool splitParens) {
  TextFile file;
  file.OpenBytes(text);
  ClrMameProTokenizer tokenizer(file);
  std::vector<std::string> tokens;
  std::string_view token;
  while (tokenizer.NextToken(token, splitParens)) tokens.emplace_back(token);
  return tokens;
}

}  // namespace

// Without splitting, a parenthesis stays glued to its word, as in "x)" and "(abc"; with splitting,
// quoted text still keeps its parentheses and spaces. The expectations also fix the edge cases: an
// unterminated quote ends at the line end, a lone quote gives one empty token, a closing quote
// ends the token even with no space after it, and blank lines, tabs and \r only separate tokens.
TEST(ClrMameProTokenizer, SplitsWordsQuotesAndParens) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("game ( name x)\n", true), (V{"game", "(", "name", "x", ")"}));
  EXPECT_EQ(Tokens("name x)\n", false), (V{"name", "x)"}));
  EXPECT_EQ(Tokens("(abc def\n", false), (V{"(abc", "def"}));
  EXPECT_EQ(Tokens("\"Foo (Bar)\" rest", true), (V{"Foo (Bar)", "rest"}));
  EXPECT_EQ(Tokens(R"("a \"b\" c\\" x)", true), (V{R"(a "b" c\)", "x"}));
  EXPECT_EQ(Tokens("\"unterminated value\nnext", true), (V{"unterminated value", "next"}));
  EXPECT_EQ(Tokens("\"", true), (V{""}));
  EXPECT_EQ(Tokens("\"a\"b c", true), (V{"a", "b", "c"}));
  EXPECT_EQ(Tokens("  \t\n\n   x  \r\n", true), (V{"x"}));
}

// Unescape maps the known backslash pairs and keeps an unknown pair such as \x, and a trailing
// lone backslash, as written. StripQuotes drops at most one quote at each end, so three quotes
// leave the middle one and a single quote leaves nothing.
TEST(ClrMameProTokenizer, UnescapeAndStripQuotes) {
  EXPECT_EQ(Unescape(R"(a\\b\'c\?d\"e\nf\tg\x\)"), "a\\b'c?d\"e\nf\tg\\x\\");
  EXPECT_EQ(Unescape(R"(\\n)"), "\\n");  // the pair is taken first
  EXPECT_EQ(StripQuotes("\"a\""), "a");
  EXPECT_EQ(StripQuotes("\""), "");
  EXPECT_EQ(StripQuotes("a\""), "a");
  EXPECT_EQ(StripQuotes("\"\"\""), "\"");
}

// Keys and block names match in any case (Game, NAME, CloneOf, CRC32), and a machine block counts
// as a game. Sets come out sorted by name, which is why aaa is index 0 although it comes last in
// the text.
TEST(ClrMameProReader, ReadsHeaderSetsRomsAndSamples) {
  DatReader reader;
  ASSERT_EQ(reader.Read(R"DAT(clrmamepro (
	name "Test"
	description "Test (v1)"
	category Arcade
	version 1.0
	author "Me"
)
Game (
	NAME pacman
	description "Pac-Man (Midway)"
	year 1980
	manufacturer "Namco"
	CloneOf puckman
	romof puckman
	sampleof puckman
	rom ( name b.bin merge b.bin size 100 CRC32 0x1A md5 0123456789ABCDEF0123456789ABCDEF )
	rom ( name a.bin size - crc - md5 abc )
	disk ( name disk1.chd md5 0123456789abcdef0123456789abcdef )
	sample s2
	sample ""
	sample s1
	rebuildto pac
)
machine ( name aaa rom ( name x size 4294967295 crc ffffffff ) )
resource ( name bios
	cloneof x
	rom ( name r merge m size -1 crc 12 )
	disk ( name d.chd )
	sample s
)
)DAT"),
            Result::Done);
  const SetList& list = reader.list;
  EXPECT_EQ(list.header.name, "Test");
  EXPECT_EQ(list.header.description, "Test (v1)");
  EXPECT_EQ(list.header.category, "Arcade");
  EXPECT_EQ(list.header.version, "1.0");
  EXPECT_EQ(list.header.author, "Me");
  ASSERT_EQ(list.games.size(), 2u);
  EXPECT_EQ(list.games[0].name, "aaa");
  const SetRecord& pacman = list.games[1];
  EXPECT_EQ(pacman.description, "Pac-Man (Midway)");
  EXPECT_EQ(pacman.year, "1980");
  EXPECT_EQ(pacman.cloneOfName, "puckman");
  EXPECT_EQ(pacman.romOfName, "puckman");
  EXPECT_EQ(pacman.sampleOfName, "puckman");
  EXPECT_EQ(pacman.rebuildTo, "pac");
  ASSERT_EQ(pacman.roms.size(), 3u);  // sorted by name
  EXPECT_EQ(pacman.roms[0].name, "a.bin");
  // A size or crc written as - reads as zero.
  EXPECT_EQ(pacman.roms[0].size, 0u);
  EXPECT_EQ(pacman.roms[0].crc, 0u);
  EXPECT_EQ(pacman.roms[0].md5, "00000000000000000000000000000000");
  EXPECT_EQ(pacman.roms[1].name, "b.bin");
  EXPECT_EQ(pacman.roms[1].mergeName, "b.bin");
  EXPECT_EQ(pacman.roms[1].size, 100u);
  EXPECT_EQ(pacman.roms[1].crc, 0x1Au);
  // The upper-case md5 of b.bin comes back in lower case.
  EXPECT_EQ(pacman.roms[1].md5, "0123456789abcdef0123456789abcdef");
  // The disk is stored among the ROMs and sorts after a.bin and b.bin by name.
  EXPECT_EQ(pacman.roms[2].name, "disk1.chd");
  // The empty sample name is dropped and the rest are sorted, so s1 comes before s2.
  ASSERT_EQ(pacman.samples.size(), 2u);
  EXPECT_EQ(pacman.samples[0].name, "s1");
  // The largest 32-bit size is kept unchanged.
  EXPECT_EQ(list.games[0].roms[0].size, 4294967295u);

  ASSERT_EQ(list.resources.size(), 1u);
  const SetRecord& bios = list.resources[0];
  EXPECT_EQ(bios.cloneOfName, "");  // not a resource key
  ASSERT_EQ(bios.roms.size(), 1u);  // the disk group is skipped
  EXPECT_EQ(bios.roms[0].mergeName, "");
  // A size of -1 wraps to the largest 32-bit value, 0xFFFFFFFF.
  EXPECT_EQ(bios.roms[0].size, 0xFFFFFFFFu);
  ASSERT_EQ(bios.samples.size(), 1u);
}

// Sizes are kept in 64 bits: 4481286144 passes through, -2147483648 wraps to 0x80000000, and a
// number too large for 64 bits saturates at UINT64_MAX. A sha1 is kept only with 40 hex digits, so
// 39 digits or a g give none, and it prints in lower case. Both flags and status set the dump
// status in any case. A later known flag replaces an earlier one, an unknown flag leaves the
// status as it was, and a nodump disk still keeps its sha1.
TEST(ClrMameProReader, Sha1StatusAndLargeSizes) {
  struct Case {
    const char* rom;
    uint64_t size;
    const char* sha1;
    DumpStatus status;
  };
  const char* const lower = "9a7eb026febe8d7240c70cea31480e9150a625f1";
  const Case cases[] = {
      {"rom ( name x size 4481286144 crc 1 sha1 9A7EB026FEBE8D7240C70CEA31480E9150A625F1 )", 4481286144u, lower,
       DumpStatus::Good},
      {"rom ( name x size -2147483648 sha1 9a7eb026febe8d7240c70cea31480e9150a625f )", 0x80000000u, "",
       DumpStatus::Good},
      {"rom ( name x size 99999999999999999999999 SHA1 0000000000000000000000000000000000000000 )", UINT64_MAX, "",
       DumpStatus::Good},
      {"rom ( name x sha1 9a7eb026febe8d7240c70cea31480e9150a625g1 flags nodump )", 0, "", DumpStatus::NoDump},
      {"rom ( name x flags BadDump )", 0, "", DumpStatus::BadDump},
      {"rom ( name x status verified )", 0, "", DumpStatus::Verified},
      {"rom ( name x flags baddump flags good )", 0, "", DumpStatus::Good},
      {"rom ( name x flags baddump flags weird )", 0, "", DumpStatus::BadDump},
      {"disk ( name x sha1 9a7eb026febe8d7240c70cea31480e9150a625f1 flags nodump )", 0, lower, DumpStatus::NoDump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rom);
    DatReader reader;
    // Each case is wrapped in a one-set game block, so roms.at(0) is the ROM or disk under test.
    ASSERT_EQ(reader.Read(std::string("game ( name g ") + c.rom + " )\n"), Result::Done);
    ASSERT_EQ(reader.list.games.size(), 1u);
    const RomRecord& rom = reader.list.games[0].roms.at(0);
    EXPECT_EQ(rom.size, c.size);
    // A missing sha1 compares as the empty string, so the table can write "" for it.
    EXPECT_EQ(rom.HasSha1() ? rom.sha1.Hex() : "", c.sha1);
    EXPECT_EQ(rom.status, c.status);
    EXPECT_EQ(rom.IsDisk(), std::string(c.rom).starts_with("disk"));
  }
}

// Every case must still read as Done; only the names of the games kept are compared, in list
// order.
TEST(ClrMameProReader, MalformedBlocks) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> games;
  };
  // In the skip case the unknown group ( a ( b ) is skipped up to its first ). The later name h
  // then replaces g, leaving one game h. A game left without a name is dropped with its ROMs,
  // while two games of the same name both stay.
  const Case cases[] = {
      {"name runs into the paren", "game ( name x)\n rom ( name r )\n)\ngame ( name y )", {"x)", "y"}},
      {"nameless game drops its roms", "game ( rom ( name r ) )\ngame ( name y rom ( name q ) )", {"y"}},
      {"file ends inside a block", "game ( name cut\n rom ( name r", {"cut"}},
      {"duplicates are both kept", "game ( name a rom ( name r ) )\ngame ( name a rom ( name r ) )", {"a", "a"}},
      {"stray tokens and groups", ") foo ( bar ) game ( name g ( x y ) unknown rom ( name r ) )", {"g"}},
      {"skip groups do not nest", "game ( name g ( a ( b ) name h )", {"h"}},
      {"emulator block", "emulator ( name e version 0.1 )\n", {}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DatReader reader;
    EXPECT_EQ(reader.Read(c.text), Result::Done);
    std::vector<std::string> names;
    for (const SetRecord& set : reader.list.games) names.push_back(set.name);
    EXPECT_EQ(names, c.games);
  }
}

// The emulator block replaces the whole header, so the name and author set by the earlier block
// are blank again; a quoted version keeps its parentheses.
TEST(ClrMameProReader, LastHeaderBlockDecides) {
  DatReader reader;
  reader.Read("clrmamepro ( name n author a )\nemulator ( name e version \"0.1 (b)\" )\n");
  EXPECT_EQ(reader.list.header.name, "");
  EXPECT_EQ(reader.list.header.author, "");
  EXPECT_EQ(reader.list.header.version, "0.1 (b)");
}

// A missing file fails but still records filePath.
TEST(ClrMameProReader, MissingFileAndCancel) {
  SetList list;
  EXPECT_EQ(ReadClrMameProDat(list, ListSource::File("/nonexistent/x.dat"), test::Silent()), Result::Failed);
  EXPECT_EQ(list.filePath, "/nonexistent/x.dat");

  // Fifty sets give enough progress checks for the context built with 20 to ask for cancel. A
  // cancelled read must leave no sets, no header name and no path behind.
  DatReader reader;
  test::RecordingContext cancelling(20);
  std::string text = "clrmamepro ( name n )\n";
  for (int i = 0; i < 50; ++i) text += "game ( name g" + std::to_string(i) + " rom ( name r size 1 crc 1 ) )\n";
  EXPECT_EQ(reader.Read(text, cancelling), Result::Cancelled);
  EXPECT_TRUE(reader.list.games.empty());
  EXPECT_EQ(reader.list.header.name, "");
  EXPECT_EQ(reader.list.filePath, "");
}

}  // namespace quorvane

namespace quorvane {

// Hostile inputs must load without crash or hang, whatever they hold.
TEST(ClrMameProReader, SurvivesHostileInput) {
  // One set with 100,000 ROM lines, each with its own name and crc.
  std::string hugeSet = "game ( name big\n";
  for (int i = 0; i < 100000; ++i)
    hugeSet += "rom ( name r" + std::to_string(i) + " size 1 crc " + std::to_string(i) + " )\n";
  hugeSet += ")\n";
  struct Case {
    const char* what;
    std::string text;
    size_t sets;
  };
  // The NUL case is built with an explicit length of 21 so the NUL and junk stay in the string.
  // The text after the NUL is ignored, so junk ) does not close the block. The value 50 << 20
  // makes a line of 52,428,800 bytes.
  const Case cases[] = {
      {"NUL ends a line's text", std::string("game ( name a\0junk )\n", 21) + "rom ( name r size 1 )\n)\n", 1},
      {"missing parens", "game ( name a rom ( name r size 1", 1},
      {"unterminated quote", "game ( name \"a b\nrom ( name \"r size 1 ) )", 1},
      {"50 MB line without end", "game ( name x rom ( name r size 1 ) description " + std::string(50 << 20, 'd'), 1},
      {"numbers beyond 32 bits", "game ( name x rom ( name r size 99999999999999 crc 123456789abcdef ) )", 1},
      {"100,000 ROMs in one set", hugeSet, 1},
  };
  // Declared outside the loop, so after it the text still holds the last case, the huge set, which
  // is loaded once more below.
  std::string text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A header block comes first in every case, so detection sees a DAT before the hostile part.
    text = "clrmamepro ( name n )\n" + c.text;
    SetList list;
    EXPECT_EQ(LoadFile(list, ListSource::Bytes(text, "in.dat"), true, ReadOptions{}, test::Silent()).result,
              Result::Done);
    EXPECT_EQ(list.SetCount(), c.sets);
  }
  SetList big;
  LoadFile(big, ListSource::Bytes(text, "in.dat"), true, ReadOptions{}, test::Silent());
  // ROM names sort as strings, so r0 comes first.
  EXPECT_EQ(big.RomCount(), 100000u);
  EXPECT_EQ(big.games[0].roms[0].name, "r0");
}

}  // namespace quorvane
