#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "import/ListSource.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/SaveList.h"

namespace quorvane {

using test::Rom;
using test::Set;

namespace {

std::string Written(const SetList& list) {
  test::TempDir dir;
  EXPECT_EQ(WriteXmlDat(list, dir.File("out.xml"), test::Silent()), Result::Done);
  return test::ReadFile(dir.File("out.xml"));
}

// Loads a file (or bytes standing for one) as the command line does.
SetList Loaded(const ListSource& source) {
  SetList list;
  EXPECT_EQ(LoadFile(list, source, true, ReadOptions(), test::Silent()).result, Result::Done) << source.path;
  return list;
}

// Writes the list in `kind` and loads what was written.
SetList WrittenAndLoaded(const SetList& list, OutputKind kind, const test::TempDir& dir) {
  const std::string path = dir.File(kind == OutputKind::XmlDat ? "again.xml" : "again.dat");
  EXPECT_EQ(SaveList(list, path, kind, test::Silent()), Result::Done);
  return Loaded(ListSource::File(path));
}

}  // namespace

TEST(XmlDatWriter, WritesTheExactLayout) {
  SetList list;
  list.header.name = "N & M";
  list.header.author = "Me";
  list.header.url = "u";
  SetRecord parent = Set("parent", {Rom("a.bin", 4481286144u, 0xabc), Rom("gone", 16, 0), Rom("hdd", 0, 0)});
  parent.roms[0].sha1.Parse("9a7eb026febe8d7240c70cea31480e9150a625f1");
  parent.roms[0].md5 = "ac0aa78f60108da577581839d0a22011";
  parent.roms[1].status = DumpStatus::NoDump;
  parent.roms[2].disk = true;
  parent.roms[2].status = DumpStatus::BadDump;
  parent.year = "1980";
  SetRecord clone = Set("clone \"<1>\"", {Rom("a.bin", 4481286144u, 0xabc, "a.bin")}, "parent");
  clone.description = "Tab\there\r\nline \x01 caf\xE9";
  clone.romOfName = "bios";
  clone.samples = {{"s.wav"}};
  list.games = {clone, parent};
  list.resources = {Set("bios", {Rom("b", 1, 1)})};
  list.LinkSets(test::Silent());
  EXPECT_EQ(Written(list),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
            "\"http://www.logiqx.com/Dats/datafile.dtd\">\r\n\r\n"
            "<datafile>\r\n"
            "\t<header>\r\n\t\t<name>N &amp; M</name>\r\n\t\t<description></description>\r\n"
            "\t\t<version></version>\r\n\t\t<author>Me</author>\r\n\t\t<url>u</url>\r\n\t</header>\r\n"
            "\t<game name=\"clone &quot;&lt;1&gt;&quot;\" cloneof=\"parent\" romof=\"bios\">\r\n"
            "\t\t<description>Tab&#9;here&#13;&#10;line ? caf\xC3\xA9</description>\r\n"
            "\t\t<rom name=\"a.bin\" merge=\"a.bin\" size=\"4481286144\" crc=\"00000abc\"/>\r\n"
            "\t\t<sample name=\"s.wav\"/>\r\n"
            "\t</game>\r\n"
            "\t<game name=\"parent\">\r\n\t\t<description>parent</description>\r\n\t\t<year>1980</year>\r\n"
            "\t\t<rom name=\"a.bin\" size=\"4481286144\" crc=\"00000abc\" md5=\"ac0aa78f60108da577581839d0a22011\" "
            "sha1=\"9a7eb026febe8d7240c70cea31480e9150a625f1\"/>\r\n"
            "\t\t<rom name=\"gone\" size=\"16\" status=\"nodump\"/>\r\n"
            "\t\t<disk name=\"hdd\" status=\"baddump\"/>\r\n"
            "\t</game>\r\n"
            "\t<game name=\"bios\" isbios=\"yes\">\r\n\t\t<description>bios</description>\r\n"
            "\t\t<rom name=\"b\" size=\"1\" crc=\"00000001\"/>\r\n\t</game>\r\n"
            "</datafile>\r\n");
}

TEST(XmlDatWriter, EmptyListGivesAnEmptyDatafile) {
  EXPECT_EQ(Written(SetList()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
            "\"http://www.logiqx.com/Dats/datafile.dtd\">\r\n\r\n<datafile>\r\n</datafile>\r\n");
}

TEST(XmlDatWriter, IsAnOutputKindOfTheTable) {
  const OutputFormat* format = FindOutputFormat(OutputKind::XmlDat);
  ASSERT_NE(format, nullptr);
  EXPECT_STREQ(format->commandSwitch, "/xml");
  EXPECT_EQ(DefaultExtension(OutputKind::XmlDat), ".xml");
  test::TempDir dir;
  SetList list;
  list.filePath = dir.File("list.dat");
  list.games = {Set("g", {Rom("r", 1, 1)})};
  EXPECT_EQ(SaveList(list, "", OutputKind::XmlDat, test::Silent()), Result::Done);
  EXPECT_TRUE(std::filesystem::exists(dir.File("list.xml")));
}

// Reading what the writer wrote gives the same list, including names that
// need escaping; text of a single-byte list comes back as UTF-8.
TEST(XmlDatWriter, ReadingTheOutputGivesTheSameList) {
  SetList list;
  list.header.name = "x";
  SetRecord set = Set("a&b <c> \"d\" 'e'", {Rom("r\tx", 4481286144u, 0x1234), Rom("n", 5, 0), Rom("d.chd", 0, 0)});
  set.roms[0].sha1.Parse(std::string(40, 'c'));
  set.roms[0].status = DumpStatus::Verified;
  set.roms[1].status = DumpStatus::NoDump;
  set.description = "line\nbreak & caf\xC3\xA9";
  list.games = {set};
  list.LinkSets(test::Silent());
  test::TempDir dir;
  const SetList again = WrittenAndLoaded(list, OutputKind::XmlDat, dir);
  EXPECT_EQ(test::DescribeList(again), test::DescribeList(list));

  list.games[0].description = "caf\xE9";
  EXPECT_EQ(WrittenAndLoaded(list, OutputKind::XmlDat, dir).games[0].description, "caf\xC3\xA9");
}

// Every real XML list converts to a ClrMamePro DAT and back to XML without
// losing a set, ROM, size, CRC, MD5, SHA-1 or status.
TEST(XmlDatWriter, RealXmlListsSurviveClrMameProAndBack) {
  QUORVANE_REQUIRE_SHARED_DATA();
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SharedFile("xml"))) {
    SCOPED_TRACE(entry.path().string());
    ++files;
    const SetList original = Loaded(ListSource::File(entry.path().string()));
    ASSERT_GT(original.SetCount(), 0u);
    test::TempDir dir;
    const SetList viaClrMamePro = WrittenAndLoaded(original, OutputKind::ClrMameProDat, dir);
    EXPECT_EQ(test::DescribeList(viaClrMamePro), test::DescribeList(original));
    const SetList backToXml = WrittenAndLoaded(viaClrMamePro, OutputKind::XmlDat, dir);
    EXPECT_EQ(test::DescribeList(backToXml), test::DescribeList(original));
  }
  EXPECT_GE(files, 9u);
}

TEST(XmlDatWriter, RealListsKeepTheirCounts) {
  QUORVANE_REQUIRE_SHARED_DATA();
  struct Case {
    const char* file;
    size_t games, resources, roms, sha1s, verified, baddumps;
  };
  const Case cases[] = {
      {"xml/Nintendo - SNES Parent-Clone 20240317-134803.dat", 4110, 0, 4111, 4111, 1757, 15},
      {"xml/SEGA Model 2 Emulator v0.9.dat", 53, 1, 1430, 1430, 0, 0},
      {"xml/mame0251-listxml-kof98.xml", 1, 1, 84, 84, 0, 0},  // neogeo lists sm1.sm1 twice: folded
      {"clrmamepro/Sony - PlayStation 2.dat", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SetList list = Loaded(ListSource::File(test::SharedFile(c.file)));
    size_t roms = 0, sha1s = 0, verified = 0, baddumps = 0;
    for (const auto* sets : {&list.games, &list.resources}) {
      for (const SetRecord& set : *sets) {
        for (const RomRecord& rom : set.roms) {
          ++roms;
          sha1s += rom.HasSha1();
          verified += rom.status == DumpStatus::Verified;
          baddumps += rom.status == DumpStatus::BadDump;
        }
      }
    }
    if (c.games == 0) {  // the PlayStation 2 list: sizes past 4 GiB and every SHA-1
      EXPECT_EQ(sha1s, roms);
      const SetRecord* game = const_cast<SetList&>(list).FindGame("0 Story (Japan) (Disc 1)");
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->roms.at(0).size, 4481286144u);
      EXPECT_EQ(game->roms.at(0).sha1.Hex(), "9a7eb026febe8d7240c70cea31480e9150a625f1");
      test::TempDir dir;
      EXPECT_EQ(test::DescribeList(WrittenAndLoaded(list, OutputKind::XmlDat, dir)), test::DescribeList(list));
      continue;
    }
    EXPECT_EQ(list.games.size(), c.games);
    EXPECT_EQ(list.resources.size(), c.resources);
    EXPECT_EQ(roms, c.roms);
    EXPECT_EQ(sha1s, c.sha1s);
    EXPECT_EQ(verified, c.verified);
    EXPECT_EQ(baddumps, c.baddumps);
  }
}

// The same emulator version as a Logiqx XML DAT and as a ClrMamePro DAT,
// as the tools that make both write them, give the same list.
TEST(XmlDatWriter, XmlAndClrMameProTwinsGiveTheSameList) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
      "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
      "<datafile>\n\t<header>\n\t\t<name>MAME</name>\n\t\t<description>MAME v0.124b</description>\n"
      "\t\t<category>Emulation</category>\n\t\t<version>0.124b</version>\n\t\t<author>Me</author>\n\t</header>\n"
      "\t<game name=\"puckman\" romof=\"namcobios\">\n\t\t<description>PuckMan (Japan set 1)</description>\n"
      "\t\t<year>1980</year>\n\t\t<manufacturer>Namco</manufacturer>\n"
      "\t\t<rom name=\"pm1_prg1.6e\" size=\"2048\" crc=\"f36e88ab\" "
      "sha1=\"813cecf44bf5464b1aed64b36f5047e4c79ba176\"/>\n"
      "\t\t<rom name=\"82s126.1m\" size=\"256\" status=\"nodump\"/>\n"
      "\t\t<disk name=\"puckdisk\" sha1=\"cc72c9eb2096f4d51f2cf6df18f29fd79d05067c\" status=\"baddump\"/>\n"
      "\t</game>\n"
      "\t<game name=\"pacman\" cloneof=\"puckman\" romof=\"puckman\">\n"
      "\t\t<description>Pac-Man (Midway)</description>\n\t\t<year>1980</year>\n"
      "\t\t<manufacturer>Namco (Midway license)</manufacturer>\n"
      "\t\t<rom name=\"pm1_prg1.6e\" merge=\"pm1_prg1.6e\" size=\"2048\" crc=\"f36e88ab\" "
      "sha1=\"813cecf44bf5464b1aed64b36f5047e4c79ba176\"/>\n"
      "\t\t<rom name=\"pacman.6e\" size=\"4096\" crc=\"c1e6ab10\" sha1=\"e87e059c5be45753f7e9f33dff851f16d6751181\" "
      "status=\"verified\"/>\n"
      "\t\t<sample name=\"chomp\"/>\n\t</game>\n"
      "\t<game name=\"namcobios\" isbios=\"yes\">\n\t\t<description>Namco BIOS</description>\n"
      "\t\t<rom name=\"bios.bin\" size=\"4294967296\" crc=\"12345678\"/>\n\t</game>\n"
      "</datafile>\n";
  const std::string clrMamePro =
      "clrmamepro (\n\tname \"MAME\"\n\tdescription \"MAME v0.124b\"\n\tcategory \"Emulation\"\n"
      "\tversion \"0.124b\"\n\tauthor \"Me\"\n)\n\n"
      "game (\n\tname puckman\n\tdescription \"PuckMan (Japan set 1)\"\n\tyear 1980\n\tmanufacturer \"Namco\"\n"
      "\tromof namcobios\n"
      "\trom ( name pm1_prg1.6e size 2048 crc f36e88ab sha1 813cecf44bf5464b1aed64b36f5047e4c79ba176 )\n"
      "\trom ( name 82s126.1m size 256 flags nodump )\n"
      "\tdisk ( name puckdisk sha1 cc72c9eb2096f4d51f2cf6df18f29fd79d05067c flags baddump )\n)\n\n"
      "game (\n\tname pacman\n\tdescription \"Pac-Man (Midway)\"\n\tyear 1980\n"
      "\tmanufacturer \"Namco (Midway license)\"\n\tcloneof puckman\n\tromof puckman\n"
      "\trom ( name pm1_prg1.6e merge pm1_prg1.6e size 2048 crc f36e88ab sha1 "
      "813cecf44bf5464b1aed64b36f5047e4c79ba176 )\n"
      "\trom ( name pacman.6e size 4096 crc c1e6ab10 sha1 e87e059c5be45753f7e9f33dff851f16d6751181 flags verified )\n"
      "\tsample chomp\n)\n\n"
      "resource (\n\tname namcobios\n\tdescription \"Namco BIOS\"\n"
      "\trom ( name bios.bin size 4294967296 crc 12345678 )\n)\n";
  const SetList fromXml = Loaded(ListSource::Bytes(xml, "MAME v0.124b.dat"));
  const SetList fromClrMamePro = Loaded(ListSource::Bytes(clrMamePro, "MAME v0.124b.dat"));
  EXPECT_EQ(test::DescribeList(fromXml), test::DescribeList(fromClrMamePro));
  EXPECT_EQ(fromXml.header.description, fromClrMamePro.header.description);
  EXPECT_EQ(fromXml.SetCount(), 3u);
}

}  // namespace quorvane
