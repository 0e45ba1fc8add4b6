/*
 * Checks that the first non-blank line, the file's extension and its mode decide the detected
 * kind. A file on disk and the same bytes in memory must get the same answer in each case.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"

namespace quorvane {

TEST(DetectFileKind, FirstNonEmptyLineDecides) {
  struct Case {
    const char* name;
    std::string bytes;
    FileKind kind;
  };
  // A leading UTF-8 byte order mark and blank lines are skipped, and spaces around [games] are
  // allowed, but extra text after [CREDITS] is not. A .crc name gives a CRC list even when the
  // text looks like a DAT, and .exe gives an executable even when empty.
  const Case cases[] = {
      {"list.txt", "\n\n   game (\n", FileKind::ClrMameProDat},
      {"a.dat", "clrmamepro (\n", FileKind::ClrMameProDat},
      {"a.dat", "Resource (", FileKind::ClrMameProDat},
      {"a.dat",
       "\xEF\xBB\xBF"
       "clrmamepro (\n",
       FileKind::ClrMameProDat},
      {"a.dat", "  [games]  \n", FileKind::RomCenterDat},
      {"a.dat", "[CREDITS]", FileKind::RomCenterDat},
      {"a.dat", "[CREDITS] x", FileKind::Unknown},
      {"a.crc", "game (\n", FileKind::CrcList},
      {"a.txt", "# Nes CRC list\n", FileKind::CrcList},
      {"a.txt", "NoDB specified\n", FileKind::CrcList},
      {"a.txt", "You have 10 of 20 known Nes roms (plus 0 bad)\n", FileKind::GoodHaveMiss},
      {"a.txt", "You have 10 of 20 known Nes ROMs\n", FileKind::Unknown},
      {"a.txt", "You have 1 of 20 known (5 excluded)\n", FileKind::GoodHaveMiss},
      {"a.txt", "You are missing 3 of 20 known Nes sets (plus 2 bad)\n", FileKind::GoodHaveMiss},
      {"a.txt", "N: \"new.nes\"  O: \"old.nes\"\n", FileKind::GoodRenameLog},
      {"a.txt", "NEW: \"new.nes\"  OLD: \"old.nes\"\n", FileKind::GoodRenameLog},
      {"a.log", "pacman [folder: roms] - missing rom\n", FileKind::ClrMameProLog},
      {"a.log", "No problems with currently set options", FileKind::ClrMameProLog},
      {"a.log", "wrong name: x\n", FileKind::ClrMameProLog},
      {"a.exe", "", FileKind::Executable},
      {"a.dat", "", FileKind::Unknown},
      {"a.dat", "hello", FileKind::Unknown},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.bytes);
    test::WriteFile(dir.File(c.name), c.bytes);
    EXPECT_EQ(DetectFileKind(dir.File(c.name)), c.kind);
    EXPECT_EQ(DetectFileKind(ListSource::Bytes(c.bytes, c.name)), c.kind);
  }
  // A folder is reported as a folder, and a missing path as Unknown rather than an error.
  EXPECT_EQ(DetectFileKind(dir.Path()), FileKind::Folder);
  EXPECT_EQ(DetectFileKind(dir.File("missing.dat")), FileKind::Unknown);
}

}  // namespace quorvane
