/*
 * Tests TextFile and ReadTextLine, which split a file into lines. Lines writes the bytes to a
 * temporary file and reads until ReadTextLine returns false, recording the file position after
 * each line, so the tests check both line contents and how far each read advanced.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/TextFile.h"

namespace quorvane {

namespace {

std::vector<std::string> Lines(const std::string& bytes, std::vector<uint64_t>* positions = nullptr) {
  test::TempDir dir;
  test::WriteFile(dir.File("f.txt"), bytes);
  TextFile file;
  EXPECT_TRUE(file.Open(dir.File("f.txt")));
  std::vector<std::string> lines;
  std::string line;
  while (ReadTextLine(file, line)) {
    lines.push_back(line);
    if (positions != nullptr) positions->push_back(file.Position());
  }
  return lines;
}

}  // namespace

TEST(TextFile, FourLineEndsAndAnUnterminatedLastLine) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  };
  // LF, CR LF, LF CR and a lone CR each end one line, and two equal ends in a row give an empty
  // line. A NUL drops the rest of its line, and a leading UTF-8 byte-order mark is skipped. A lone
  // line end gives one empty line.
  const Case cases[] = {
      {"empty file", "", V{}},
      {"LF", "a\nb\n", V{"a", "b"}},
      {"CR LF", "a\r\nb\r\n", V{"a", "b"}},
      {"LF CR", "a\n\rb", V{"a", "b"}},
      {"lone CR", "a\rb", V{"a", "b"}},
      {"CR CR is two ends", "a\r\rb", V{"a", "", "b"}},
      {"LF LF is two ends", "a\n\nb", V{"a", "", "b"}},
      {"CR LF CR LF", "a\r\n\r\nb", V{"a", "", "b"}},
      {"only a line end", "\n", V{""}},
      {"NUL ends the text", std::string("ab\0cd\nef", 8), V{"ab", "ef"}},
      {"byte-order mark skipped", "\xEF\xBB\xBFgame (\n", V{"game ("}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lines(c.bytes), c.lines);
  }
}

TEST(TextFile, PositionsStandBehindEachLineEndAcrossBlocks) {
  // Lines straddle the internal block size, and a CR LF pair is split at
  // the block border.
  std::string bytes(1 << 20, 'x');
  // The CR is the last byte of the first MiB and its LF the first of the next, so the first line
  // is (1 << 20) - 1 bytes and its position is (1 << 20) + 1. "short\n" adds 6, and the
  // unterminated last line ends at the file size.
  bytes[(1 << 20) - 1] = '\r';
  bytes += "\nshort\n";
  bytes += std::string(3 << 20, 'y');
  std::vector<uint64_t> positions;
  const auto lines = Lines(bytes, &positions);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), (1u << 20) - 1);
  EXPECT_EQ(lines[1], "short");
  EXPECT_EQ(lines[2].size(), 3u << 20);
  EXPECT_EQ(positions, (std::vector<uint64_t>{(1u << 20) + 1, (1u << 20) + 7, bytes.size()}));
}

TEST(TextFile, OnlyRegularFilesOpen) {
  test::TempDir dir;
  TextFile file;
  EXPECT_FALSE(file.Open(dir.Path()));
  EXPECT_FALSE(file.Open(dir.File("missing")));
}

}  // namespace quorvane
