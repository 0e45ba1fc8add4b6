#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/ClrMameProLogReader.h"
#include "import/MarkedLine.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"

namespace quorvane {

namespace {

class ClrMameProLogReaderTest : public ::testing::Test {
 protected:
  Result Read(const std::string& text, OperationContext& context = test::Silent()) {
    text_ = text;
    return ReadClrMameProLog(list, Source(), "", context);
  }
  ListSource Source() const { return ListSource::Bytes(text_, "mame.log"); }
  SetList list;

 private:
  std::string text_;
};

const char* const kLog =
    "missing sample: early.wav\n"
    "Pac-Man [FOLDER: pacman - PARENT: puckman]\n"
    "missing rom: pacman.6e [size: 4096] [CRC32: c1e6ab10]\n"
    "wrong crc32: pacman.6f [wrong: 00000000] [right: 0x1a6fb2d4]\n"
    "WRONG SIZE: pacman.6h [wrong: 100] [right: 4096] [CRC32: bcdd1beb] [not fixed]\n"
    "wrong size: pacman.6j [wrong: 100] [right: 4096] [CRC32: 12345678]\n"
    "missing diskimage: pacdisk.chd [CHD-MD5: 0123456789abcdef0123456789ABCDEF]\n"
    "missing sample: chomp.wav\n"
    "missing bios rom: only-in-bios-blocks.bin [size: 1] [CRC32: 1]\n"
    "Galaxian [FOLDER: galaxian - SAMPLES: galaxian]\n"
    "missing rom: \"quoted.bin\" [size: 1]\n"
    "Missing or no BIOS file(s) in: neogeo (.zip) [Neo-Geo]\n"
    "missing bios rom: sp-s2.sp1 [size: 131072] [CRC32: 9036d879]\n"
    "missing rom: only-in-game-blocks.bin [size: 1] [CRC32: 1]\n"
    "missing diskimage: only-in-game-blocks.chd [CHD-MD5: 0123456789abcdef0123456789abcdef]\n"
    "wrong crc32: bios.bin [wrong: 1] [right: 2]\n"
    "missing sample: late.wav\n"
    "\n"
    "Missing roms: 10 of 100\n"
    "Wrong CRC32s: 3\n"
    "wrong sized roms: 4 [1 fixed]\n";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TEST(ExtractField, MarkersAndEndMarkers) {
  struct Case {
    const char* line;
    const char* marker;
    std::string_view endMarker;
    bool found;
    const char* field;
  };
  const Case cases[] = {
      {"Pac-Man [FOLDER: pacman - PARENT: puckman]", " [FOLDER: ", kCutBeforeParent, true, "pacman"},
      {"Pac-Man [FOLDER: pacman - PARENT: puckman]", " - PARENT: ", kCutBeforeParent, true, "puckman"},
      {"A [folder: a - samples: s]", " [FOLDER: ", kCutBeforeParent, true, "a"},
      {"A [FOLDER: a - PARENT: p - SAMPLES: s]", " - PARENT: ", kCutBeforeParent, true, "p"},
      {"A [FOLDER: a - PARENT: p - SAMPLES: s]", " - SAMPLES: ", kCutBeforeParent, true, "s"},
      {"A [FOLDER: a", " [FOLDER: ", kCutBeforeParent, true, "a"},
      {"A [FOLDER: a]", " [FOLDER: ", kCutToBracket, true, "a"},
      {"A [FOLDER: ", " [FOLDER: ", kCutBeforeParent, true, ""},
      {"A [FOLDER: ]", " [FOLDER: ", kCutToBracket, true, ""},
      {"x]", "X]", kCutToBracket, true, ""},
      {"missing rom: a [size: 1]", "MISSING ROM: ", " [SIZE: ", true, "a"},
      {"missing rom: a", "MISSING ROM: ", " [SIZE: ", true, "a"},
      {"missing rom: ", "MISSING ROM: ", " [SIZE: ", true, ""},
      {"Missing Roms: 10 of 100", " OF ", "", true, "100"},
      {"[x] of [y]", "", "]", true, "[x"},
      {"nothing here", " [FOLDER: ", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.marker);
    size_t start = 99;
    size_t length = 99;
    ASSERT_EQ(ExtractField(c.line, c.marker, c.endMarker, start, length), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(c.line).substr(start, length), c.field);
    }
  }
}

TEST_F(ClrMameProLogReaderTest, ReadsSetsRomsSamplesAndStatistics) {
  ASSERT_EQ(Read(kLog), Result::Done);
  EXPECT_EQ(list.header.name, "mame");
  EXPECT_EQ(list.header.description, "mame");
  EXPECT_EQ(list.header.category, "FIXDATFILE");
  EXPECT_EQ(list.header.author, "");
  EXPECT_EQ(list.header.namePrefix, "");

  ASSERT_EQ(list.games.size(), 2u);
  const SetRecord& galaxian = list.games[0];
  EXPECT_EQ(galaxian.name, "galaxian");
  EXPECT_EQ(galaxian.description, "Galaxian");
  EXPECT_EQ(galaxian.sampleOfName, "galaxian");
  ASSERT_EQ(galaxian.roms.size(), 1u);
  EXPECT_EQ(galaxian.roms[0].name, "quoted.bin");
  EXPECT_EQ(galaxian.roms[0].size, 1u);
  ASSERT_EQ(galaxian.samples.size(), 1u);  // a sample after the BIOS header still goes to the game
  EXPECT_EQ(galaxian.samples[0].name, "late.wav");

  const SetRecord& pacman = list.games[1];
  EXPECT_EQ(pacman.name, "pacman");
  EXPECT_EQ(pacman.description, "Pac-Man");
  EXPECT_EQ(pacman.cloneOfName, "puckman");
  struct Expected {
    const char* name;
    uint32_t size;
    uint32_t crc;
    const char* md5;
  };
  const Expected roms[] = {
      {"pacdisk.chd", 0, 0, "0123456789abcdef0123456789ABCDEF"},
      {"pacman.6e", 4096, 0xc1e6ab10, "00000000000000000000000000000000"},
      {"pacman.6f", 0, 0x1a6fb2d4, "00000000000000000000000000000000"},
      {"pacman.6h", 4096, 0xbcdd1beb, "00000000000000000000000000000000"},
  };
  ASSERT_EQ(pacman.roms.size(), std::size(roms));  // the fixed wrong size and the BIOS ROM are not taken
  for (size_t i = 0; i < std::size(roms); ++i) {
    SCOPED_TRACE(roms[i].name);
    EXPECT_EQ(pacman.roms[i].name, roms[i].name);
    EXPECT_EQ(pacman.roms[i].size, roms[i].size);
    EXPECT_EQ(pacman.roms[i].crc, roms[i].crc);
    EXPECT_EQ(pacman.roms[i].md5, roms[i].md5);
  }
  ASSERT_EQ(pacman.samples.size(), 2u);  // the sample before any header joins the first game
  EXPECT_EQ(pacman.samples[0].name, "chomp.wav");
  EXPECT_EQ(pacman.samples[1].name, "early.wav");

  ASSERT_EQ(list.resources.size(), 1u);
  const SetRecord& bios = list.resources[0];
  EXPECT_EQ(bios.name, "neogeo ");  // the blank before "(.zip)" stays
  EXPECT_EQ(bios.description, "Neo-Geo");
  ASSERT_EQ(bios.roms.size(), 2u);
  EXPECT_EQ(bios.roms[0].name, "bios.bin");
  EXPECT_EQ(bios.roms[0].crc, 2u);
  EXPECT_EQ(bios.roms[1].name, "sp-s2.sp1");
  EXPECT_EQ(bios.roms[1].size, 131072u);
  EXPECT_EQ(bios.roms[1].crc, 0x9036d879u);

  EXPECT_EQ(ExtraInfoLine(list.statistics), "Max 100 - Have 84 - Wrong 6 - Miss 10");
  EXPECT_EQ(IrcStatisticsText(list.statistics),
            "- mame stats:\n- Max^b 100 ^b- Have^b 84 ^b- Wrong^b 6 ^b- Miss^b 10 ^b\n- [^k03" + Repeat("»", 34) +
                "^k04" + Repeat("»", 6) + "^k15^k] [^k04Incomplete^k]");
}

TEST_F(ClrMameProLogReaderTest, StatisticsFromSummaryLines) {
  struct Case {
    const char* summary;
    const char* extraInfo;
  };
  const Case cases[] = {
      {"", "Max 0 - Have 0 - Wrong 0 - Miss 0"},
      {"Missing roms: 10 of 100\nMissing roms: 5 of 50\n", "Max 50 - Have 45 - Wrong 0 - Miss 5"},
      {"Missing roms:  of 100\n", "Max 100 - Have 100 - Wrong 0 - Miss 0"},
      {"WRONG CRC32S: 2\nwrong crc32s: 3 more\n", "Max 0 - Have -5 - Wrong 5 - Miss 0"},
      {"Wrong sized roms: 4\nWrong sized roms: 3 [3 fixed]\n", "Max 0 - Have -4 - Wrong 4 - Miss 0"},
      {"  Missing roms: 10 of 100\n", "Max 0 - Have 0 - Wrong 0 - Miss 0"},  // not at the line start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    ASSERT_EQ(Read(c.summary), Result::Done);
    EXPECT_EQ(ExtraInfoLine(list.statistics), c.extraInfo);
  }
}

TEST_F(ClrMameProLogReaderTest, UserNameGivesAuthorAndPrefix) {
  struct Case {
    const char* user;
    const char* name;
  };
  const Case cases[] = {{"Chris", "Chris' missing mame"}, {"Bob", "Bob's missing mame"}, {"", "mame"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    const std::string text = "Pac-Man [FOLDER: pacman]\nmissing rom: a [size: 1] [CRC32: 1]\n";
    ReadOptions options;
    options.userName = c.user;
    SetList loaded;
    ASSERT_EQ(LoadFile(loaded, ListSource::Bytes(text, "mame.log"), true, options, test::Silent()).result,
              Result::Done);
    EXPECT_EQ(loaded.header.name, c.name);
    EXPECT_EQ(loaded.header.description.substr(0, loaded.header.description.find(" (")), c.name);
    EXPECT_EQ(loaded.header.author, c.user);
    EXPECT_EQ(loaded.header.category, "FIXDATFILE");
    EXPECT_EQ(IrcStatisticsText(loaded.statistics).substr(0, 14), "- mame stats:\n");
  }
}

TEST_F(ClrMameProLogReaderTest, BadInputIsReadWithoutHarm) {
  // A 10 MB name, size and CRC on one line each.
  const std::string letters(10 << 20, 'a');
  const std::string digits(10 << 20, '9');
  ASSERT_EQ(Read("x [FOLDER: " + letters + "]\nmissing rom: " + letters + " [size: " + digits + "] [CRC32: " + letters +
                 "\n"),
            Result::Done);
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(list.games[0].name, letters);
  ASSERT_EQ(list.games[0].roms.size(), 1u);
  EXPECT_EQ(list.games[0].roms[0].size, UINT64_MAX);  // too large: the largest value
  EXPECT_EQ(list.games[0].roms[0].crc, 0xFFFFFFFFu);

  // Markers at the very end of lines, a folder marker with nothing after it.
  ASSERT_EQ(Read("x [FOLDER: \n"
                 "missing rom: \n"
                 "missing rom: a [size: \n"
                 "wrong crc32: b [wrong: 1] [right: \n"
                 "wrong size: [not fixed]\n"
                 "missing sample: \n"
                 "Missing or no BIOS file(s) in: (.zip) [\n"
                 "missing bios rom: \n"
                 "Missing roms:\n"
                 "Wrong sized roms: [\n"
                 " [FOLDER: named]\n"),
            Result::Done);
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(list.games[0].name, "named");
  EXPECT_EQ(list.games[0].description, "");
  // ROMs of the set without a name carry over to the next set; a wrong
  // size without " [WRONG: " takes the rest of the line as its name.
  ASSERT_EQ(list.games[0].roms.size(), 3u);
  EXPECT_EQ(list.games[0].roms[0].name, "[not fixed]");
  EXPECT_EQ(list.games[0].roms[1].name, "a");
  EXPECT_EQ(list.games[0].roms[2].name, "b");
  EXPECT_TRUE(list.resources.empty());
  EXPECT_EQ(ExtraInfoLine(list.statistics), "Max 0 - Have 0 - Wrong 0 - Miss 0");
}

TEST_F(ClrMameProLogReaderTest, MissingFileAndCancel) {
  EXPECT_EQ(ReadClrMameProLog(list, ListSource::File("/nonexistent/missing.log"), "", test::Silent()), Result::Failed);

  test::RecordingContext cancelling(25);
  std::string text;
  for (int i = 0; i < 50; ++i) text += "G [FOLDER: g" + std::to_string(i) + "]\nmissing rom: r [size: 1] [CRC32: 1]\n";
  EXPECT_EQ(Read(text, cancelling), Result::Cancelled);
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.header.name, "");
  EXPECT_EQ(ExtraInfoLine(list.statistics), "");
}

}  // namespace quorvane
