/*
 * Tests the reader of plain CRC lists, whose data lines are a hexadecimal crc, an = sign and a
 * name with optional | fields, and GoodExtension, which picks a file extension from a system name
 * and markers in the ROM name. GoodExtension keeps a turn between calls for one system, so tests
 * reset it before relying on it. Read results are flattened by Roms into RomView rows. Roms also
 * checks that each set has one ROM with no size or md5 and a description equal to its name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "TestSupport.h"
#include "import/CrcFileReader.h"
#include "import/GoodExtension.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"

namespace quorvane {

namespace {

// One ROM together with the fields of its set that the reader fills, compared as a whole through
// the defaulted ==.
struct RomView {
  std::string setName;
  std::string romName;
  uint32_t crc;
  bool extensionCut;
  std::string year;
  std::string manufacturer;
  bool operator==(const RomView&) const = default;
};

// Lets googletest print a RomView in failure messages; argument-dependent lookup finds it in this
// namespace.
void PrintTo(const RomView& rom, std::ostream* out) {
  *out << "{" << rom.setName << " | " << rom.romName << " | " << std::hex << rom.crc << " | " << rom.extensionCut
       << " | " << rom.year << " | " << rom.manufacturer << "}";
}

std::vector<RomView> Roms(const SetList& list) {
  std::vector<RomView> roms;
  for (const SetRecord& set : list.games) {
    EXPECT_EQ(set.description, set.name);
    EXPECT_EQ(set.roms.size(), 1u) << set.name;
    for (const RomRecord& rom : set.roms) {
      EXPECT_EQ(rom.size, 0u);
      EXPECT_FALSE(rom.HasMd5());
      roms.push_back({set.name, rom.name, rom.crc, rom.extensionCut, set.year, set.manufacturer});
    }
  }
  return roms;
}

}  // namespace

// System names match in any case but only in full, so GoodWSX2 gets nothing. Markers choose
// between extensions: [C] wins over [S], and without a marker the system's default is used.
TEST(GoodExtension, SystemsAndTheMarkersInRomNames) {
  struct Case {
    const char* system;
    const char* rom;
    const char* extension;
  };
  const Case cases[] = {
      {"GoodNES", "Game (U)", ".nes"},
      {"goodnes", "Game (U)", ".nes"},
      {"GoodGBx", "Game [C]", ".gbc"},
      {"GoodGBx", "Game [S]", ".sgb"},
      {"GoodGBx", "Game [C][S]", ".gbc"},
      {"GoodGBx", "Game", ".gb"},
      {"GoodNGPx", "Game [M]", ".ngp"},
      {"GoodNGPx", "Game", ".ngc"},
      {"GoodWSx", "Game [M]", ".ws"},
      {"GoodWSx", "Game", ".wsc"},
      {"GoodSMS", "Game (SG-1000)", ".sg"},
      {"GoodSMS", "Game (SC-3000)", ".sc"},
      {"GoodSMS", "Game (SF-7000)", ".sf7"},
      {"GoodSMS", "Game (MV)", ".mv"},
      {"GoodSMS", "Game (E)", ".sms"},
      {"GoodCPC", "Game", ".dsk"},
      {"GoodSAMC", "Game", ".dsk"},
      {"GoodMO5", "Game", ".k7"},
      {"GoodWSX2", "Game", ""},
      {"Quorvane", "Game", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + c.rom);
    EXPECT_EQ(GoodExtension(c.system, c.rom), c.extension);
  }
}

TEST(GoodExtension, N64AlternatesUntilReset) {
  // A call with an empty system resets the alternating turn, whatever earlier tests left. N64 then
  // answers .rom and .v64 in turn, and an empty system starts it again at .rom.
  GoodExtension("", "");
  EXPECT_EQ(GoodExtension("GoodN64", "a"), ".rom");
  EXPECT_EQ(GoodExtension("GoodNES", "b"), ".nes");  // other systems do not take a turn
  EXPECT_EQ(GoodExtension("goodn64", "c"), ".v64");
  EXPECT_EQ(GoodExtension("GoodN64", "d"), ".rom");
  EXPECT_EQ(GoodExtension("", ""), "");
  EXPECT_EQ(GoodExtension("GoodN64", "e"), ".rom");
}

// Lines that are not data are skipped: comments, the [nes] line, tool messages, and lines with no
// = or no name. A year and a maker go into the name as (year) (maker), ahead of the first tag in
// parentheses or brackets. For example, Some Game (Europe) | 1990 | Maker becomes Some Game (1990)
// (Maker) (Europe). Empty fields add nothing, and fields after the third are ignored.
TEST(ReadCrcFile, LinesOfMessAndGoodToolsTexts) {
  const std::string text =
      "# Some System CRC list\n"
      "[nes]\n"
      "\n"
      "NoDB specified\n"
      "Unable to open GoodNES.dat\n"
      "c38b62cb = Some Game (Europe) | 1990 | Maker\n"
      " 8e2af80 = Other Game | 1991 |  \n"
      "0000abcd= Third [!] |  | Maker | Known Bad Dump | 1 0 16 0 | x\n"
      "12345678 =Plain\n"
      "ffffffff = A = B (J)\n"
      "9abc=Caf\xE9 (F) ||\n"
      "= No CRC\n"
      "deadbeef = | 1990 | Maker\n"
      "deadbeef no equals sign\n"
      "  # indented comment = x\n";
  SetList list;
  test::RecordingContext context;
  // No system is given, so no extension is added and every ROM keeps extensionCut set.
  ASSERT_EQ(ReadCrcFile(list, ListSource::Bytes(text, "/dats/nes.crc"), "", "Chris", context), Result::Done);
  EXPECT_EQ(list.filePath, "/dats/nes.crc");
  EXPECT_EQ(list.header.name, "nes");
  EXPECT_EQ(list.header.description, "nes");
  EXPECT_EQ(list.header.category, "MESS CRC file");
  EXPECT_EQ(list.header.author, "Chris");
  EXPECT_EQ(list.header.version, "");
  // Sets come out sorted by name. The name is split at the first =, so A = B (J) stays whole. A
  // short crc such as 8e2af80 reads as 0x08e2af80, a line with no digits before = gets crc 0, and
  // the byte 0xE9 passes through unchanged.
  const std::vector<RomView> expected = {
      {"A = B (J)", "A = B (J)", 0xffffffff, true, "", ""},
      {"Caf\xE9 (F)", "Caf\xE9 (F)", 0x9abc, true, "", ""},
      {"No CRC", "No CRC", 0, true, "", ""},
      {"Other Game (1991)", "Other Game (1991)", 0x08e2af80, true, "1991", ""},
      {"Plain", "Plain", 0x12345678, true, "", ""},
      {"Some Game (1990) (Maker) (Europe)", "Some Game (1990) (Maker) (Europe)", 0xc38b62cb, true, "1990", "Maker"},
      {"Third (Maker) [!]", "Third (Maker) [!]", 0xabcd, true, "", "Maker"},
  };
  EXPECT_EQ(Roms(list), expected);
  EXPECT_EQ(context.progress.positions.back(), 500);
}

TEST(ReadCrcFile, SystemNameGivesTheExtensions) {
  struct Case {
    const char* system;
    std::vector<std::string> romNames;  // in the sets' order
  };
  const Case cases[] = {
      {"GoodNES", {"A (U).nes", "B.nes", "C [!].nes"}},
      // The alternation follows the lines of the text, not the sorted sets.
      {"GoodN64", {"A (U).v64", "B.rom", "C [!].rom"}},
      {"Other", {"A (U)", "B", "C [!]"}},
  };
  // The lines run B, A (U), C [!]. For N64, line one (B) gets .rom, line two (A) gets .v64 and
  // line three gets .rom again.
  const std::string text = "1 = B\n2 = A (U)\n3 = C [!]\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    GoodExtension("GoodN64", "");  // a turn left over from before must not count
    SetList list;
    ASSERT_EQ(ReadCrcFile(list, ListSource::Bytes(text, "db.txt"), c.system, "", test::Silent()), Result::Done);
    std::vector<std::string> names;
    for (const SetRecord& set : list.games) {
      names.push_back(set.roms[0].name);
      // extensionCut is set only when no extension was added.
      EXPECT_EQ(set.roms[0].extensionCut, std::string(c.system) == "Other");
    }
    EXPECT_EQ(names, c.romNames);
  }
}

// With three lines, the context built with 2 cancels the read, and the sets and path read so far
// are dropped.
TEST(ReadCrcFile, CancelEmptiesTheListAndAMissingFileFails) {
  const std::string text = "1 = A\n2 = B\n3 = C\n";
  SetList list;
  test::RecordingContext context(2);
  EXPECT_EQ(ReadCrcFile(list, ListSource::Bytes(text, "x.crc"), "", "", context), Result::Cancelled);
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.filePath, "");

  test::TempDir dir;
  // The file does not exist in the fresh temporary folder, so the read must fail.
  EXPECT_EQ(ReadCrcFile(list, ListSource::File(dir.File("missing.crc")), "", "", test::Silent()), Result::Failed);
}

// GoodSNES.txt is recognised from its first line and read with its CRLF line ends; the header name
// comes from the file's stem.
TEST(ReadCrcFile, LoadFileDetectsAndReadsCrcLists) {
  test::TempDir dir;
  const std::string path = dir.File("GoodSNES.txt");
  test::WriteFile(path, "NoDB specified\r\n12ab = Game (E)\r\n");
  SetList list;
  ASSERT_EQ(LoadFile(list, path, true, ReadOptions{}, test::Silent()).result, Result::Done);
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(list.games[0].roms[0].name, "Game (E)");  // loaded alone: no system, no extension
  EXPECT_TRUE(list.games[0].roms[0].extensionCut);
  EXPECT_EQ(list.header.name, "GoodSNES");
}

// Needs the shared test data. For each real list the set count must equal the data lines counted
// by the regex. That regex needs hex digits, then =, then a first name character that is neither |
// nor space.
TEST(ReadCrcFile, EveryRealMessCrcFileLoads) {
  QUORVANE_REQUIRE_SHARED_DATA();
  // A data line: hexadecimal digits, then "=" (counted here without the reader's rules).
  const std::regex dataLine(R"(^\s*[0-9a-fA-F]+\s*=\s*[^|\s].*)");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SharedFile("mess-crc"))) {
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    ++files;
    std::ifstream in(path, std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) lines += std::regex_match(line, dataLine) ? 1 : 0;
    EXPECT_EQ(DetectFileKind(path), FileKind::CrcList);
    SetList list;
    ASSERT_EQ(LoadFile(list, path, false, ReadOptions{}, test::Silent()).result, Result::Done);
    EXPECT_EQ(list.games.size(), lines);
    EXPECT_GT(lines, 100u);
  }
  EXPECT_GE(files, 2);

  // The older file is read with the NES system, so each name gets .nes, and its names keep their
  // brackets and commas exactly.
  SetList old;
  ASSERT_EQ(
      ReadCrcFile(old, ListSource::File(test::SharedFile("mess-crc/nes-0.36.crc")), "GoodNES", "", test::Silent()),
      Result::Done);
  SetRecord* addams = old.FindGame("The Addams Family [USA] (Ocean, 1991)");
  ASSERT_NE(addams, nullptr);
  EXPECT_EQ(addams->roms[0].crc, 0x08e2af80u);
  EXPECT_EQ(addams->roms[0].name, "The Addams Family [USA] (Ocean, 1991).nes");

  SetList goodTools;
  ASSERT_EQ(ReadCrcFile(goodTools, ListSource::File(test::SharedFile("mess-crc/nes-0.80.crc")), "", "", test::Silent()),
            Result::Done);
  SetRecord* dennou = goodTools.FindGame("'89 Dennou Kyuusei Uranai (J)");
  ASSERT_NE(dennou, nullptr);
  EXPECT_EQ(dennou->roms[0].crc, 0x3674ffdbu);
  EXPECT_EQ(dennou->year, "");
}

}  // namespace quorvane
