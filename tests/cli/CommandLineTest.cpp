/*
 * Tests the command-line conversion mode in two ways: by calling the argument parser directly, and
 * by running the built program through the shell in a temporary folder. The runs are checked by
 * exit status, standard-error lines and the files left behind. RunProgram captures standard error
 * into a file that it reads and then deletes. Tests that touch settings point QUORVANE_REGISTRY,
 * or a TempRegistry, at a private file. FakeIrcClient stands in for a WeeChat pipe reader, and
 * SeveralInputsTest prepares the lists for runs with several inputs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "cli/CommandLine.h"
#include "platform/Registry.h"

namespace quorvane {

namespace {

// status is -1 when the program did not exit normally, for example when killed by a signal; errors
// holds everything it wrote to standard error.
struct ProgramRun {
  int status;
  std::string errors;
};

// Runs the program like a user would, in `folder`.
ProgramRun RunProgram(const std::string& folder, const std::string& arguments) {
  // Standard error goes to a file inside the run folder and standard output is dropped, so tests
  // see only the error lines.
  const std::string errors = folder + "/.stderr";
  // A run that hangs fails the test instead of stopping the whole suite.
  const std::string command =
      "cd '" + folder + "' && timeout 60 '" + QUORVANE_BINARY + "' " + arguments + " >/dev/null 2>'" + errors + "'";
  const int raw = std::system(command.c_str());
  // WEXITSTATUS is meaningful only after WIFEXITED, hence the -1 otherwise.
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(errors)};
  // Deleted so the next run in the same folder does not find an old capture.
  std::remove(errors.c_str());
  return run;
}

// The smallest loadable list, one game holding one rom, used wherever the content does not matter.
const char* const kDat = "clrmamepro ( name n version 1 )\ngame ( name g rom ( name r size 1 crc 1 ) )\n";

}  // namespace

// Options count only as whole arguments: "/l=x/rcdat" is an input path ending in rcdat, not the
// RomCenter switch. Where an option repeats, the first value wins: a, not b; c, not d. Quotes
// around a value are removed, and /L=, /S=, /RCDAT and /GET match in upper case too. A bare path
// such as "./foo" sets no input, yet the run is still conversion mode because of /s=.
TEST(CommandLine, ParsesOptionsAsWholeArguments) {
  struct Case {
    std::vector<std::string> args;
    bool hasInput;
    const char* input;
    const char* output;
    OutputKind kind;
  };
  const Case cases[] = {
      {{"/l=a.dat"}, true, "a.dat", "", OutputKind::ClrMameProDat},
      {{"/L=\"my list.dat\"", "/S=out"}, true, "my list.dat", "out", OutputKind::ClrMameProDat},
      {{"/l=a", "/L=b", "/s=c", "/S=d"}, true, "a", "c", OutputKind::ClrMameProDat},
      {{"/bat", "/RCDAT", "/l=x"}, true, "x", "", OutputKind::RomCenterDat},
      {{"/l=x/rcdat", "/txt"}, true, "x/rcdat", "", OutputKind::SimpleList},
      {{"/GET", "/l=x"}, true, "x", "", OutputKind::GetList},
      {{"./foo", "/s=y"}, false, "", "y", OutputKind::ClrMameProDat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_TRUE(IsConversionMode(c.args));
    const ConversionRequest request = ParseConversionArguments(c.args);
    EXPECT_EQ(request.hasInput, c.hasInput);
    EXPECT_EQ(request.inputPath, c.input);
    EXPECT_EQ(request.outputPath, c.output);
    EXPECT_EQ(request.kind, c.kind);
  }
  // Arguments with none of the program's options mean window mode.
  EXPECT_FALSE(IsConversionMode({"--help", "list.dat"}));
}

// Over ssh or in a service there is no display: one line on standard error
// and the usage exit status, not an abort inside Qt.
TEST(CommandLine, WithoutADisplayTheWindowModeSaysSoAndEnds) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  // The display variables are saved and unset so the run sees no display, then restored for later
  // tests; a variable that was unset before stays unset.
  std::map<std::string, std::string> saved;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (const char* value = std::getenv(variable)) saved[variable] = value;
    unsetenv(variable);
  }
  const ProgramRun window = RunProgram(dir.Path(), "a.dat");
  const ProgramRun converted = RunProgram(dir.Path(), "/l=a.dat /s=b.dat");
  for (const auto& [variable, value] : saved) setenv(variable.c_str(), value.c_str(), 1);

  // Window mode ends with status 2 and exactly one line, which names the "/l=" form as the way to
  // convert without a window.
  EXPECT_EQ(window.status, 2);
  EXPECT_EQ(std::count(window.errors.begin(), window.errors.end(), '\n'), 1) << window.errors;
  EXPECT_NE(window.errors.find("no window can be opened"), std::string::npos) << window.errors;
  EXPECT_NE(window.errors.find("\"/l=\""), std::string::npos) << window.errors;
  // Conversions need no display.
  EXPECT_EQ(converted.status, kExitOk) << converted.errors;
}

TEST(CommandLine, ConvertsAndReportsFailures) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  test::WriteFile(dir.File("list.txt"), kDat);
  test::WriteFile(dir.File("junk.dat"), "not a list\n");

  // Without /s= the output is the input name with the .dat extension, so list.txt becomes
  // list.dat, written with CRLF line ends.
  const ProgramRun converted = RunProgram(dir.Path(), "'/l=list.txt'");
  EXPECT_EQ(converted.status, kExitOk);
  EXPECT_EQ(converted.errors, "");
  EXPECT_EQ(test::ReadFile(dir.File("list.dat")).substr(0, 14), "clrmamepro (\r\n");

  // Quotes inside the /l= value are stripped, and /s=b gets the .dat extension added.
  EXPECT_EQ(RunProgram(dir.Path(), "'/l=\"a.dat\"' /s=b").status, kExitOk);
  EXPECT_FALSE(test::ReadFile(dir.File("b.dat")).empty());

  struct Case {
    const char* arguments;
    int status;
    const char* named;
  };
  // Each failure ends with its own status and exactly one line naming the path. /cmdat has no
  // input. /l=a.dat alone would write a.dat itself, and ./a resolves to that same file. A missing
  // folder in the output path fails the write for any kind.
  const Case failures[] = {
      {"/cmdat", kExitNoInput, "/l="},
      {"/l=missing.dat", kExitLoadFailed, "missing.dat"},
      {"/l=junk.dat /s=j.dat", kExitLoadFailed, "junk.dat"},
      {"/l=a.dat", kExitWouldOverwriteInput, "a.dat"},
      {"/l=a.dat /s=./a", kExitWouldOverwriteInput, "a.dat"},
      {"/l=a.dat /s=nofolder/x.dat", kExitWriteFailed, "nofolder/x.dat"},
      {"/l=a.dat /s=nofolder/o.bat /bat", kExitWriteFailed, "nofolder/o.bat"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
  }
  EXPECT_EQ(test::ReadFile(dir.File("a.dat")), kDat);  // the input is never replaced

  // An XML list that is not well-formed cannot be loaded; "/xml" writes an
  // XML DAT with its extension.
  test::WriteFile(dir.File("cut.xml"), "<?xml version=\"1.0\"?>\n<datafile><game name=\"g\">\n");
  // The truncated XML fails to load, and no output file is created.
  const ProgramRun cut = RunProgram(dir.Path(), "/l=cut.xml /s=cut.dat");
  EXPECT_EQ(cut.status, kExitLoadFailed);
  EXPECT_NE(cut.errors.find("cut.xml"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("cut.dat")));
  EXPECT_EQ(RunProgram(dir.Path(), "/l=a.dat /s=a2 /xml").status, kExitOk);
  EXPECT_EQ(test::ReadFile(dir.File("a2.xml")).substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  // Reading the written XML back and saving a ClrMamePro DAT gives the same bytes b.dat has from
  // the same list, so the XML round trip keeps the list intact.
  EXPECT_EQ(RunProgram(dir.Path(), "/l=a2.xml /s=a3.dat").status, kExitOk);
  EXPECT_EQ(test::ReadFile(dir.File("a3.dat")), test::ReadFile(dir.File("b.dat")));

  test::WriteFile(dir.File("empty.dat"), "clrmamepro ( name e )\n");
  EXPECT_EQ(RunProgram(dir.Path(), "/l=empty.dat /s=e2.dat").status, kExitOk);
  const std::string empty = test::ReadFile(dir.File("e2.dat"));  // an empty list is still written
  // A list with a header but no games still gets its header written and no game block.
  EXPECT_EQ(empty.substr(0, 25), "clrmamepro (\r\n\tname \"e\"\r\n");
  EXPECT_EQ(empty.find("game ("), std::string::npos);
}

// A FIFO, socket or device is no list: it is refused at once, never waited on.
TEST(CommandLine, RefusesSpecialFilesAsInput) {
  test::TempDir dir;
  // Nothing ever writes to this FIFO. If the program opened it for reading, the run would block
  // until the timeout in RunProgram ends it, so the one-line refusal shows it was never waited on.
  ASSERT_EQ(mkfifo(dir.File("fifo.dat").c_str(), 0600), 0);
  test::WriteFile(dir.File("a.dat"), kDat);
  struct Case {
    const char* arguments;
    const char* named;
  };
  // A FIFO named by /m= gives the generic load message without the path, unlike the two /l= cases.
  const Case cases[] = {
      {"/l=fifo.dat /s=o.dat", "quorvane: cannot load fifo.dat: not a regular file\n"},
      {"/l=/dev/zero /s=o.dat", "quorvane: cannot load /dev/zero: not a regular file\n"},
      {"/l=a.dat /m=fifo.dat /s=o.dat",
       "quorvane: Die Datei konnte nicht geladen werden, weil sie keine Daten enthält oder ein unbekanntes Format "
       "besitzt.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, kExitLoadFailed);
    EXPECT_EQ(run.errors, c.named);
    // No output appears for any refused input.
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));
  }
}

// A folder or a special file named as the output is an error with its
// reason; nothing is written into the folder or beside the file.
TEST(CommandLine, RefusesFoldersAndSpecialFilesAsOutput) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  mkdir(dir.File("outdir").c_str(), 0700);
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    const char* arguments;
    const char* errors;
  };
  // outdir exists and newdir does not: a trailing slash marks a folder even when it does not
  // exist, and the refusal creates nothing.
  const Case cases[] = {
      {"/l=a.dat /s=outdir/", "quorvane: cannot write outdir/: it names a folder\n"},
      {"/l=a.dat /s=outdir", "quorvane: cannot write outdir: it names a folder\n"},
      {"/l=a.dat /s=newdir/", "quorvane: cannot write newdir/: it names a folder\n"},
      {"/l=a.dat /s=fifo", "quorvane: cannot write fifo: not a regular file\n"},
      {"/l=a.dat /s=/dev/full /txt", "quorvane: cannot write /dev/full: not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, kExitWriteFailed);
    EXPECT_EQ(run.errors, c.errors);
  }
  // After the refusals the folder is still empty and no folder was created. No output with an
  // added extension appears beside the FIFO or the device.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("outdir")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("newdir")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("fifo.dat")));
  EXPECT_FALSE(std::filesystem::exists("/dev/full.txt"));

  // A scanned folder without "/s=" is still written beside it.
  mkdir(dir.File("roms").c_str(), 0700);
  test::WriteFile(dir.File("roms/a.bin"), "abc");
  const test::TempRegistry hive;
  EXPECT_EQ(RunProgram(dir.Path(), "/l=roms/").status, kExitOk);
  // The default output for a scanned folder is its name plus .dat beside it, even though a folder
  // named as the output is refused.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("roms.dat")));
}

// The written data reaches the disk before the rename makes it the output,
// and the folder after it, so a power loss leaves the old file or the new
// one. Watched with strace, which shows each descriptor's file.
TEST(CommandLine, SyncsTheDataBeforeTheRenameAndTheFolderAfter) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  const std::string trace = dir.File("trace.txt");
  // strace -f follows child processes and -y prints the file behind each descriptor, so the order
  // of fsync and rename can be read from the trace.
  const std::string command = "cd '" + dir.Path() + "' && strace -f -y -o '" + trace +
                              "' -e trace=fsync,fdatasync,rename,renameat,renameat2 '" + QUORVANE_BINARY +
                              "' /l=a.dat /s=o.dat >/dev/null 2>&1";
  // If strace is missing or cannot attach, the test is skipped rather than failed.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir.File("o.dat"))) {
    GTEST_SKIP() << "strace cannot watch the program here";
  }
  const std::string calls = test::ReadFile(trace);
  // This finds the rename that creates o.dat. Its target is the last quoted argument, hence the
  // closing parenthesis.
  const size_t rename = calls.find("\"o.dat\")");
  ASSERT_NE(rename, std::string::npos) << calls;
  // Returns the trace line starting at pos, or an empty string for npos, so the find checks below
  // fail instead of reading out of range.
  const auto lineAt = [&](size_t pos) {
    return pos == std::string::npos ? std::string() : calls.substr(pos, calls.find('\n', pos) - pos);
  };
  // The first fsync in the whole trace must come before the rename and be on the temporary file,
  // whose name begins with .o.dat. in the same folder. If no fsync is found, npos is larger than
  // rename and the check fails.
  const size_t dataSync = calls.find("fsync(");
  EXPECT_LT(dataSync, rename) << calls;
  EXPECT_NE(lineAt(dataSync).find("/.o.dat."), std::string::npos) << calls;
  // The first fsync after the rename must be on the folder itself and succeed. strace prints
  // resolved paths, hence canonical.
  const std::string folderSync = lineAt(calls.find("fsync(", rename));
  EXPECT_NE(folderSync.find("<" + std::filesystem::canonical(dir.Path()).string() + ">) = 0"), std::string::npos)
      << calls;
}

TEST(CommandLine, ScansFolders) {
  test::TempDir dir;
  // Settings are read from a .reg file inside the test folder; until it is written, the defaults
  // apply.
  const std::string hive = dir.File("registry.reg");
  setenv("QUORVANE_REGISTRY", hive.c_str(), 1);
  mkdir(dir.File("roms").c_str(), 0700);
  mkdir(dir.File("roms/set").c_str(), 0700);
  test::WriteFile(dir.File("roms/set/a.bin"), "abc");
  // bad.zip is not a real archive, so unpacking it fails.
  test::WriteFile(dir.File("roms/bad.zip"), "no archive");

  // A damaged archive is reported on one line; the list is still written.
  const ProgramRun scanned = RunProgram(dir.Path(), "'/l=roms/' '/s=out.dat'");
  EXPECT_EQ(scanned.status, kExitOk);
  EXPECT_EQ(scanned.errors,
            "quorvane: Beim Scannen der gepackten Dateien traten Fehler auf. Eine oder mehrere ZIP-Dateien "
            "ließen sich nicht entpacken. Diese Dateien wurden ignoriert oder es wurde keine MD5 für sie "
            "berechnet.\n");
  const std::string written = test::ReadFile(dir.File("out.dat"));
  // The list is named after the folder, and each subfolder becomes a game holding its files.
  // 352441c2 is the CRC-32 of the three bytes abc.
  EXPECT_NE(written.find("\tname \"roms\"\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("game (\r\n\tname \"set\"\r\n\tdescription \"set\"\r\n"
                         "\trom ( name \"a.bin\" size 3 crc 352441c2 )\r\n)"),
            std::string::npos)
      << written;

  // Without "/s=" the list goes beside the folder.
  EXPECT_EQ(RunProgram(dir.Path(), "'/l=roms/'").status, kExitOk);
  // The output is byte for byte the same as the one written with /s=out.dat.
  EXPECT_EQ(test::ReadFile(dir.File("roms.dat")), written);

  // With MD5s a file that cannot be read ends the scan, naming the file.
  std::remove(dir.File("roms/bad.zip").c_str());
  // This hive turns CreateMD5 on for the next run.
  test::WriteFile(hive,
                  "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Scan]\n"
                  "\"CreateMD5\"=dword:00000001\n");
  // A link to /proc/self/mem, which cannot be read from its start. With MD5s on, the failed read
  // ends the run with the load status and one line naming the file.
  ASSERT_EQ(symlink("/proc/self/mem", dir.File("roms/set/mem.bin").c_str()), 0);
  const ProgramRun failed = RunProgram(dir.Path(), "'/l=roms' '/s=out2.dat'");
  EXPECT_EQ(failed.status, kExitLoadFailed);
  EXPECT_NE(failed.errors.find("/roms/set/mem.bin: "), std::string::npos) << failed.errors;
  EXPECT_EQ(std::count(failed.errors.begin(), failed.errors.end(), '\n'), 1);
  // Unset so that later tests do not pick up this hive.
  unsetenv("QUORVANE_REGISTRY");
}

// A damaged settings file would silently change what a run does (here a
// scan without the MD5s it asks for): the run says so once and goes on with
// the defaults.
TEST(CommandLine, SaysOnceThatTheSettingsFileIsDamaged) {
  test::TempDir dir;
  const std::string hive = dir.File("registry.reg");
  setenv("QUORVANE_REGISTRY", hive.c_str(), 1);
  mkdir(dir.File("roms").c_str(), 0700);
  test::WriteFile(dir.File("roms/a.bin"), "abc");
  test::WriteFile(dir.File("a.dat"), kDat);
  // Unlike the line in ScansFolders, CreateMD5=1 lacks the quotes and the dword: form, and the
  // expected message treats the file as damaged.
  test::WriteFile(hive, "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Scan]\nCreateMD5=1\n");
  const std::string damaged =
      "quorvane: Die Einstellungsdatei " + hive + " ist beschädigt. Es gelten die Standardwerte.\n";
  struct Case {
    const char* arguments;
    std::string errors;
  };
  // The warning comes first and only once per run, even when a merge adds its own line after it.
  const Case cases[] = {
      {"/l=roms/ /s=o.dat", damaged},
      {"/l=a.dat /m=roms /s=m.dat", damaged + "quorvane: Es wurden 1 Spiele und 1 ROMs hinzugefügt.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.errors, c.errors);
  }
  // With the defaults in force, the scanned list has no MD5s.
  EXPECT_EQ(test::ReadFile(dir.File("o.dat")).find("md5"), std::string::npos);
  unsetenv("QUORVANE_REGISTRY");
}

TEST(CommandLine, WritesEveryKind) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  struct Case {
    const char* arguments;
    const char* output;
    const char* start;
  };
  // Without /s= the output is named after the input with the kind's extension. /s=rc gets .dat for
  // /rcdat, and /TXT also matches in upper case. Only the start of each file is compared.
  const Case cases[] = {
      {"/l=a.dat /s=rc /rcdat", "rc.dat", "[CREDITS]\r\n"},
      {"/l=a.dat /bat", "a.bat", "@echo off\r\n"},
      {"/l=a.dat /TXT", "a.txt", "n (1)\r\n\r\ng\r\n"},
      {"/l=a.dat /s=get.txt /get", "get.txt", "n (1)\r\n\r\n---[ GAMES ]---\r\n\r\nget g.zip\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(test::ReadFile(dir.File(c.output)).substr(0, std::string(c.start).size()), c.start);
  }
}

TEST(CommandLine, ReportsReplacedRomCenterFieldsOnStandardError) {
  test::TempDir dir;
  // Per the expected message, the game name contains the character that RomCenter DATs use as a
  // field separator. The name fills four fields, so four replacements are reported and each copy
  // has ? in its place.
  test::WriteFile(dir.File("a.dat"),
                  "game ( name \"g\xAC"
                  "1\" rom ( name r size 1 crc 1 ) )\n");
  const ProgramRun run = RunProgram(dir.Path(), "/l=a.dat /s=rc.dat /rcdat");
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.errors,
            "quorvane: In 4 Feldern standen Zeichen, die eine RomCenter-DAT nicht enthalten kann (Trennzeichen ¬ "
            "oder Zeilenumbruch). Sie wurden durch \"?\" ersetzt.\n");
  EXPECT_NE(test::ReadFile(dir.File("rc.dat")).find("\xACg?1\xACg?1\xACg?1\xACg?1\xACr\xAC"), std::string::npos);
}

}  // namespace quorvane

namespace quorvane {

TEST(CommandLine, ParsesListOperationsInTheirOrder) {
  // Filter, remove and merge steps keep argument order, including a second, empty /f= whose value
  // stays empty; the /l= input is not a step. Neither "/DESC" nor "x/desc" sets matchDescriptions.
  const ConversionRequest request = ParseConversionArguments(
      {"/f=*(U)*", "/l=a.dat", "/r=\"b c.dat\"", "/m=m.dat", "/keep", "/nocase", "/DESC", "x/desc", "/f="});
  ASSERT_EQ(request.steps.size(), 4u);
  const ListStep::Kind kinds[] = {ListStep::Kind::Filter, ListStep::Kind::Remove, ListStep::Kind::Merge,
                                  ListStep::Kind::Filter};
  const char* values[] = {"*(U)*", "b c.dat", "m.dat", ""};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(request.steps[i].kind, kinds[i]);
    EXPECT_EQ(request.steps[i].value, values[i]);
  }
  EXPECT_TRUE(request.keepMatching);
  EXPECT_TRUE(request.ignoreCase);
  EXPECT_FALSE(request.matchDescriptions);  // whole lower-case words only
}

TEST(CommandLine, RunsListOperationsInOrderBeforeWriting) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"),
                  "clrmamepro ( name a )\n"
                  "game ( name one rom ( name r1 size 1 crc 11 ) )\n"
                  "game ( name \"two (U)\" rom ( name r2 size 2 crc 22 ) )\n"
                  "game ( name three rom ( name r3 size 3 crc 33 ) )\n");
  test::WriteFile(dir.File("have.dat"), "game ( name x rom ( name other size 2 crc 22 ) )\n");
  test::WriteFile(dir.File("more.dat"), "game ( name four rom ( name r4 size 4 crc 44 ) )\n");
  test::WriteFile(dir.File("junk.dat"), "not a list\n");
  // Collects the set names in a written file. A tab-indented name line counts only when the line
  // before it begins with "game (", which skips the header's name. rfind starts from at - 2 to
  // step over the CRLF that ends the previous line.
  const auto sets = [&](const std::string& file) {
    std::string names;
    const std::string text = test::ReadFile(dir.File(file));
    for (size_t at = text.find("\tname \""); at != std::string::npos; at = text.find("\tname \"", at + 1)) {
      if (text.compare(text.rfind('\n', at - 2) + 1, 6, "game (") != 0) continue;
      names += text.substr(at + 7, text.find('"', at + 7) - at - 7) + ";";
    }
    return names;
  };

  struct Case {
    const char* arguments;
    const char* sets;
    const char* errors;
  };
  // /r= removes two (U) because its rom matches have.dat's by size and CRC, although the game and
  // rom names differ. Names come out sorted. /keep keeps the filter's matches instead of removing
  // them, and /nocase lets T* match three and two (U).
  const Case cases[] = {
      {"/l=a.dat /r=have.dat /s=o.dat", "one;three;", "quorvane: Es wurden 1 Spiele und 1 ROMs entfernt.\n"},
      {"/l=a.dat /m=more.dat /s=o.dat", "four;one;three;two (U);",
       "quorvane: Es wurden 1 Spiele und 1 ROMs hinzugefügt.\n"},
      {"'/l=a.dat' '/f=*(U)*' /keep /s=o.dat", "two (U);", "quorvane: Es wurden 2 Spiele und 0 ROMs entfernt.\n"},
      {"'/l=a.dat' '/f=T*' /nocase /s=o.dat", "one;", "quorvane: Es wurden 2 Spiele und 0 ROMs entfernt.\n"},
      // In argument order: the merged set is there to be filtered, or not yet.
      {"/l=a.dat /m=more.dat '/f=f*' /s=o.dat", "one;three;two (U);",
       "quorvane: Es wurden 1 Spiele und 1 ROMs hinzugefügt.\nquorvane: Es wurden 1 Spiele und 0 ROMs entfernt.\n"},
      {"/l=a.dat '/f=f*' /m=more.dat /s=o.dat", "four;one;three;two (U);",
       "quorvane: Es wurden 0 Spiele und 0 ROMs entfernt.\nquorvane: Es wurden 1 Spiele und 1 ROMs hinzugefügt.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::remove(dir.File("o.dat").c_str());
    const ProgramRun run = RunProgram(dir.Path(), c.arguments);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(sets("o.dat"), c.sets);
  }

  // An empty filter text is a usage error. A /m= or /r= list that cannot be loaded fails with the
  // load status and the generic message. No case writes an output.
  const Case failures[] = {
      {"/l=a.dat /f= /s=o.dat", "", "quorvane: Filtertext ist ungültig.\n"},
      {"/l=a.dat /m=missing.dat /s=o.dat", "",
       "quorvane: Die Datei konnte nicht geladen werden, weil sie keine Daten enthält oder ein unbekanntes Format "
       "besitzt.\n"},
      {"/l=a.dat /r=junk.dat /s=o.dat", "",
       "quorvane: Die Datei konnte nicht geladen werden, weil sie keine Daten enthält oder ein unbekanntes Format "
       "besitzt.\n"},
  };
  const int statuses[] = {kExitUsage, kExitLoadFailed, kExitLoadFailed};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(failures[i].arguments);
    std::remove(dir.File("o.dat").c_str());
    const ProgramRun run = RunProgram(dir.Path(), failures[i].arguments);
    EXPECT_EQ(run.status, statuses[i]);
    EXPECT_EQ(run.errors, failures[i].errors);
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));  // nothing written
  }
  // A list named by "/m=" or "/r=" is an input too.
  const ProgramRun overwrite = RunProgram(dir.Path(), "/l=a.dat /r=have.dat /s=have.dat");
  EXPECT_EQ(overwrite.status, kExitWouldOverwriteInput);
  // have.dat still holds its own content.
  EXPECT_NE(test::ReadFile(dir.File("have.dat")).find("name other"), std::string::npos);
}

// Merging a list with itself adds nothing: the written file is the one the
// list alone gives, merges included.
TEST(CommandLine, MergingAListWithItselfChangesNothing) {
  QUORVANE_REQUIRE_SHARED_DATA();
  test::TempDir dir;
  const std::string dat = "'/l=" + test::SharedFile("clrmamepro/MAME v0.124b.dat") + "'";
  ASSERT_EQ(RunProgram(dir.Path(), dat + " /s=alone.dat").status, kExitOk);
  const std::string merged = "'/m=" + test::SharedFile("clrmamepro/MAME v0.124b.dat") + "'";
  const ProgramRun run = RunProgram(dir.Path(), dat + " " + merged + " /s=merged.dat");
  EXPECT_EQ(run.status, kExitOk);
  // Every game in the second copy is already present, so the summary counts nothing added.
  EXPECT_EQ(run.errors, "quorvane: Es wurden 0 Spiele und 0 ROMs hinzugefügt.\n");
  EXPECT_TRUE(test::ReadFile(dir.File("alone.dat")) == test::ReadFile(dir.File("merged.dat")));
}

TEST(CommandLine, ListsFromProgramsAndCrcFiles) {
  test::TempRegistry registry;
  test::TempDir dir;
  // Writes an executable shell script in place of a program the list is read from.
  const auto program = [&](const std::string& name, const std::string& script) {
    test::WriteFile(dir.File(name), "#!/bin/sh\n" + script);
    chmod(dir.File(name).c_str(), 0755);
  };
  mkdir(dir.File("mame").c_str(), 0700);
  // The fake emulator prints kDat when called with -listinfo and a version line otherwise. The
  // expected description is built from that version line.
  program("mame/mame", std::string("[ \"$1\" = -listinfo ] && exec printf '%s' '") + kDat +
                           "'\necho 'M.A.M.E. v0.61 (Nov 24 2002)'\n");
  const ProgramRun emulator = RunProgram(dir.Path(), "'/l=mame/mame' /s=mame.dat");
  EXPECT_EQ(emulator.status, kExitOk);
  EXPECT_EQ(emulator.errors, "");
  EXPECT_NE(test::ReadFile(dir.File("mame.dat")).find("\tdescription \"MAME v0.61 (2002-11-24)\"\r\n"),
            std::string::npos);

  // A GoodTools program needs its database option from the settings.
  program("GoodNES", "[ \"$1\" = -db ] && exec echo '1234 = Game (U)'\necho 'GoodNES: Tallowin'\n");
  // Without the GoodToolsOption setting the load fails, and the message names the setting.
  const ProgramRun withoutOption = RunProgram(dir.Path(), "'/l=GoodNES' /s=nes.dat");
  EXPECT_EQ(withoutOption.status, kExitLoadFailed);
  EXPECT_NE(withoutOption.errors.find("(Einstellung \"GoodToolsOption\")."), std::string::npos) << withoutOption.errors;
  WriteRegValues({RegWrite::Text(kRegOptions, "GoodToolsOption", "-db")});
  // With the option set, the database lines become roms with no size and a zero-padded CRC.
  const ProgramRun withOption = RunProgram(dir.Path(), "'/l=GoodNES' /s=nes.dat");
  EXPECT_EQ(withOption.status, kExitOk);
  EXPECT_EQ(withOption.errors, "");  // the CRC warning is for the window only
  EXPECT_NE(test::ReadFile(dir.File("nes.dat")).find("\trom ( name \"Game (U).nes\" size - crc 00001234 )"),
            std::string::npos)
      << test::ReadFile(dir.File("nes.dat"));

  // A CRC file's fields after the name are folded into the set name together with the year and the
  // maker.
  test::WriteFile(dir.File("nes.crc"), "[nes]\n1234 = Game (U) | 1990 | Maker\n");
  EXPECT_EQ(RunProgram(dir.Path(), "'/l=nes.crc' /s=crc.dat").status, kExitOk);
  EXPECT_NE(test::ReadFile(dir.File("crc.dat")).find("\tname \"Game (1990) (Maker) (U)\""), std::string::npos);
}

namespace {

// A running IRC client for the program: a WeeChat pipe where the program
// looks for one, with this test as its reader. The program's settings and
// folders point into a temporary folder while the object lives.
class FakeIrcClient {
 public:
  // The reader is opened non-blocking, so this open does not wait for a writer and Received does
  // not wait for data. While it is open, the program can open the pipe for writing.
  FakeIrcClient() {
    std::filesystem::create_directories(dir.File("run/weechat"));
    pipe_ = dir.File("run/weechat/weechat_fifo_1");
    mkfifo(pipe_.c_str(), 0600);
    reader_ = open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    // HOME and XDG_RUNTIME_DIR point at the test folder, where the program looks for the pipe.
    setenv("HOME", dir.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.File("run").c_str(), 1);
    // The user's own WeeChat must never get the test's lines.
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("QUORVANE_REGISTRY", dir.File("registry.reg").c_str(), 1);
  }
  ~FakeIrcClient() {
    close(reader_);
    unsetenv("QUORVANE_REGISTRY");
  }
  // What the program wrote into the pipe so far.
  std::string Received() const {
    std::string bytes;
    char buffer[4096];
    // Reads until read returns 0 or -1. On an empty non-blocking pipe -1 comes at once, so this
    // returns only what is buffered. Each call gets only what arrived since the previous one.
    for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }
  // The client ends: nobody reads the pipe any more.
  void Stop() {
    // With no reader left the program cannot send, which the last case of the IRC test checks.
    close(reader_);
    reader_ = -1;
  }

  // Public so that tests can write their inputs into the same folder.
  test::TempDir dir;

 private:
  std::string pipe_;
  // -1 once Stop has closed the reader.
  int reader_ = -1;
};

}  // namespace

TEST(CommandLine, SendsToIrcAfterTheOperationsAndWritesOnlyWhenAsked) {
  FakeIrcClient client;
  test::WriteFile(client.dir.File("a.dat"),
                  "clrmamepro ( name a description \"A list\" )\n"
                  "game ( name one description One rom ( name r1 size 1 crc 11 ) )\n"
                  "game ( name two description Two rom ( name r2 size 2 crc 22 ) )\n");
  // The header and end lines frame every list sent; the header carries the list's description.
  const std::string header =
      "*/msg * \x02"
      "A list ROMs (1):\x02\n";
  const std::string end =
      "*/msg * \x02"
      "End of list\x02\n";

  // The filter runs first; without "/s=" or a kind nothing is written.
  ProgramRun run = RunProgram(client.dir.Path(), "/l=a.dat /f=two /irc=desc");
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.errors.rfind("quorvane: Es wurden 1 Spiele", 0), 0u) << run.errors;
  EXPECT_EQ(client.Received(), header + "*/msg * \x02\xC2\xB7\x02 One\n" + end);
  EXPECT_FALSE(std::filesystem::exists(client.dir.File("a.txt")));

  // Two /irc= values send both forms, and /txt asks for a file, so a.txt is written as well.
  run = RunProgram(client.dir.Path(), "/l=a.dat /irc=names /irc=both /txt");
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_TRUE(std::filesystem::exists(client.dir.File("a.txt")));
  const std::string received = client.Received();
  EXPECT_NE(received.find("*/msg * \x02\xC2\xB7\x02 two\n"), std::string::npos);
  EXPECT_NE(received.find("*/msg * \x02\xC2\xB7\x02 Two \x03"
                          "15[two]\x03\n"),
            std::string::npos);

  // A value it does not know is a usage error before anything is loaded.
  run = RunProgram(client.dir.Path(), "/l=a.dat /irc=all /s=b.dat");
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_FALSE(std::filesystem::exists(client.dir.File("b.dat")));
  EXPECT_EQ(client.Received(), "");

  // Without a client: message 104 and status 4, after the list was written.
  client.Stop();
  run = RunProgram(client.dir.Path(), "/l=a.dat /irc=names /s=b.dat");
  EXPECT_EQ(run.status, kExitIrcFailed);
  EXPECT_EQ(run.errors,
            "quorvane: Senden an IRC ist fehlgeschlagen. WeeChat läuft evtl. nicht, oder die FIFO-Erweiterung ist "
            "nicht aktiv.\n");
  EXPECT_TRUE(std::filesystem::exists(client.dir.File("b.dat")));
}

TEST(CommandLine, SendsTheStatisticsAsActions) {
  FakeIrcClient client;
  // A have-list text with 1 of 2 sets, plus settings that turn ExtraBar off.
  test::WriteFile(client.dir.File("have.txt"), "You have 1 of 2 known X (1) roms\r\n\r\nA\r\n");
  test::WriteFile(client.dir.File("registry.reg"),
                  "Windows Registry Editor Version 5.00\r\n\r\n[SOFTWARE\\Quorvane\\Options]\r\n"
                  "\"ExtraBar\"=dword:00000000\r\n");
  const ProgramRun run = RunProgram(client.dir.Path(), "/l=have.txt /irc=extra");
  EXPECT_EQ(run.status, kExitOk);
  // /irc=extra sends the statistics as two action lines, with Miss as the difference of Max and
  // Have.
  EXPECT_EQ(client.Received(), "*/me - X (1) stats:\n*/me - Max\x02 2 \x02- Have\x02 1 \x02- Miss\x02 1 \x02\n");
}

}  // namespace quorvane

namespace quorvane {

TEST(CommandLine, PathsAloneOpenTheWindow) {
  struct Case {
    std::vector<std::string> args;
    bool conversion;
  };
  // A run is conversion mode when any argument is one of the program's options. Paths that merely
  // end in a switch name, like /home/me/bat, are not options. /keep and /nocase count, but only in
  // lower case.
  const Case cases[] = {
      {{"/home/me/MAME.dat"}, false},
      {{"list.dat", "/usr/share/dats/"}, false},
      {{"/home/me/bat", "./keep"}, false},
      {{"/home/me/a.dat", "/l=b.dat"}, true},
      {{"/L=b.dat"}, true},
      {{"/o=out"}, true},
      {{"/irc=names"}, true},
      {{"/bat"}, true},
      {{"/GET"}, true},
      {{"/keep"}, true},
      {{"/nocase"}, true},
      {{"/Keep"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(IsConversionMode(c.args), c.conversion);
  }
}

TEST(CommandLine, ParsesSeveralInputsAndKinds) {
  const ConversionRequest request =
      ParseConversionArguments({"/L=b.dat", "/txt", "/l=\"a b.dat\"", "/o=\"out dir\"", "/cmdat", "/l=c"});
  // inputPaths keep argument order, and inputPath is the first of them. The /o= folder has its
  // quotes removed.
  EXPECT_EQ(request.inputPaths, (std::vector<std::string>{"b.dat", "a b.dat", "c"}));
  EXPECT_EQ(request.inputPath, "b.dat");
  EXPECT_TRUE(request.hasOutputFolder);
  EXPECT_EQ(request.outputFolder, "out dir");
  // kinds does not follow argument order: /txt comes before /cmdat, yet ClrMameProDat is first,
  // and kind is that first entry.
  EXPECT_EQ(request.kinds, (std::vector<OutputKind>{OutputKind::ClrMameProDat, OutputKind::SimpleList}));
  EXPECT_EQ(request.kind, OutputKind::ClrMameProDat);
}

class SeveralInputsTest : public ::testing::Test {
 protected:
  // Each test gets its own settings file and three inputs. b.dat shares the game one with a.dat
  // but with another rom, and junk.dat is not a list.
  SeveralInputsTest() {
    setenv("QUORVANE_REGISTRY", dir.File("registry.reg").c_str(), 1);
    test::WriteFile(dir.File("a.dat"),
                    "clrmamepro ( name a description \"List A\" )\n"
                    "game ( name one rom ( name r1 size 1 crc 11 ) )\n");
    test::WriteFile(dir.File("b.dat"),
                    "clrmamepro ( name b description \"List B\" )\n"
                    "game ( name two rom ( name r2 size 2 crc 22 ) )\n"
                    "game ( name one rom ( name r3 size 3 crc 33 ) )\n");
    test::WriteFile(dir.File("junk.dat"), "not a list\n");
    mkdir(dir.File("out").c_str(), 0700);
  }
  ~SeveralInputsTest() override { unsetenv("QUORVANE_REGISTRY"); }
  // File names in out, sorted so the comparison does not depend on directory order.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
};

// Printed after the per-file lines when any of several inputs failed; the tests compare it byte
// for byte.
const char* const kMultiErrorsLine =
    "quorvane: Beim Verarbeiten einer oder mehrerer der ausgewählten  Dateien traten Fehler auf. Eventuell sind "
    "diese Dateien  beschädigt oder besitzen ein unbekanntes Format.\n";

TEST_F(SeveralInputsTest, ConvertsEachIntoTheFolder) {
  // With /o= each list is written once per kind, named after its description.
  const ProgramRun run = RunProgram(dir.Path(), "/l=a.dat /L=b.dat /o=out /bat /txt");
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(Written(), (std::vector<std::string>{"List A.bat", "List A.txt", "List B.bat", "List B.txt"}));
  EXPECT_EQ(test::ReadFile(dir.File("out/List B.txt")), "List B\r\n\r\none\r\ntwo\r\n");

  // Without a kind switch: ClrMameProDATs. A failed file is reported after
  // the others are written.
  std::filesystem::remove_all(dir.File("out"));
  mkdir(dir.File("out").c_str(), 0700);
  // A folder among several inputs is skipped like an unreadable file. Each skip gets a line, then
  // the summary follows. The status is the load failure, while the good lists are still written.
  const ProgramRun failed = RunProgram(dir.Path(), "/l=a.dat /l=junk.dat /l=out /l=b.dat '/o=out/'");
  EXPECT_EQ(failed.status, kExitLoadFailed);
  EXPECT_EQ(failed.errors, std::string("quorvane: skipped junk.dat: no data or unknown format\n"
                                       "quorvane: skipped out: a folder is scanned only as the one input\n") +
                               kMultiErrorsLine);
  EXPECT_EQ(Written(), (std::vector<std::string>{"List A.dat", "List B.dat"}));
}

TEST_F(SeveralInputsTest, RefusesToReplaceAnInputAndGoesOn) {
  // a.dat's list is written as "List B.dat", over a list not read yet.
  test::WriteFile(dir.File("List B.dat"), test::ReadFile(dir.File("b.dat")));
  // a.dat now also describes List B, so both lists would write List B.dat, which is the second
  // input.
  test::WriteFile(dir.File("a.dat"),
                  "clrmamepro ( name a description \"List B\" )\n"
                  "game ( name one rom ( name r1 size 1 crc 11 ) )\n");
  const ProgramRun run = RunProgram(dir.Path(), "/l=a.dat '/l=List B.dat' /o=. /cmdat /bat");
  EXPECT_EQ(run.status, kExitWouldOverwriteInput);
  const std::string refused = "quorvane: refusing to overwrite the input file ./List B.dat\n";
  // Both ClrMamePro outputs are refused but the .bat files are written, so a refusal skips only
  // that one file.
  EXPECT_EQ(run.errors, refused + refused + kMultiErrorsLine);
  EXPECT_EQ(test::ReadFile(dir.File("List B.dat")), test::ReadFile(dir.File("b.dat")));
  EXPECT_NE(test::ReadFile(dir.File("List B.bat")).find("two"), std::string::npos);  // the later list wins

  // An /o= folder that does not exist fails the write with the system's reason.
  const ProgramRun nowhere = RunProgram(dir.Path(), "/l=a.dat /l=b.dat /o=missing");
  EXPECT_EQ(nowhere.status, kExitWriteFailed);
  EXPECT_EQ(nowhere.errors, "quorvane: cannot write into missing: No such file or directory\n");
}

TEST_F(SeveralInputsTest, UsageErrorsWriteNothing) {
  // Each of these is a usage error: several inputs without /s= or /o=, an empty /s= or /o=, /o=
  // together with /s=, and list operations or /irc= with /o=. So are two kinds that share an
  // extension in one folder: /cmdat with /RCDAT, and /txt with /get.
  const char* const cases[] = {
      "/l=a.dat /l=b.dat",
      "/l=a.dat /l=b.dat /s=",
      "/l=a.dat /o=",
      "/l=a.dat /l=b.dat /o=out /s=x.dat",
      "/l=a.dat /l=b.dat /o=out /m=b.dat",
      "/l=a.dat /l=b.dat /o=out /f=*",
      "/l=a.dat /l=b.dat /o=out /irc=names",
      "/l=a.dat /l=b.dat /o=out /cmdat /RCDAT",
      "/l=a.dat /l=b.dat /o=out /txt /get",
  };
  for (const char* arguments : cases) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = RunProgram(dir.Path(), arguments);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(Written().empty());
  }
  // A single output takes the first kind given, as before.
  EXPECT_EQ(RunProgram(dir.Path(), "/l=a.dat /s=out/x /txt /get").status, kExitOk);
  EXPECT_EQ(Written(), std::vector<std::string>{"x.txt"});
}

TEST_F(SeveralInputsTest, MergesAllIntoOneList) {
  // Several /l= inputs with /s= merge into one list named MultiList.
  const ProgramRun run = RunProgram(dir.Path(), "/l=a.dat /l=b.dat /s=out/all.dat");
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.errors, "");
  const std::string all = test::ReadFile(dir.File("out/all.dat"));
  EXPECT_EQ(all.substr(0, 37), "clrmamepro (\r\n\tname \"MultiList\"\r\n\tdes");
  // Games with the same name are joined: one holds r1 from a.dat and r3 from b.dat, with each CRC
  // written as eight hex digits.
  EXPECT_NE(all.find("\tdescription \"one\"\r\n\trom ( name \"r1\" size 1 crc 00000011 )\r\n"
                     "\trom ( name \"r3\" size 3 crc 00000033 )\r\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("\tname \"two\""), std::string::npos);

  // List operations follow the merge; a file that failed is reported and
  // the others are still written.
  const ProgramRun failed = RunProgram(dir.Path(), "/l=junk.dat /l=a.dat /l=b.dat '/f=t*' /s=out/some.dat");
  EXPECT_EQ(failed.status, kExitLoadFailed);
  EXPECT_EQ(failed.errors, std::string("quorvane: skipped junk.dat: no data or unknown format\n") + kMultiErrorsLine +
                               "quorvane: Es wurden 1 Spiele und 0 ROMs entfernt.\n");
  EXPECT_NE(test::ReadFile(dir.File("out/some.dat")).find("\tname \"one\""), std::string::npos);
  EXPECT_EQ(test::ReadFile(dir.File("out/some.dat")).find("\tname \"two\""), std::string::npos);

  // Nothing readable: the empty list is written, and the summary says why.
  test::WriteFile(dir.File("empty.dat"), "clrmamepro ( name e )\n");
  // Inputs with no games give an empty merged list, which is still written.
  const ProgramRun empty = RunProgram(dir.Path(), "/l=empty.dat /l=empty.dat /s=out/none.dat");
  EXPECT_EQ(empty.status, kExitOk);
  EXPECT_EQ(empty.errors,
            "quorvane: Alle ausgewählten Dateien enthalten keine Informationen. Es wurden keine neuen Dateien "
            "erstellt.\n");
  EXPECT_EQ(test::ReadFile(dir.File("out/none.dat")).find("game ("), std::string::npos);

  // The merged output may not replace one of its inputs, so b.dat keeps its own header.
  const ProgramRun overwrite = RunProgram(dir.Path(), "/l=a.dat /l=b.dat /s=b.dat");
  EXPECT_EQ(overwrite.status, kExitWouldOverwriteInput);
  EXPECT_EQ(test::ReadFile(dir.File("b.dat")).substr(0, 12), "clrmamepro (");
  EXPECT_EQ(test::ReadFile(dir.File("b.dat")).find("MultiList"), std::string::npos);
}

TEST_F(SeveralInputsTest, AThousandInputs) {
  std::string arguments;
  // A thousand small lists, each with its own name, description and CRC.
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "in" + std::to_string(i) + ".dat";
    test::WriteFile(dir.File(name), "clrmamepro ( name n" + std::to_string(i) + " description \"D" + std::to_string(i) +
                                        "\" )\ngame ( name g" + std::to_string(i) + " rom ( name r size 1 crc " +
                                        std::to_string(i + 1) + " ) )\n");
    arguments += " /l=" + name;
  }
  const ProgramRun merged = RunProgram(dir.Path(), arguments + " /s=all.dat");
  EXPECT_EQ(merged.status, kExitOk);
  const std::string all = test::ReadFile(dir.File("all.dat"));
  size_t sets = 0;
  // Counts game blocks by the newline before them, so each merged set is counted once.
  for (size_t at = all.find("\ngame ("); at != std::string::npos; at = all.find("\ngame (", at + 1)) ++sets;
  EXPECT_EQ(sets, 1000u);

  // The same inputs with /o= and /get give a thousand .txt files named after their descriptions.
  const ProgramRun converted = RunProgram(dir.Path(), arguments + " /o=out /get");
  EXPECT_EQ(converted.status, kExitOk);
  EXPECT_EQ(Written().size(), 1000u);
  EXPECT_EQ(test::ReadFile(dir.File("out/D999.txt")).substr(0, 6), "D999\r\n");
}

}  // namespace quorvane
