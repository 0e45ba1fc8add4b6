/*
 * Tests importing a list by running a program: looking its path up in the program table, reading a
 * version and date from its banner line, and running fake shell-script programs whose answers and
 * run order are recorded. The fixture gives every test a temporary folder, read options with short
 * time limits and an empty SetList. On teardown it checks that no child process and no capture
 * file is left. Scripts are made by Program, which also sets a fixed modification time, and by
 * Answering, which routes each option to a canned text and logs the option to runs.txt.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "TestSupport.h"
#include "import/ClrMameProReader.h"
#include "import/ExecutableImport.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "platform/ProgramFolder.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// A two-set list that the fake programs print for -listinfo.
constexpr const char* kListInfo =
    "game (\n\tname pacman\n\tdescription \"Pac-Man\"\n\tyear 1980\n"
    "\trom ( name pacman.6e size 4096 crc c1e6ab10 )\n)\n"
    "game (\n\tname puckman\n\trom ( name pm1.6e size 4096 crc f36e88ab )\n)\n";

// The files a run may leave in the program's folder.
int CaptureFilesLeft() {
  int count = 0;
  // Counts entries in the program folder whose names begin with the capture prefix; rfind at
  // position 0 only tests the start.
  for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder())) {
    count += entry.path().filename().string().rfind("Quorvane-", 0) == 0 ? 1 : 0;
  }
  return count;
}

// waitpid with -1 and WNOHANG fails with ECHILD only when this process has no children at all. A
// running child gives 0, and a finished one is reaped and returns its pid, so either case makes
// this false.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Asks to cancel once the n-th program run has started.
class CancelInRun : public ProgressSink {
 public:
  explicit CancelInRun(int run) : run_(run) {}
  // Counts each extracting status text as the start of one program run.
  void SetStatusText(const std::string& text) override { runs_ += text == LoadString(kStrStatusExtracting) ? 1 : 0; }
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  // Asks to cancel from the run-th run on, so the earlier runs finish normally.
  bool CheckCancel() override { return runs_ >= run_; }

 private:
  int run_;
  int runs_ = 0;
};

class ExecutableImportTest : public ::testing::Test {
 protected:
  // A one-second time-out, polled every 20 ms with a 200 ms grace, keeps the hung-program cases
  // short.
  ExecutableImportTest() {
    options.userName = "Chris";
    options.goodToolsOption = "-db";
    options.childLimits.timeoutMs = 1000;
    options.childLimits.pollMs = 20;
    options.childLimits.graceMs = 200;
  }
  // Checked after every test: a run must not leave a child process or a capture file behind, even
  // when it fails or is cancelled.
  ~ExecutableImportTest() override {
    EXPECT_TRUE(NoChildLeft());
    EXPECT_EQ(CaptureFilesLeft(), 0);
  }

  // A fake program `name` in the folder `folder` (made when missing): a
  // shell script whose modification date is 7 June 2005.
  std::string Program(const std::string& folder, const std::string& name, const std::string& script) {
    std::filesystem::create_directories(dir.File(folder));
    const std::string path = dir.File(folder + "/" + name);
    test::WriteFile(path, script);
    chmod(path.c_str(), 0755);
    // tm_year counts from 1900 and tm_mon from 0; a tm_isdst of -1 lets mktime work out daylight
    // saving itself.
    std::tm local{};
    local.tm_year = 105;
    local.tm_mon = 5;
    local.tm_mday = 7;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    const utimbuf times{when, when};
    // The version tests expect this date whenever a banner gives none.
    utime(path.c_str(), &times);
    return path;
  }
  // A script answering "-listinfo", "-listxml" and the GoodTools option with
  // the given texts (nothing when null), and printing `banner` without
  // options. Each run's first argument is noted in "runs.txt" beside it.
  std::string Answering(const std::string& folder, const std::string& name, const char* listinfo, const char* listxml,
                        const char* banner, const char* database = nullptr) {
    // The script appends its first argument in brackets to runs.txt, so a run without arguments
    // logs [].
    std::string script = "#!/bin/sh\necho \"[$1]\" >> \"$(dirname \"$0\")/runs.txt\"\ncase \"$1\" in\n";
    const auto answer = [&](const char* option, const char* text) {
      // Each text goes into a here-document with a quoted delimiter, so the shell expands nothing
      // in it.
      if (text != nullptr) script += std::string(option) + ") cat <<'END'\n" + text + "\nEND\n;;\n";
    };
    answer("-listinfo", listinfo);
    answer("-listxml", listxml);
    answer("-db", database);
    // The pattern '' matches an empty first argument, which is the run without options.
    answer("''", banner);
    // Any other option prints an error and exits with status 1, like a program that lacks that
    // option.
    script += "*) echo \"unknown option $1\" >&2; exit 1;;\nesac\n";
    return Program(folder, name, script);
  }
  std::string Runs(const std::string& folder) const { return test::ReadFile(dir.File(folder + "/runs.txt")); }

  test::TempDir dir;
  ReadOptions options;
  SetList list;
};

}  // namespace

// The whole upper-cased path is matched, not only the file name, and the first matching row wins.
// So the folder mame names /opt/mame/GoodNES, and pinmame is told apart from mame.
TEST(ProgramTable, WholeUpperCasedPathInTableOrder) {
  struct Case {
    const char* path;
    const char* name;  // null: no program
  };
  const Case cases[] = {
      {"/opt/mame/GoodNES", "MAME"},      {"/opt/emus/pinmame", "PinMAME"}, {"/opt/emus/mame", "MAME"},
      {"/opt/emus/sname", "SNAME"},       {"/opt/emus/Raine32", "RAINE"},   {"/opt/emus/mess", "MESS"},
      {"/opt/goodtools/gen", "GoodTool"}, {"/opt/emus/snes9x", nullptr},    {"/usr/games/mame", "MAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ProgramRow* row = FindProgram(c.path);
    if (c.name == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_STREQ(row->name, c.name);
    }
  }
}

// The date in parentheses becomes year-month-day with two digits for month and day, so day 1
// becomes 01. A two-digit year gets its century, Dez reads like Dec, and an unknown month is kept
// upper-cased. Text without parentheses is kept as it is, and an unclosed parenthesis is cut off.
// The marker must match in case, or the call returns false and leaves version alone.
TEST(BannerVersion, VersionAndDateFromTheBanner) {
  struct Case {
    const char* line;
    const char* marker;
    const char* version;  // null: the marker is missing
  };
  const Case cases[] = {
      {"M.A.M.E. v0.61 (Nov 24 2002)", "M.A.M.E. v", "0.61 (2002-11-24)"},
      {"M.A.M.E. v0.78 (Nov  1 2003) - Multiple Arcade Machine Emulator", "M.A.M.E. v", "0.78 (2003-11-01)"},
      {"  M.E.S.S. v0.36b14 (jan 13 00)", "M.E.S.S. v", "0.36b14 (2000-01-13)"},
      {"PinMAME v1.30 (January 5 2004)", "PinMAME v", "1.30 (2004-01-05)"},
      {"S.N.A.M.E. v0.1 (Dez 31 2001)", "S.N.A.M.E. v", "0.1 (2001-12-31)"},
      {"S.N.A.M.E. v0.1 (Dec 31 2001)", "S.N.A.M.E. v", "0.1 (2001-12-31)"},
      {"M.A.M.E. v0.5 (Foo 3 1999)", "M.A.M.E. v", "0.5 (1999-FOO-03)"},
      {"M.A.M.E. v0.37 beta 7", "M.A.M.E. v", "0.37 beta 7"},
      {"M.A.M.E. v0.37 (beta", "M.A.M.E. v", "0.37"},
      {"m.a.m.e. v0.37 (Nov 1 2000)", "M.A.M.E. v", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string version = "unchanged";
    EXPECT_EQ(BannerVersion(c.line, c.marker, version), c.version != nullptr);
    EXPECT_EQ(version, c.version != nullptr ? c.version : "unchanged");
  }
}

// The list is asked for first, then the banner in a run without options. The name and category
// come from the table, the version from the banner, and the description joins them as name v
// version.
TEST_F(ExecutableImportTest, EmulatorListAndBanner) {
  const std::string mame =
      Answering("mame", "mame", kListInfo, nullptr, "M.A.M.E. v0.61 (Nov 24 2002) - Multiple Arcade Machine Emulator");
  test::RecordingContext context;
  ASSERT_EQ(ImportExecutable(list, mame, options, context), Result::Done);
  EXPECT_EQ(Runs("mame"), "[-listinfo]\n[]\n");
  EXPECT_EQ(list.filePath, mame);
  EXPECT_EQ(list.header.name, "MAME");
  EXPECT_EQ(list.header.category, "Multi Game Arcade Emulator");
  EXPECT_EQ(list.header.version, "0.61 (2002-11-24)");
  EXPECT_EQ(list.header.description, "MAME v0.61 (2002-11-24)");
  EXPECT_EQ(list.header.author, "Chris");
  ASSERT_EQ(list.games.size(), 2u);
  EXPECT_EQ(list.games[0].roms[0].crc, 0xc1e6ab10u);
  EXPECT_EQ(context.progress.statusTexts.front(), LoadString(kStrStatusExtracting));
  EXPECT_TRUE(context.messenger.messages.empty());

  // Detected by its execute bit and "#!", loaded and linked like any list.
  EXPECT_EQ(DetectFileKind(mame), FileKind::Executable);
  SetList loaded;
  ASSERT_EQ(LoadFile(loaded, mame, true, options, test::Silent()).result, Result::Done);
  EXPECT_EQ(loaded.header.description, "MAME v0.61 (2002-11-24)");
  EXPECT_EQ(loaded.games.size(), 2u);
}

// Without a banner match the version stays empty and the description is just the table name.
TEST_F(ExecutableImportTest, WithoutBannerTheTableNamesTheList) {
  const std::string mess = Answering("emus", "mess", kListInfo, nullptr, "no banner here");
  ASSERT_EQ(ImportExecutable(list, mess, options, test::Silent()), Result::Done);
  EXPECT_EQ(list.header.name, "MESS");
  EXPECT_EQ(list.header.description, "MESS");
  EXPECT_EQ(list.header.category, "Multi Emulator Super System");
  EXPECT_EQ(list.header.version, "");
}

// Only one run happens. The first line of the -listinfo output serves as the banner and, lacking a
// date, gets the script's modification date. The emulator block inside the list does not replace
// the table name.
TEST_F(ExecutableImportTest, RaineBannerComesFromItsListAndTheFileDate) {
  const std::string listinfo =
      std::string("\x1B[1m RAINE (680x0 Arcade Emulation) 0.43.2 (c)1998-2005 Raine Team\x1B[0m\r\n") +
      "emulator (\n\tname \"Raine32\"\n)\n" + kListInfo;
  const std::string raine = Answering("emus", "raine32", listinfo.c_str(), nullptr, nullptr);
  ASSERT_EQ(ImportExecutable(list, raine, options, test::Silent()), Result::Done);
  EXPECT_EQ(Runs("emus"), "[-listinfo]\n");
  EXPECT_EQ(list.header.name, "RAINE");
  EXPECT_EQ(list.header.version, "0.43.2 (2005-06-07)");
  EXPECT_EQ(list.header.description, "RAINE v0.43.2 (2005-06-07)");
  EXPECT_EQ(list.games.size(), 2u);
}

// Needs shared data: importing the captured output through a program must give the same sets and
// ROMs as reading the file directly.
TEST_F(ExecutableImportTest, RealRaineOutput) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const std::string captured = test::SharedFile("listinfo/RAINE Listinfo.dat");
  const std::string raine =
      Program("raine", "raine", "#!/bin/sh\n[ \"$1\" = -listinfo ] && exec cat \"" + captured + "\"\n");
  ASSERT_EQ(ImportExecutable(list, raine, options, test::Silent()), Result::Done);
  SetList direct;
  ASSERT_EQ(ReadClrMameProDat(direct, ListSource::File(captured), test::Silent()), Result::Done);
  EXPECT_EQ(list.games.size(), direct.games.size());
  EXPECT_EQ(list.RomCount(), direct.RomCount());
  EXPECT_EQ(list.header.description, "RAINE v0.43.2 (2005-06-07)");
}

// -listinfo fails, so -listxml is tried and no banner run follows; the version comes from that
// list's own header.
TEST_F(ExecutableImportTest, ProgramsWithoutListinfoAreAskedForTheirXmlList) {
  // The -listxml output goes through detection, whatever list format it is.
  const std::string pinmame =
      Answering("pinmame", "pinmame", nullptr,
                "clrmamepro ( name x version 2.5 )\ngame ( name t rom ( name a crc 1 ) )", "PinMAME v9 (Jan 1 2000)");
  ASSERT_EQ(ImportExecutable(list, pinmame, options, test::Silent()), Result::Done);
  EXPECT_EQ(Runs("pinmame"), "[-listinfo]\n[-listxml]\n");
  EXPECT_EQ(list.header.name, "PinMAME");
  EXPECT_EQ(list.header.version, "2.5");
  EXPECT_EQ(list.header.description, "PinMAME v2.5");
  EXPECT_EQ(list.games.size(), 1u);
}

// When no input format reads the XML, the import must fail and the test is skipped. Otherwise,
// with no banner date, the version shows (unknown).
TEST_F(ExecutableImportTest, TodaysMameThroughItsXmlList) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const std::string xml = test::SharedFile("xml/mame0251-listxml-pacman.xml");
  const std::string mame = Program("games", "mame",
                                   "#!/bin/sh\necho \"[$1]\" >> \"$(dirname \"$0\")/runs.txt\"\n"
                                   "[ \"$1\" = -listxml ] && exec cat \"" +
                                       xml +
                                       "\"\n"
                                       "echo 'Unknown command: -listinfo' >&2\nexit 1\n");
  const Result result = ImportExecutable(list, mame, options, test::Silent());
  EXPECT_EQ(Runs("games"), "[-listinfo]\n[-listxml]\n");
  const InputFormat* format = FindInputFormat(DetectFileKind(xml));
  if (format == nullptr || format->read == nullptr) {
    EXPECT_EQ(result, Result::Failed);
    GTEST_SKIP() << "no input format reads MAME's -listxml output in this build";
  }
  ASSERT_EQ(result, Result::Done);
  EXPECT_EQ(list.header.name, "MAME");
  EXPECT_EQ(list.header.version, "0.251 (unknown)");
  EXPECT_EQ(list.header.description, "MAME v0.251 (unknown)");
  EXPECT_NE(list.FindGame("pacman"), nullptr);
  EXPECT_NE(list.FindGame("puckman"), nullptr);
}

// A tool runs first without options to check its banner, then with the database option, then once
// more without options. The name comes from the banner before the colon, and the version from V
// 3.14 plus the file date. The extensions follow the program file's name: lines alternate .rom and
// .v64, and year and maker go into the name before the extension, which clears extensionCut.
TEST_F(ExecutableImportTest, GoodToolsDatabaseBannerAndWarning) {
  const char* banner = "GoodNES: Tallowin's NES ROM tool V 3.14 ";
  const std::string good =
      Answering("tools", "GoodN64", nullptr, nullptr, banner, "NoDB specified\n1 = B | 1999 | Maker\n2 = A (U)\n# end");
  test::RecordingContext context;
  ASSERT_EQ(ImportExecutable(list, good, options, context), Result::Done);
  EXPECT_EQ(Runs("tools"), "[]\n[-db]\n[]\n");
  EXPECT_EQ(list.filePath, good);
  EXPECT_EQ(list.header.name, "GoodNES");
  EXPECT_EQ(list.header.version, "3.14 (2005-06-07)");
  EXPECT_EQ(list.header.description, "GoodNES v3.14 (2005-06-07)");
  EXPECT_EQ(list.header.category, "Tallowin's GoodTools");
  EXPECT_EQ(list.header.author, "Chris");
  ASSERT_EQ(list.games.size(), 2u);
  EXPECT_EQ(list.games[0].roms[0].name, "A (U).v64");  // the second line of the database
  EXPECT_EQ(list.games[1].roms[0].name, "B (1999) (Maker).rom");
  EXPECT_FALSE(list.games[1].roms[0].extensionCut);
  // A list read from a tool's database brings exactly one warning message.
  ASSERT_EQ(context.messenger.messages.size(), 1u);
  EXPECT_EQ(context.messenger.messages[0].textId, kStrGoodToolsCrcWarning);
  EXPECT_EQ(context.messenger.messages[0].captionId, kStrCaptionWarning);
  EXPECT_EQ(context.messenger.messages[0].icon, MessageIcon::Exclamation);

  // Without a person watching there is no warning; a banner without ":"
  // leaves the table's name, and the version is the file's date.
  const std::string plain = Answering("plain", "GoodGen", nullptr, nullptr, "GoodGen by Tallowin", "1 = G");
  test::RecordingContext quiet(0, false);
  ASSERT_EQ(ImportExecutable(list, plain, options, quiet), Result::Done);
  EXPECT_EQ(list.header.name, "GoodTool");
  EXPECT_EQ(list.header.version, "2005-06-07");
  EXPECT_EQ(list.header.description, "GoodTool (2005-06-07)");
  // The file name GoodGen gives .bin.
  EXPECT_EQ(list.games[0].roms[0].name, "G.bin");
  EXPECT_TRUE(quiet.messenger.messages.empty());
}

// A banner without the tool's marker fails after the first run with no message. A missing database
// option fails after the banner run, with a message naming the missing option.
TEST_F(ExecutableImportTest, GoodToolsNeedsItsBannerAndTheOption) {
  const std::string other = Answering("good", "GoodNES", nullptr, nullptr, "Some other tool", "1 = G");
  test::RecordingContext context;
  EXPECT_EQ(ImportExecutable(list, other, options, context), Result::Failed);
  EXPECT_EQ(Runs("good"), "[]\n");
  EXPECT_TRUE(context.messenger.messages.empty());

  const std::string good = Answering("good2", "GoodNES", nullptr, nullptr, "GoodNES: Tallowin", "1 = G");
  options.goodToolsOption.clear();
  EXPECT_EQ(ImportExecutable(list, good, options, context), Result::Failed);
  EXPECT_EQ(Runs("good2"), "[]\n");
  ASSERT_EQ(context.messenger.messages.size(), 1u);
  EXPECT_EQ(context.messenger.messages[0].textId, kStrGoodToolsOptionMissing);
}

// Each case must fail both through ImportExecutable and through LoadFile, and leave no child
// behind. The sleeping and SIGTERM-ignoring scripts must be stopped within the time-out and grace,
// garbage output must not yield a list, and a file without #! or without an execute bit is
// rejected.
TEST_F(ExecutableImportTest, BadProgramsFailWithoutLeavingAnythingBehind) {
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
  };
  const Case cases[] = {
      {"sleeps past the time-out", "#!/bin/sh\nsleep 30\n", 0755},
      {"ignores SIGTERM", "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 0.05; done\n", 0755},
      {"prints binary garbage", "#!/bin/sh\nprintf '\\000\\377\\376 ( ( \\001\\n\\r)))\\n\\200\\033[0m'\n", 0755},
      {"exits at once with status 1", "#!/bin/sh\nexit 1\n", 0755},
      {"script without #!", "echo game\n", 0755},
      {"not a program", "hello\n", 0755},
      {"not executable", "#!/bin/sh\necho game\n", 0644},
  };
  std::filesystem::create_directories(dir.File("mame"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same path is rewritten for each case.
    const std::string path = dir.File("mame/bad");
    test::WriteFile(path, c.text);
    chmod(path.c_str(), c.mode);
    EXPECT_EQ(ImportExecutable(list, path, options, test::Silent()), Result::Failed);
    SetList loaded;
    EXPECT_EQ(LoadFile(loaded, path, true, options, test::Silent()).result, Result::Failed);
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST_F(ExecutableImportTest, CancelWhileTheProgramRuns) {
  // Raised to 20 seconds, so the cancel, not the time-out, has to end the 30-second sleep.
  options.childLimits.timeoutMs = 20000;
  const std::string mame = Program("mame", "mame", "#!/bin/sh\nsleep 30\n");
  test::RecordingContext context(3);
  EXPECT_EQ(ImportExecutable(list, mame, options, context), Result::Cancelled);

  // Cancelled in the banner run that follows the list: no list is kept.
  struct Case {
    const char* folder;
    const char* name;
    const char* script;
    int run;  // the run to cancel in
  };
  // In the mess case, run 1 answers -listinfo and run 2, the banner run, sleeps. In the tool case,
  // run 1 prints the banner and creates done, run 2 answers -db, and run 3 finds done and sleeps;
  // the cd puts done beside the script.
  const Case cases[] = {
      {"mess", "mess", "[ \"$1\" = -listinfo ] && exec echo 'game ( name g )'\nsleep 30\n", 2},
      {"good", "GoodNES",
       "[ \"$1\" = -db ] && exec echo '1 = G'\n[ -e done ] && exec sleep 30\ntouch done\necho 'GoodNES: Tallowin'\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Program(c.folder, c.name, std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\"\n") + c.script);
    CancelInRun progress(c.run);
    OperationContext cancelling(&progress, nullptr, true);
    EXPECT_EQ(ImportExecutable(list, path, options, cancelling), Result::Cancelled);
    EXPECT_TRUE(list.games.empty());
  }
}

// Any execute bit counts, even one for others only (0601), and an ELF header counts like #!.
// Content rules are tried first, so a DAT, or a first line a content rule matches, keeps its own
// kind despite the execute bit.
TEST(DetectPrograms, ExecuteBitAndFirstBytesAfterTheContentRules) {
  struct Case {
    const char* what;
    std::string bytes;
    mode_t mode;
    FileKind kind;
  };
  const Case cases[] = {
      {"script", "#!/bin/sh\necho\n", 0755, FileKind::Executable},
      {"ELF binary", std::string("\177ELF\2\1\1\0\0", 9), 0700, FileKind::Executable},
      {"only others may run it", "#!/bin/sh\n", 0601, FileKind::Executable},
      {"not executable", "#!/bin/sh\necho\n", 0644, FileKind::Unknown},
      {"no #!", "echo\n", 0755, FileKind::Unknown},
      {"a content rule first", "#!/usr/bin/crc-tool\n", 0755, FileKind::CrcList},
      {"a DAT with an execute bit", "clrmamepro (\n", 0755, FileKind::ClrMameProDat},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("file");
    test::WriteFile(path, c.bytes);
    chmod(path.c_str(), c.mode);
    EXPECT_EQ(DetectFileKind(path), c.kind);
    std::filesystem::remove(path);
  }
  // Bytes in memory have no mode, so even a #! text is not an executable.
  EXPECT_EQ(DetectFileKind(ListSource::Bytes("#!/bin/sh\n", "mame")), FileKind::Unknown);
}

}  // namespace quorvane
