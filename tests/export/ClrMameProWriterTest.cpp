/*
 * Checks the clrmamepro dat writer against exact expected bytes. The expected output uses CRLF
 * line ends, tab-indented fields and quoted strings. Other cases cover large sizes, MD5 padding,
 * SHA-1 and dump-status flags, an empty list, how the output path is derived, and a
 * load-write-load-write round trip over sample dats that must give two identical files.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/SaveList.h"

namespace quorvane {

using test::Rom;
using test::Set;

namespace {

// Writes the list to out.dat in a fresh temporary folder and returns the text read back. A writer
// that does not return Done fails the calling test but still yields whatever text was read.
std::string Written(const SetList& list) {
  test::TempDir dir;
  EXPECT_EQ(WriteClrMameProDat(list, dir.File("out.dat"), test::Silent()), Result::Done);
  return test::ReadFile(dir.File("out.dat"));
}

}  // namespace

TEST(ClrMameProWriter, WritesTheExactLayout) {
  SetList list;
  list.header.author = "Me";
  // A ROM named like a disk image turns into a disk entry. A zero size prints as "size -", and a
  // zero CRC on that disk prints as "crc -". The ROM "z" shows that a nonzero CRC is still written
  // as eight hex digits when its size is zero.
  SetRecord parent = Set("parent", {Rom("a.bin", 4096, 0xabc), Rom("disk1.CHD", 0, 0), Rom("z", 0, 0x12)});
  parent.roms[1].md5 = "abcdef";  // short MD5s are padded on the left
  parent.year = "1980";
  // 0x80000000 must print as 2147483648, so sizes are written unsigned. The merge name "a.bin" is
  // written even though it equals the ROM name.
  SetRecord clone = Set("clone", {Rom("a.bin", 4096, 0xabc, "a.bin"), Rom("big", 0x80000000u, 1)}, "parent");
  // Quotes are not escaped and the newline comes out as CRLF inside the quoted description.
  clone.description = "Clone \"X\"\nline";
  // The expected text has no romof line for this name, which matches no set.
  clone.romOfName = "missing";
  clone.samples = {{"s"}};
  clone.sampleOfName = "parent";
  clone.rebuildTo = "r";
  // The clone comes before its parent in the output, as it does here. "nothing" has no ROMs and is
  // not written at all.
  list.games = {clone, parent, Set("nothing")};
  // The resource's cloneof and merge names, set here and on the next line, do not appear in its
  // written block.
  list.resources = {Set("bios", {Rom("b", 1, 1, "ignored")}, "parent")};
  list.resources[0].roms[0].mergeName = "b";
  list.LinkSets(test::Silent());

  // Within a game the fields come in this order: name, description (the name when unset), cloneof,
  // year, entries, sampleof, sample, rebuildto. Every block ends with ")" and a blank line.
  EXPECT_EQ(Written(list),
            "clrmamepro (\r\n\tauthor \"Me\"\r\n)\r\n\r\n"
            "game (\r\n\tname \"clone\"\r\n\tdescription \"Clone \"X\"\r\nline\"\r\n\tcloneof \"parent\"\r\n"
            "\trom ( name \"a.bin\" merge \"a.bin\" size 4096 crc 00000abc )\r\n"
            "\trom ( name \"big\" size 2147483648 crc 00000001 )\r\n"
            "\tsampleof \"parent\"\r\n\tsample \"s\"\r\n\trebuildto \"r\"\r\n)\r\n\r\n"
            "game (\r\n\tname \"parent\"\r\n\tdescription \"parent\"\r\n\tyear \"1980\"\r\n"
            "\trom ( name \"a.bin\" size 4096 crc 00000abc )\r\n"
            "\tdisk ( name \"disk1.CHD\" size - crc - md5 00000000000000000000000000abcdef )\r\n"
            "\trom ( name \"z\" size - crc 00000012 )\r\n)\r\n\r\n"
            "resource (\r\n\tname \"bios\"\r\n\tdescription \"bios\"\r\n"
            "\trom ( name \"b\" size 1 crc 00000001 )\r\n)\r\n\r\n");
}

// After the MD5 come the SHA-1 and the status; a ROM nobody dumped has no
// CRC to look for; a disk entry stays a disk whatever its name.
TEST(ClrMameProWriter, WritesSha1StatusAndLargeSizes) {
  // The ROMs are given out of order here; the expected text lists them sorted by name, so "bad"
  // comes first.
  SetList list;
  SetRecord set = Set("g", {Rom("big.iso", 4481286144u, 0x1c6ed37f), Rom("dead", 4096, 0), Rom("hdd", 0, 0),
                            Rom("odd", 0, 0), Rom("bad", 32, 0x2fc650bd)});
  RomRecord& big = *set.FindRom("big.iso");
  big.md5 = "ac0aa78f60108da577581839d0a22011";
  big.sha1.Parse("9A7EB026FEBE8D7240C70CEA31480E9150A625F1");
  big.status = DumpStatus::Verified;
  set.FindRom("dead")->status = DumpStatus::NoDump;
  set.FindRom("hdd")->disk = true;
  set.FindRom("hdd")->status = DumpStatus::NoDump;
  set.FindRom("odd")->status = DumpStatus::NoDump;
  // A no-dump ROM keeps its CRC field when the CRC is nonzero, as "odd" shows with 00000007.
  // "dead" has CRC 0 and gets none.
  set.FindRom("odd")->crc = 7;
  set.FindRom("bad")->status = DumpStatus::BadDump;
  list.games.push_back(set);
  // Sizes above 32 bits print in full. The upper-case SHA-1 given to Parse is written in lower
  // case.
  EXPECT_EQ(Written(list),
            "game (\r\n\tname \"g\"\r\n\tdescription \"g\"\r\n"
            "\trom ( name \"bad\" size 32 crc 2fc650bd flags baddump )\r\n"
            "\trom ( name \"big.iso\" size 4481286144 crc 1c6ed37f md5 ac0aa78f60108da577581839d0a22011 "
            "sha1 9a7eb026febe8d7240c70cea31480e9150a625f1 flags verified )\r\n"
            "\trom ( name \"dead\" size 4096 flags nodump )\r\n"
            "\tdisk ( name \"hdd\" size - flags nodump )\r\n"
            "\trom ( name \"odd\" size - crc 00000007 flags nodump )\r\n"
            ")\r\n\r\n");
}

// With no author or other header field set, not even the clrmamepro header block is written.
TEST(ClrMameProWriter, EmptyListGivesAnEmptyFile) { EXPECT_EQ(Written(SetList()), ""); }

// An empty path takes the list's own file path with its extension changed, so list.log becomes
// list.dat. A path with no extension gets .dat appended.
TEST(ClrMameProWriter, PathRule) {
  test::TempDir dir;
  SetList list;
  list.filePath = dir.File("list.log");
  list.games = {Set("g", {Rom("r", 1, 1)})};
  EXPECT_EQ(WriteClrMameProDat(list, "", test::Silent()), Result::Done);
  EXPECT_FALSE(test::ReadFile(dir.File("list.dat")).empty());
  EXPECT_EQ(WriteClrMameProDat(list, dir.File("noext"), test::Silent()), Result::Done);
  EXPECT_FALSE(test::ReadFile(dir.File("noext.dat")).empty());
  EXPECT_EQ(SaveList(list, dir.File("x.txt"), static_cast<OutputKind>(3), test::Silent()), Result::Failed);
}

// Each sample dat must load, be written, be loaded again from that output and be written once
// more. Set and ROM counts have to survive the trip, and the two written files must match byte for
// byte.
TEST(ClrMameProWriter, ReadingTheOutputAgainGivesTheSameOutput) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const char* files[] = {"MAME v0.124b.dat", "HBMAME.dat", "Neo-Geo 20080325.dat", "Sony - PlayStation 2.dat",
                         "test-cmp.dat",     "64bit.dat",  "doublespace.dat"};
  test::TempDir dir;
  for (const char* name : files) {
    SCOPED_TRACE(name);
    SetList first;
    ASSERT_EQ(LoadFile(first, test::SharedFile("clrmamepro/") + name, true, ReadOptions{}, test::Silent()).result,
              Result::Done);
    ASSERT_EQ(WriteClrMameProDat(first, dir.File("1.dat"), test::Silent()), Result::Done);
    SetList second;
    ASSERT_EQ(LoadFile(second, dir.File("1.dat"), true, ReadOptions{}, test::Silent()).result, Result::Done);
    ASSERT_EQ(WriteClrMameProDat(second, dir.File("2.dat"), test::Silent()), Result::Done);
    EXPECT_EQ(second.SetCount(), first.SetCount());
    EXPECT_EQ(second.RomCount(), first.RomCount());
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both whole files.
    EXPECT_TRUE(test::ReadFile(dir.File("1.dat")) == test::ReadFile(dir.File("2.dat")));
  }
}

}  // namespace quorvane
