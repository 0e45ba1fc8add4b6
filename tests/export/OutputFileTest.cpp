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
