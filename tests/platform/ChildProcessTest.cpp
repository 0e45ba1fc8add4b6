/*
 * Tests RunCaptured and CaptureFile by writing small shell scripts into a temporary folder and
 * running them with short limits, capturing their standard output in a CaptureFile. The fixture's
 * Run makes a fresh capture file for every call, so Output() reads only the latest run. Each test
 * checks the Result, the captured text and progress reports. Tests that stop a program also check
 * through ProcessGone and NoChildLeft that neither the program, its own children nor an unreaped
 * child remain.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "platform/ChildProcess.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Whether the process is gone: no longer there, or only a zombie that its
// new parent has yet to reap. Waits up to two seconds for it to go.
bool ProcessGone(const std::string& pid) {
  for (int i = 0; i < 200; ++i) {
    const std::string stat = test::ReadFile("/proc/" + pid + "/stat");
    // The state letter follows the command name in parentheses. That name may itself hold ')', so
    // the last one is searched, and close + 2 skips ") " to reach the letter.
    const size_t close = stat.rfind(')');
    // An empty read means the /proc entry is gone, so the process has already been reaped.
    if (stat.empty() || (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// True when this process has no child, reaped or not.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

class ChildProcessTest : public ::testing::Test {
 protected:
  ChildProcessTest() {
    // Short limits keep the failing cases quick; tests that must outlast them raise timeoutMs
    // themselves.
    limits.timeoutMs = 1000;
    limits.pollMs = 20;
    limits.graceMs = 300;
  }
  // A program file in the test's folder: `text` with the given mode.
  std::string Program(const std::string& name, const std::string& text, mode_t mode = 0755) {
    const std::string path = dir.File(name);
    test::WriteFile(path, text);
    // The mode is set after writing so the caller decides the execute bit; the "no execute bit"
    // case relies on 0644 sticking.
    chmod(path.c_str(), mode);
    return path;
  }
  Result Run(const std::vector<std::string>& arguments, OperationContext& context = test::Silent()) {
    // Replacing the previous capture file here is what keeps Output() from mixing in an earlier
    // run's text.
    output = std::make_unique<CaptureFile>();
    EXPECT_TRUE(output->Create({dir.Path() + "/"}));
    return RunCaptured(arguments, *output, limits, context);
  }
  std::string Output() const { return test::ReadFile(output->ReadPath()); }

  test::TempDir dir;
  ChildLimits limits;
  std::unique_ptr<CaptureFile> output;
};

}  // namespace

TEST_F(ChildProcessTest, CapturesStandardOutputOfTheArgumentsAsGiven) {
  const std::string program = Program("args.sh",
                                      "#!/bin/sh\n"
                                      "printf '[%s]\\n' \"$@\"\n"
                                      "pwd\n"
                                      "echo error >&2\n"
                                      "if read line; then echo \"input $line\"; else echo 'no input'; fi\n");
  test::RecordingContext context;
  // The space, the quotes and the empty argument each come back as one bracketed line, so
  // arguments are passed unsplit and unquoted. The stderr line is missing from the output and read
  // finds no input.
  ASSERT_EQ(Run({program, "a b", "\"q\" 'r'", ""}, context), Result::Done);
  // pwd prints the resolved folder, so the temporary path is made canonical before comparing.
  const std::string folder = std::filesystem::canonical(dir.Path()).string();
  EXPECT_EQ(Output(), "[a b]\n[\"q\" 'r']\n[]\n" + folder + "\nno input\n");
  EXPECT_EQ(context.progress.statusTexts, std::vector<std::string>{LoadString(kStrStatusExtracting)});
  EXPECT_EQ(context.progress.positions.back(), 500);
  EXPECT_TRUE(NoChildLeft());
  // The capture file has no name: nothing is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ChildProcessTest, RelativeProgramPathsStillWorkInTheOutputFolder) {
  test::TempDir elsewhere;
  const std::string program = Program("hello.sh", "#!/bin/sh\necho hello\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  output = std::make_unique<CaptureFile>();
  ASSERT_TRUE(output->Create({elsewhere.Path() + "/"}));
  // "hello.sh" is relative to the working folder at the call, not to the output folder the program
  // runs in.
  const Result result = RunCaptured({"hello.sh"}, *output, limits, test::Silent());
  // Restored before any check, so later tests do not keep working in a folder that TempDir
  // removes.
  std::filesystem::current_path(before);
  EXPECT_EQ(result, Result::Done);
  EXPECT_EQ(Output(), "hello\n");
}

TEST_F(ChildProcessTest, EndsProgramsThatRunTooLongOrWriteTooMuch) {
  struct Case {
    const char* what;
    const char* script;
    int timeoutMs;  // the writers have time enough: only their size can stop them soon
  };
  // Each prints the ids of the processes that must be gone afterwards.
  const Case cases[] = {
      {"sleeps past the time-out", "echo $$\nsleep 30 &\necho $!\nwait\n", 1000},
      {"ignores SIGTERM", "trap '' TERM\necho $$\nsleep 30 &\necho $!\nwhile :; do sleep 0.05; done\n", 1000},
      {"writes endlessly", "echo $$\nexec cat /dev/zero\n", 60000},
      {"writes on after the size limit", "trap '' XFSZ\necho $$\ncat /dev/zero\nsleep 30\n", 60000},
  };
  // At 1 << 20 = 1048576 bytes the writers are stopped well before their 60-second time-out.
  limits.maxOutputBytes = 1 << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    limits.timeoutMs = c.timeoutMs;
    const std::string program = Program("bad.sh", std::string("#!/bin/sh\n") + c.script);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({program}), Result::Failed);
    // Ten seconds is far below the writers' time-out, so passing shows the size limit ended them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Only the start is parsed, because the writers fill the rest with zero bytes. The first token
    // that does not start with a digit ends the loop.
    std::istringstream pids(Output().substr(0, 100));
    for (std::string pid; pids >> pid && std::isdigit(static_cast<unsigned char>(pid[0]));) {
      // The background sleep's id is checked too, so ending only the shell would fail here.
      EXPECT_TRUE(ProcessGone(pid)) << pid;
    }
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST_F(ChildProcessTest, CancelStopsTheProgram) {
  const std::string program = Program("sleep.sh", "#!/bin/sh\necho $$\nsleep 30\n");
  test::RecordingContext context(3);
  // Twenty seconds leaves cancellation as the only thing that can end the run in time.
  limits.timeoutMs = 20000;
  EXPECT_EQ(Run({program}, context), Result::Cancelled);
  EXPECT_EQ(context.progress.polls, 3);
  // The first output line is the shell's own id from echo $$.
  EXPECT_TRUE(ProcessGone(Output().substr(0, Output().find('\n'))));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ChildProcessTest, ExitStatusDoesNotCountButDeathBySignalDoes) {
  // A nonzero exit status still counts as Done and keeps the output.
  EXPECT_EQ(Run({Program("exit.sh", "#!/bin/sh\necho some\nexit 1\n")}), Result::Done);
  EXPECT_EQ(Output(), "some\n");
  // Killing itself with SIGSEGV makes the run Failed even though some output was written.
  EXPECT_EQ(Run({Program("crash.sh", "#!/bin/sh\necho partial\nkill -SEGV $$\n")}), Result::Failed);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ChildProcessTest, WhatCannotBeStartedFails) {
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"missing", dir.File("missing")},
      {"script without #!", Program("plain.sh", "echo hi\n")},
      {"not a program", Program("text.txt", "hello\x01\x02")},
      {"no execute bit", Program("noexec.sh", "#!/bin/sh\necho hi\n", 0644)},
      {"a folder", dir.Path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run({c.path}), Result::Failed);
    // A failed start leaves the capture file empty.
    EXPECT_EQ(output->Size(), 0u);
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ChildProcessTest, CaptureFilesAreFreshAndTakeTheFirstFolderThatWorks) {
  test::TempDir second;
  CaptureFile first;
  // The missing first folder is skipped and the second is used.
  ASSERT_TRUE(first.Create({dir.File("missing/"), second.Path() + "/"}));
  EXPECT_EQ(first.Folder(), second.Path() + "/");
  CaptureFile other;
  ASSERT_TRUE(other.Create({second.Path() + "/"}));
  ASSERT_EQ(write(first.Descriptor(), "abc", 3), 3);
  EXPECT_EQ(first.Size(), 3u);
  // Two capture files in one folder stay apart: writing to one leaves the other empty.
  EXPECT_EQ(other.Size(), 0u);
  EXPECT_EQ(test::ReadFile(first.ReadPath()), "abc");
  EXPECT_TRUE(std::filesystem::is_empty(second.Path()));
  CaptureFile none;
  // When no listed folder works, Create fails.
  EXPECT_FALSE(none.Create({dir.File("missing/")}));
}

}  // namespace quorvane
