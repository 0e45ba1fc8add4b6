#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "import/RomCenterReader.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/SaveList.h"
#include "platform/StringTable.h"

namespace quorvane {

using test::Rom;
using test::Set;

namespace {

// Game lines are written with "¬" standing for the separator byte.
std::string Separated(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "¬") == 0) {
      out += '\xAC';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Written(const SetList& list) {
  test::TempDir dir;
  EXPECT_EQ(WriteRomCenterDat(list, dir.File("out.dat"), test::Silent()), Result::Done);
  return test::ReadFile(dir.File("out.dat"));
}

// What a round trip must keep: per set name its parent and its ROMs.
using RomKey = std::tuple<std::string, uint32_t, uint32_t>;
using SetSummary = std::pair<std::string, std::vector<RomKey>>;

std::map<std::string, SetSummary> Summary(const SetList& list) {
  std::map<std::string, SetSummary> sets;
  for (const auto* part : {&list.games, &list.resources}) {
    for (const SetRecord& set : *part) {
      if (set.roms.empty()) continue;  // a RomCenter DAT holds sets by their ROMs only
      SetSummary& summary = sets[set.name];
      summary.first = set.cloneOf != nullptr ? set.cloneOf->name : "";
      for (const RomRecord& rom : set.roms) summary.second.emplace_back(rom.name, rom.size, rom.crc);
      std::sort(summary.second.begin(), summary.second.end());
    }
  }
  return sets;
}

}  // namespace

TEST(RomCenterWriter, WritesTheExactLayout) {
  SetList list;
  list.header = {"Name", "Desc", "Cat", "1.0", "Me", "never written", {}, {}, {}, {}, {}};
  SetRecord parent = Set("parent", {Rom("a.bin", 1024, 0xABCD), Rom("none", 0, 0), Rom("crconly", 0, 0x12),
                                    Rom("sizeonly", 5, 0), Rom("", 1, 1)});
  SetRecord clone = Set("clone", {Rom("a.bin", 1024, 0xABCD, "a.bin"), Rom("huge", 0x80000000u, 1)}, "parent");
  clone.description = "Clone D";
  clone.romOfName = "parent";
  SetRecord orphan = Set("orphan", {Rom("o", 1, 1)}, "gone");  // parent not in the list
  list.games = {Set("", {Rom("x", 1, 1)}), clone, Set("noroms"), orphan, parent};
  SetRecord bios = Set("bios", {Rom("b", 2, 0xFF)}, "parent");
  bios.description = "BIOS";
  list.resources = {bios};
  list.LinkSets(test::Silent());

  EXPECT_EQ(Written(list), Separated("[CREDITS]\r\nAuthor=Me\r\nVersion=1.0\r\nComment=Cat\r\n"
                                     "[DAT]\r\nversion=2.00\r\n[EMULATOR]\r\nrefname=Name\r\nversion=Desc\r\n"
                                     "[GAMES]\r\n"
                                     "¬parent¬parent¬clone¬Clone D¬a.bin¬0000abcd¬1024¬parent¬a.bin¬\r\n"
                                     "¬parent¬parent¬clone¬Clone D¬huge¬00000001¬2147483648¬parent¬¬\r\n"
                                     "¬orphan¬orphan¬orphan¬orphan¬o¬00000001¬1¬¬¬\r\n"
                                     "¬parent¬parent¬parent¬parent¬a.bin¬0000abcd¬1024¬¬¬\r\n"
                                     "¬parent¬parent¬parent¬parent¬crconly¬00000012¬¬¬¬\r\n"
                                     "¬parent¬parent¬parent¬parent¬none¬¬¬¬¬\r\n"
                                     "¬parent¬parent¬parent¬parent¬sizeonly¬00000000¬5¬¬¬\r\n"
                                     "¬bios¬BIOS¬bios¬BIOS¬b¬000000ff¬2¬¬¬\r\n"));

  EXPECT_EQ(Written(SetList()), "[CREDITS]\r\n[DAT]\r\nversion=2.00\r\n[EMULATOR]\r\n[GAMES]\r\n");
}

TEST(RomCenterWriter, ReplacesSeparatorsAndLineBreaksAndReportsThem) {
  SetList list;
  list.header.author = "two\r\nlines";
  list.header.category = "5€ ok in the header";
  SetRecord set =
      Set("a\xAC"
          "b",
          {Rom("price 5€.bin", 7, 0x77), Rom("line\nbreak", 8, 0x88), Rom("plain", 9, 9)});
  set.description = "¬ sign";
  list.games = {set};
  list.LinkSets(test::Silent());
  test::RecordingContext commandLine(0, false);  // not interactive: the report still comes
  std::vector<test::ShownMessage>& messages = commandLine.messenger.messages;

  test::TempDir dir;
  ASSERT_EQ(WriteRomCenterDat(list, dir.File("out.dat"), commandLine), Result::Done);
  const std::string written = test::ReadFile(dir.File("out.dat"));
  EXPECT_NE(written.find("Author=two??lines\r\n"), std::string::npos);
  EXPECT_NE(written.find("Comment=5€ ok in the header\r\n"), std::string::npos);
  EXPECT_NE(written.find(Separated("¬a?b¬? sign¬a?b¬? sign¬price 5?.bin¬00000077¬7¬¬¬\r\n")), std::string::npos);
  EXPECT_NE(written.find(Separated("¬a?b¬? sign¬a?b¬? sign¬line?break¬00000088¬8¬¬¬\r\n")), std::string::npos);
  // Per line the set name and description twice, plus the changed ROM name.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].textId, kStrRomCenterFieldsChanged);
  EXPECT_EQ(messages[0].captionId, kStrCaptionInfo);
  EXPECT_EQ(messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(messages[0].args, (std::vector<std::string>{"15"}));

  // Every field reads back in its place.
  SetList back;
  ASSERT_EQ(ReadRomCenterDat(back, ListSource::File(dir.File("out.dat")), test::Silent()), Result::Done);
  ASSERT_EQ(back.games.size(), 1u);
  ASSERT_EQ(back.games[0].roms.size(), 3u);
  EXPECT_EQ(back.games[0].roms[0].name, "line?break");
  EXPECT_EQ(back.games[0].roms[0].size, 8u);
  EXPECT_EQ(back.games[0].roms[0].crc, 0x88u);
  EXPECT_EQ(back.games[0].roms[2].name, "price 5?.bin");

  messages.clear();
  list.games[0] = Set("clean", {Rom("r", 1, 1)});
  list.header.author.clear();
  ASSERT_EQ(WriteRomCenterDat(list, dir.File("out.dat"), commandLine), Result::Done);
  EXPECT_TRUE(messages.empty());
}

TEST(RomCenterWriter, RoundTripKeepsSetsRomsAndParents) {
  QUORVANE_REQUIRE_SHARED_DATA();
  struct Case {
    const char* file;
    size_t minimumSets;
  };
  const Case cases[] = {
      {"clrmamepro/MAME v0.124b.dat", 7000},
      {"clrmamepro/Neo-Geo 20080325.dat", 200},
      {"clrmamepro/HBMAME.dat", 8000},
      {"romcenter/MAME v0.78.dat", 4700},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetList first;
    ASSERT_EQ(LoadFile(first, test::SharedFile(c.file), true, ReadOptions{}, test::Silent()).result, Result::Done);
    ASSERT_EQ(WriteRomCenterDat(first, dir.File("rc.dat"), test::Silent()), Result::Done);
    SetList second;
    ASSERT_EQ(LoadFile(second, dir.File("rc.dat"), true, ReadOptions{}, test::Silent()).result, Result::Done);
    ASSERT_EQ(WriteClrMameProDat(second, dir.File("cm.dat"), test::Silent()), Result::Done);
    SetList third;
    ASSERT_EQ(LoadFile(third, dir.File("cm.dat"), true, ReadOptions{}, test::Silent()).result, Result::Done);

    const auto expected = Summary(first);
    EXPECT_GE(expected.size(), c.minimumSets);
    EXPECT_TRUE(Summary(second) == expected);
    EXPECT_TRUE(Summary(third) == expected);
  }
}

TEST(RomCenterWriter, PathRuleAndCancel) {
  test::TempDir dir;
  SetList list;
  list.filePath = dir.File("list.log");
  list.games = {Set("g", {Rom("r1", 1, 1), Rom("r2", 2, 2)}), Set("h", {Rom("r", 1, 1)})};
  EXPECT_EQ(SaveList(list, "", OutputKind::RomCenterDat, test::Silent()), Result::Done);
  EXPECT_TRUE(std::filesystem::exists(dir.File("list.dat")));
  EXPECT_EQ(SaveList(list, dir.File("noext"), OutputKind::RomCenterDat, test::Silent()), Result::Done);
  EXPECT_TRUE(std::filesystem::exists(dir.File("noext.dat")));

  test::RecordingContext cancelling(3);
  EXPECT_EQ(WriteRomCenterDat(list, dir.File("cancelled.dat"), cancelling), Result::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(dir.File("cancelled.dat")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // no temporary file left
}

}  // namespace quorvane
