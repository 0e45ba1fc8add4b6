#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "TestSupport.h"
#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/SaveList.h"

namespace quorvane {

TEST(OutputFile, ReplacesTheTargetOnlyOnCommit) {
  test::TempDir dir;
  const std::string target = dir.File("t.txt");
  test::WriteFile(target, "old");
  {
    OutputFile file;
    ASSERT_TRUE(file.Create(target));
    file.Write("a\nb\r\n");
    EXPECT_EQ(test::ReadFile(target), "old");
  }  // destroyed without commit: discarded
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  OutputFile file;
  ASSERT_TRUE(file.Create(target));
  file.Write("a\nb\r\n");
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(test::ReadFile(target), "a\r\nb\r\r\n");
}

TEST(OutputFile, FailuresLeaveNothingBehind) {
  test::TempDir dir;
  OutputFile file;
  EXPECT_FALSE(file.Create(dir.File("missing/x.dat")));
  EXPECT_FALSE(file.Create(dir.Path()));  // a folder is never replaced

  // A write error half-way (a file size limit stands in for a full disk):
  // the writer fails and the old file survives untouched.
  const std::string target = dir.File("big.dat");
  test::WriteFile(target, "old");
  SetList list;
  for (int i = 0; i < 20000; ++i) list.games.push_back(test::Set("g" + std::to_string(i), {test::Rom("r", 1, 1)}));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limited);
  const Result result = WriteClrMameProDat(list, target, test::Silent());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, Result::Failed);
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Ending the program from the terminal or the session while a file is being
// written leaves no hidden temporary file behind, and the program still ends
// by the signal.
TEST(OutputFileDeathTest, EndingSignalsRemoveTheTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    test::TempDir dir;
    const std::string target = dir.File("out.dat");
    test::WriteFile(target, "old");
    EXPECT_EXIT(
        {
          // The child is a fork: it writes into the parent's folder.
          std::signal(signal, SIG_DFL);
          OutputFile file;
          if (!file.Create(target)) std::_Exit(1);
          file.Write(std::string(3 << 20, 'x'));  // past the buffer: the file holds data
          std::raise(signal);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(test::ReadFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  }
}

// A signal that is ignored (as under nohup) stays ignored while writing.
TEST(OutputFile, IgnoredSignalsStayIgnored) {
  test::TempDir dir;
  const auto saved = std::signal(SIGHUP, SIG_IGN);
  OutputFile file;
  ASSERT_TRUE(file.Create(dir.File("out.dat")));
  EXPECT_EQ(std::signal(SIGHUP, saved), SIG_IGN);
  file.Write("x");
  EXPECT_TRUE(file.Commit());
}

// A link named as the output is followed: its target gets the new text and
// keeps its mode, and every link of the chain stays a link.
TEST(OutputFile, ReplacesTheTargetOfALink) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("real"));
  const std::string real = dir.File("real/list.dat");
  test::WriteFile(real, "old");
  chmod(real.c_str(), 0640);
  ASSERT_EQ(symlink("real/list.dat", dir.File("link.dat").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("link.dat").c_str(), dir.File("chain.dat").c_str()), 0);
  ASSERT_EQ(symlink("real/new.dat", dir.File("dangling.dat").c_str()), 0);
  ASSERT_EQ(symlink("loop.dat", dir.File("loop.dat").c_str()), 0);

  OutputFile file;
  ASSERT_TRUE(file.Create(dir.File("chain.dat")));
  file.Write("new\n");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(test::ReadFile(real), "new\r\n");
  struct stat status {};
  ASSERT_EQ(stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.dat")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("chain.dat")));

  // A dangling link gets its target created; a loop is refused.
  ASSERT_TRUE(file.Create(dir.File("dangling.dat")));
  file.Write("n");
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.dat")));
  EXPECT_EQ(test::ReadFile(dir.File("real/new.dat")), "n");
  EXPECT_FALSE(file.Create(dir.File("loop.dat")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("real")), {}), 2);
}

TEST(OutputFile, FoldersAndSpecialFilesAreNoOutputPaths) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  test::WriteFile(dir.File("file"), "x");
  struct Case {
    std::string path;
    OutputPathFault fault;
  };
  const Case cases[] = {
      {"", OutputPathFault::None},
      {dir.File("new"), OutputPathFault::None},
      {dir.File("file"), OutputPathFault::None},
      {dir.Path(), OutputPathFault::Folder},
      {dir.Path() + "/", OutputPathFault::Folder},
      {dir.File("missing/"), OutputPathFault::Folder},
      {dir.File("fifo"), OutputPathFault::NotRegularFile},
      {"/dev/null", OutputPathFault::NotRegularFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CheckOutputPath(c.path), c.fault);
  }
  // The writers refuse them too, without writing beside them.
  SetList list;
  list.games.push_back(test::Set("g", {test::Rom("r", 1, 1)}));
  EXPECT_EQ(WriteClrMameProDat(list, dir.Path() + "/", test::Silent()), Result::Failed);
  EXPECT_EQ(WriteClrMameProDat(list, dir.File("fifo"), test::Silent()), Result::Failed);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(OutputFile, CancelDeletesThePartialFile) {
  test::TempDir dir;
  const std::string target = dir.File("c.dat");
  test::WriteFile(target, "old");
  SetList list;
  for (int i = 0; i < 10; ++i) list.games.push_back(test::Set("g" + std::to_string(i), {test::Rom("r", 1, 1)}));
  test::RecordingContext cancelling(5);
  EXPECT_EQ(WriteClrMameProDat(list, target, cancelling), Result::Cancelled);
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace quorvane
