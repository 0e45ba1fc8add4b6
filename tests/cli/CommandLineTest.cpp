#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "cli/CommandLine.h"

namespace quorvane {

namespace {

struct ProgramRun {
  int status;
  std::string errors;
};

// Runs the program like a user would, in `folder`.
ProgramRun RunProgram(const std::string& folder, const std::string& arguments) {
  const std::string errors = folder + "/.stderr";
  // A run that hangs fails the test instead of stopping the whole suite.
  const std::string command =
      "cd '" + folder + "' && timeout 60 '" + QUORVANE_BINARY + "' " + arguments + " >/dev/null 2>'" + errors + "'";
  const int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(errors)};
  std::remove(errors.c_str());
  return run;
}

const char* const kDat = "clrmamepro ( name n version 1 )\ngame ( name g rom ( name r size 1 crc 1 ) )\n";

}  // namespace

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
  EXPECT_FALSE(IsConversionMode({"--help", "list.dat"}));
}

TEST(CommandLine, ConvertsAndReportsFailures) {
  test::TempDir dir;
  test::WriteFile(dir.File("a.dat"), kDat);
  test::WriteFile(dir.File("list.txt"), kDat);
  test::WriteFile(dir.File("junk.dat"), "not a list\n");

  const ProgramRun converted = RunProgram(dir.Path(), "'/l=list.txt'");
  EXPECT_EQ(converted.status, kExitOk);
  EXPECT_EQ(converted.errors, "");
  EXPECT_EQ(test::ReadFile(dir.File("list.dat")).substr(0, 14), "clrmamepro (\r\n");

  EXPECT_EQ(RunProgram(dir.Path(), "'/l=\"a.dat\"' /s=b").status, kExitOk);
  EXPECT_FALSE(test::ReadFile(dir.File("b.dat")).empty());

  struct Case {
    const char* arguments;
    int status;
    const char* named;
  };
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
  const ProgramRun cut = RunProgram(dir.Path(), "/l=cut.xml /s=cut.dat");
  EXPECT_EQ(cut.status, kExitLoadFailed);
  EXPECT_NE(cut.errors.find("cut.xml"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("cut.dat")));
  EXPECT_EQ(RunProgram(dir.Path(), "/l=a.dat /s=a2 /xml").status, kExitOk);
  EXPECT_EQ(test::ReadFile(dir.File("a2.xml")).substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  EXPECT_EQ(RunProgram(dir.Path(), "/l=a2.xml /s=a3.dat").status, kExitOk);
  EXPECT_EQ(test::ReadFile(dir.File("a3.dat")), test::ReadFile(dir.File("b.dat")));

  test::WriteFile(dir.File("empty.dat"), "clrmamepro ( name e )\n");
  EXPECT_EQ(RunProgram(dir.Path(), "/l=empty.dat /s=e2.dat").status, kExitOk);
  const std::string empty = test::ReadFile(dir.File("e2.dat"));  // an empty list is still written
  EXPECT_EQ(empty.substr(0, 25), "clrmamepro (\r\n\tname \"e\"\r\n");
  EXPECT_EQ(empty.find("game ("), std::string::npos);
}

// A FIFO, socket or device is no list: it is refused at once, never waited on.
TEST(CommandLine, RefusesSpecialFilesAsInput) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo.dat").c_str(), 0600), 0);
  test::WriteFile(dir.File("a.dat"), kDat);
  struct Case {
    const char* arguments;
    const char* named;
  };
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
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));
  }
}

TEST(CommandLine, ScansFolders) {
  test::TempDir dir;
  const std::string hive = dir.File("registry.reg");
  setenv("QUORVANE_REGISTRY", hive.c_str(), 1);
  mkdir(dir.File("roms").c_str(), 0700);
  mkdir(dir.File("roms/set").c_str(), 0700);
  test::WriteFile(dir.File("roms/set/a.bin"), "abc");
  test::WriteFile(dir.File("roms/bad.zip"), "no archive");

  // A damaged archive is reported on one line; the list is still written.
  const ProgramRun scanned = RunProgram(dir.Path(), "'/l=roms/' '/s=out.dat'");
  EXPECT_EQ(scanned.status, kExitOk);
  EXPECT_EQ(scanned.errors,
            "quorvane: Beim Scannen der gepackten Dateien traten Fehler auf. Eine oder mehrere ZIP-Dateien "
            "ließen sich nicht entpacken. Diese Dateien wurden ignoriert oder es wurde keine MD5 für sie "
            "berechnet.\n");
  const std::string written = test::ReadFile(dir.File("out.dat"));
  EXPECT_NE(written.find("\tname \"roms\"\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("game (\r\n\tname \"set\"\r\n\tdescription \"set\"\r\n"
                         "\trom ( name \"a.bin\" size 3 crc 352441c2 )\r\n)"),
            std::string::npos)
      << written;

  // Without "/s=" the list goes beside the folder.
  EXPECT_EQ(RunProgram(dir.Path(), "'/l=roms/'").status, kExitOk);
  EXPECT_EQ(test::ReadFile(dir.File("roms.dat")), written);

  // With MD5s a file that cannot be read ends the scan, naming the file.
  std::remove(dir.File("roms/bad.zip").c_str());
  test::WriteFile(hive,
                  "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Scan]\n"
                  "\"CreateMD5\"=dword:00000001\n");
  ASSERT_EQ(symlink("/proc/self/mem", dir.File("roms/set/mem.bin").c_str()), 0);
  const ProgramRun failed = RunProgram(dir.Path(), "'/l=roms' '/s=out2.dat'");
  EXPECT_EQ(failed.status, kExitLoadFailed);
  EXPECT_NE(failed.errors.find("/roms/set/mem.bin: "), std::string::npos) << failed.errors;
  EXPECT_EQ(std::count(failed.errors.begin(), failed.errors.end(), '\n'), 1);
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
  EXPECT_EQ(run.errors, "quorvane: Es wurden 0 Spiele und 0 ROMs hinzugefügt.\n");
  EXPECT_TRUE(test::ReadFile(dir.File("alone.dat")) == test::ReadFile(dir.File("merged.dat")));
}

}  // namespace quorvane
