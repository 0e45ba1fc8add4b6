/*
 * Loads DAT text and folders through LoadFile and checks the header defaults, linking and
 * duplicate folding, and the Done, Empty and Failed results. It also checks the read options built
 * from stored settings. Files and folders are written into a temporary directory per test.
 * Defaults taken from a file's date rely on SetDate having set its modification time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "TestSupport.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Sets the file's modification time to noon of the given local date.
void SetDate(const std::string& path, int year, int month, int day) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 2008-03-25 becomes 108, 2, 25.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  // -1 lets mktime decide daylight saving; at noon, an hour's shift either way keeps the same
  // local date.
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  const utimbuf times{when, when};
  utime(path.c_str(), &times);
}

}  // namespace

TEST(LoadFile, HeaderDefaults) {
  struct Case {
    const char* what;
    const char* header;
    const char* name;
    const char* description;
    const char* version;
  };
  // Without a header, the name is the file's base name "Neo" and the version is its date. The
  // description defaults to "name (version)", and one that only repeats the name is rebuilt the
  // same way, giving "N (2)".
  const Case cases[] = {
      {"nothing given", "", "Neo", "Neo (2008-03-25)", "2008-03-25"},
      {"description equals name", "clrmamepro ( name N description N version 2 )", "N", "N (2)", "2"},
      {"own description kept", "clrmamepro ( name N description D )", "N", "D", "2008-03-25"},
      {"description only", "clrmamepro ( description D )", "Neo", "D", "2008-03-25"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("Neo.dat");
    test::WriteFile(path, std::string(c.header) + "\ngame ( name g rom ( name r size 1 crc 1 ) )\n");
    // Set after writing, since writing the file changes its modification time.
    SetDate(path, 2008, 3, 25);
    SetList list;
    ASSERT_EQ(LoadFile(list, path, true, ReadOptions{}, test::Silent()).result, Result::Done);
    EXPECT_EQ(list.header.name, c.name);
    EXPECT_EQ(list.header.description, c.description);
    EXPECT_EQ(list.header.version, c.version);
    EXPECT_EQ(list.filePath, path);
  }
}

TEST(LoadFile, LinksOnlyWhenAskedAndReportsEmptyLists) {
  test::TempDir dir;
  const std::string path = dir.File("l.dat");
  test::WriteFile(path,
                  "game ( name p rom ( name a size 1 crc 1 ) )\n"
                  "game ( name c cloneof p rom ( name a merge a size 1 crc 1 ) )\n"
                  "game ( name c cloneof p rom ( name a merge a size 1 crc 1 ) )\n");
  SetList unlinked;
  ASSERT_EQ(LoadFile(unlinked, path, false, ReadOptions{}, test::Silent()).result, Result::Done);
  EXPECT_EQ(unlinked.games.size(), 3u);
  EXPECT_EQ(unlinked.games[0].cloneOf, nullptr);

  test::RecordingContext context;
  SetList linked;
  ASSERT_EQ(LoadFile(linked, path, true, ReadOptions{}, context).result, Result::Done);
  // The two "c" games fold into one, and sorting puts "c" before "p", so the clone sits at index 0
  // and its parent at 1.
  ASSERT_EQ(linked.games.size(), 2u);
  EXPECT_EQ(linked.games[0].cloneOf, &linked.games[1]);
  EXPECT_EQ(linked.games[0].roms[0].merge, &linked.games[1].roms[0]);
  EXPECT_EQ(context.progress.statusTexts.front(), LoadString(kStrStatusLoading));
  ASSERT_EQ(context.messenger.messages.size(), 1u);
  EXPECT_EQ(context.messenger.messages[0].textId, kStrDuplicatesFolded);

  // The only game has no ROMs, so nothing is left and the result is Empty.
  test::WriteFile(path, "clrmamepro ( name n )\ngame ( name empty )\n");
  SetList empty;
  EXPECT_EQ(LoadFile(empty, path, true, ReadOptions{}, test::Silent()).result, Result::Empty);
  // CRC lists without an entry are read, but empty.
  for (const char* text : {"# NES CRC list\n", "NoDB specified\n"}) {
    SCOPED_TRACE(text);
    test::WriteFile(path, text);
    SetList crcList;
    EXPECT_EQ(LoadFile(crcList, path, true, ReadOptions{}, test::Silent()).result, Result::Empty);
  }
  test::WriteFile(path, "unknown format\n");
  SetList failed;
  EXPECT_EQ(LoadFile(failed, path, true, ReadOptions{}, test::Silent()).result, Result::Failed);
}

TEST(LoadFile, ReadOptionsComeFromTheSettings) {
  test::TempRegistry registry;
  // Nothing is stored yet. useOldNames is not written below either, so its change to true comes
  // from the argument.
  const ReadOptions defaults = ReadOptionsFromSettings(false);
  EXPECT_EQ(defaults.userName, "");
  EXPECT_FALSE(defaults.useOldNames);
  EXPECT_TRUE(defaults.scan.stripPaths);  // paths stay off unless asked for
  EXPECT_FALSE(defaults.scan.createMd5);
  EXPECT_EQ(defaults.goodToolsOption, "");

  WriteRegValues({RegWrite::Text(kRegOptions, "Prefix", "Chris"), RegWrite::Text(kRegOptions, "GoodToolsOption", "-x"),
                  RegWrite::Dword(kRegScan, "Subfolders", 1), RegWrite::Dword(kRegScan, "CreateMD5", 1),
                  RegWrite::Dword(kRegScan, "RomCase", 2)});
  const ReadOptions stored = ReadOptionsFromSettings();
  EXPECT_EQ(stored.userName, "Chris");
  EXPECT_TRUE(stored.useOldNames);
  EXPECT_FALSE(stored.scan.stripPaths);
  EXPECT_TRUE(stored.scan.createMd5);
  EXPECT_EQ(stored.scan.romCase, 2u);
  EXPECT_EQ(stored.goodToolsOption, "-x");
}

TEST(LoadFile, ScansFoldersAndFoldsTheirSets) {
  test::TempDir dir;
  const std::string folder = dir.File("roms.v2");
  mkdir(folder.c_str(), 0700);
  mkdir((folder + "/dup").c_str(), 0700);
  test::WriteFile(folder + "/dup/a.bin", "abc");
  // The folder "dup" and the file "dup.bin" each make a set named "dup"; they fold into one set
  // holding both ROMs.
  test::WriteFile(folder + "/dup.bin", "d");  // a second set named "dup"
  test::RecordingContext context;
  SetList list;
  ASSERT_EQ(LoadFile(list, folder, true, ReadOptions{}, context).result, Result::Done);
  // A folder keeps its whole name as the header name, ".v2" included.
  EXPECT_EQ(list.header.name, "roms.v2");
  EXPECT_EQ(list.filePath, folder);
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(list.games[0].roms.size(), 2u);
  EXPECT_EQ(list.games[0].roms[0].crc, 0x352441C2u);
  ASSERT_EQ(context.messenger.messages.size(), 1u);
  EXPECT_EQ(context.messenger.messages[0].textId, kStrDuplicatesFolded);

  const std::string empty = dir.File("empty");
  mkdir(empty.c_str(), 0700);
  SetList nothing;
  EXPECT_EQ(LoadFile(nothing, empty, true, ReadOptions{}, test::Silent()).result, Result::Empty);
}

TEST(LoadFile, EveryRealDatLoads) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const char* files[] = {"MAME v0.124b.dat",
                         "HBMAME.dat",
                         "Neo-Geo 20080325.dat",
                         "Nokia Java Apps (20080209).dat",
                         "Sony - PlayStation 2.dat",
                         "test-cmp.dat",
                         "64bit.dat",
                         "doublespace.dat"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    SetList list;
    EXPECT_EQ(LoadFile(list, test::SharedFile("clrmamepro/") + name, true, ReadOptions{}, test::Silent()).result,
              Result::Done);
    EXPECT_GT(list.SetCount(), 0u);
  }
  SetList big;
  LoadFile(big, test::SharedFile("clrmamepro/MAME v0.124b.dat"), true, ReadOptions{}, test::Silent());
  // Exact counts for the largest list guard against sets dropped or added while parsing.
  EXPECT_EQ(big.games.size(), 6996u);
  EXPECT_EQ(big.resources.size(), 35u);
  EXPECT_EQ(big.header.name, "MAME v0.124b");
}

}  // namespace quorvane
