/*
 * Tests splitting a path into folder, title and extension, and making text usable as a file name.
 */
#include <gtest/gtest.h>

#include "util/FileNameUtil.h"
#include "util/PathUtil.h"

namespace quorvane {

TEST(PathUtil, SplitsAtTheLastComponent) {
  struct Case {
    const char* path;
    const char* folder;
    const char* title;
    const char* extension;
  };
  // The folder keeps its trailing slash. The extension is taken only from the last component,
  // after its last dot, so a leading dot leaves the title empty.
  const Case cases[] = {
      {"/dats/Neo.dat", "/dats/", "Neo", "dat"},
      {"list", "", "list", ""},
      {"a.b.c", "", "a.b", "c"},
      {"/home/me/my.dats/list", "/home/me/my.dats/", "list", ""},
      {"/roms/", "/roms/", "", ""},
      {"dir/.hidden", "dir/", "", "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileFolder(c.path), c.folder);
    EXPECT_EQ(FileTitle(c.path), c.title);
    EXPECT_EQ(FileExtension(c.path), c.extension);
  }
}

TEST(FileNameUtil, MakeFileNameSafeReplacesWhatFileNamesCannotHold) {
  // Slashes and the bar become hyphens, wildcards and angle brackets underscores, and the double
  // quote an apostrophe; the colon and the blank are kept.
  std::string text = "a/b\\c|d?e*f<g>h\"i: j";
  MakeFileNameSafe(text);
  EXPECT_EQ(text, "a-b-c-d_e_f_g_h'i: j");
}

}  // namespace quorvane
