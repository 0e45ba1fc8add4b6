#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/FileKind.h"

namespace quorvane {

TEST(DetectFileKind, FirstNonEmptyLineDecides) {
  struct Case {
    const char* name;
    std::string bytes;
    FileKind kind;
  };
  const Case cases[] = {
      {"list.txt", "\n\n   game (\n", kClrMameProDat},
      {"a.dat", "clrmamepro (\n", kClrMameProDat},
      {"a.dat", "Resource (", kClrMameProDat},
      {"a.dat", "\xEF\xBB\xBF" "clrmamepro (\n", kClrMameProDat},
      {"a.dat", "  [games]  \n", kRomCenterDat},
      {"a.dat", "[CREDITS]", kRomCenterDat},
      {"a.dat", "[CREDITS] x", kUnknown},
      {"a.crc", "game (\n", kCrcList},
      {"a.txt", "# Nes CRC list\n", kCrcList},
      {"a.txt", "NoDB specified\n", kCrcList},
      {"a.txt", "You have 10 of 20 known Nes roms (plus 0 bad)\n", kGoodHaveMiss},
      {"a.txt", "You have 10 of 20 known Nes ROMs\n", kUnknown},
      {"a.txt", "You have 1 of 20 known (5 excluded)\n", kGoodHaveMiss},
      {"a.txt", "You are missing 3 of 20 known Nes sets (plus 2 bad)\n", kGoodHaveMiss},
      {"a.txt", "N: \"new.nes\"  O: \"old.nes\"\n", kGoodRenameLog},
      {"a.txt", "NEW: \"new.nes\"  OLD: \"old.nes\"\n", kGoodRenameLog},
      {"a.log", "pacman [folder: roms] - missing rom\n", kClrMameProLog},
      {"a.log", "No problems with currently set options", kClrMameProLog},
      {"a.log", "wrong name: x\n", kClrMameProLog},
      {"a.exe", "", kExecutable},
      {"a.dat", "", kUnknown},
      {"a.dat", "hello", kUnknown},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.bytes);
    test::WriteFile(dir.File(c.name), c.bytes);
    EXPECT_EQ(DetectFileKind(dir.File(c.name)), c.kind);
  }
  EXPECT_EQ(DetectFileKind(dir.Path()), kFolder);
  EXPECT_EQ(DetectFileKind(dir.File("missing.dat")), kUnknown);
}

}  // namespace quorvane
