#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "settings/OptionSettings.h"
#include "settings/ScanSettings.h"

namespace quorvane {

// Every test works on a hive of its own.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : hive(dir.File("sub/registry.reg")) { setenv("QUORVANE_REGISTRY", hive.c_str(), 1); }
  ~RegistryTest() override { unsetenv("QUORVANE_REGISTRY"); }
  test::TempDir dir;
  std::string hive;
};

TEST_F(RegistryTest, MissingValuesLeaveDefaults) {
  uint32_t number = 7;
  std::string text = "default";
  EXPECT_FALSE(ReadRegDword(kRegOptions, "Lines", number));
  EXPECT_FALSE(ReadRegString(kRegOptions, "Prefix", text));
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(text, "default");
  EXPECT_EQ(LoadOptionSettings().userName, "");
  EXPECT_FALSE(std::filesystem::exists(hive));  // reading writes nothing
}

TEST_F(RegistryTest, TypedValuesSurviveInRegSyntax) {
  ASSERT_TRUE(WriteRegString(kRegOptions, "Prefix", "Chris \"C\" \\ \xC3\xA4"));
  ASSERT_TRUE(WriteRegDword(kRegOptions, "Lines", 10));
  uint32_t number = 0;
  std::string text;
  EXPECT_TRUE(ReadRegDword("software\\quorvane\\options", "LINES", number));  // names ignore case
  EXPECT_EQ(number, 10u);
  EXPECT_FALSE(ReadRegString(kRegOptions, "Lines", text));  // wrong type leaves the default
  EXPECT_EQ(LoadOptionSettings().userName, "Chris \"C\" \\ \xC3\xA4");
  EXPECT_EQ(test::ReadFile(hive),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE]\n\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Quorvane]\n\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Quorvane\\Options]\n\"Lines\"=dword:0000000a\n"
            "\"Prefix\"=\"Chris \\\"C\\\" \\\\ \xC3\xA4\"\n");
  struct stat status {};
  ASSERT_EQ(stat(hive.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, LongTextsCannotBeReadBack) {
  WriteRegString(kRegOptions, "Prefix", std::string(1023, 'x'));
  EXPECT_EQ(LoadOptionSettings().userName.size(), 1023u);
  WriteRegString(kRegOptions, "Prefix", std::string(1024, 'x'));
  EXPECT_EQ(LoadOptionSettings().userName, "");
}

TEST_F(RegistryTest, SubkeysAreListedAndDeletedAsTrees) {
  WriteRegString("SOFTWARE\\Quorvane\\URLs\\URL01", "URL", "b");
  WriteRegString("SOFTWARE\\Quorvane\\URLs\\URL00", "URL", "a");
  WriteRegDword(kRegScan, "GameCase", 3);
  WriteRegString("SOFTWARE\\Other", "x", "y");
  EXPECT_EQ(EnumRegSubkeys(kRegUrls), (std::vector<std::string>{"URL00", "URL01"}));
  EXPECT_EQ(EnumRegSubkeys("SOFTWARE\\Quorvane"), (std::vector<std::string>{"Scan", "URLs"}));
  EXPECT_TRUE(DeleteKeyTree("SOFTWARE", "Quorvane"));
  EXPECT_FALSE(RegKeyExists("SOFTWARE\\Quorvane"));
  EXPECT_FALSE(RegKeyExists(kRegUrls));
  EXPECT_TRUE(RegKeyExists("SOFTWARE\\Other"));
  EXPECT_FALSE(DeleteKeyTree("SOFTWARE", "Quorvane"));
}

TEST_F(RegistryTest, BatchWritesLandTogether) {
  WriteRegString(kRegOptions, "Prefix", "old");
  ASSERT_TRUE(WriteRegValues({RegWrite::Text(kRegOptions, "Prefix", "new"), RegWrite::Dword(kRegOptions, "Lines", 7),
                              RegWrite::Text("SOFTWARE\\Quorvane\\URLs\\URL00", "URL", "http://h/")}));
  uint32_t lines = 0;
  std::string url;
  EXPECT_EQ(LoadOptionSettings().userName, "new");
  EXPECT_TRUE(ReadRegDword(kRegOptions, "Lines", lines));
  EXPECT_EQ(lines, 7u);
  EXPECT_TRUE(ReadRegString("SOFTWARE\\Quorvane\\URLs\\URL00", "URL", url));
  EXPECT_EQ(url, "http://h/");
}

TEST_F(RegistryTest, ADamagedHiveGivesDefaultsAndIsKept) {
  std::filesystem::create_directories(dir.File("sub"));
  test::WriteFile(hive, "this is not a hive\n");
  EXPECT_EQ(LoadOptionSettings().userName, "");
  ASSERT_TRUE(WriteRegString(kRegOptions, "Prefix", "Bob"));
  EXPECT_EQ(LoadOptionSettings().userName, "Bob");
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("sub"))) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      EXPECT_EQ(test::ReadFile(entry.path().string()), "this is not a hive\n");
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
}

namespace {

// The files of a hive's folder whose name holds `part`.
int CountFiles(const std::string& folder, const std::string& part) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    count += entry.path().filename().string().find(part) != std::string::npos ? 1 : 0;
  }
  return count;
}

// The problems the registry told of, in order.
struct RecordedProblems {
  RecordedProblems() {
    SetRegistryProblemHandler([this](RegistryProblem problem, const std::string&) { told.push_back(problem); });
  }
  ~RecordedProblems() { SetRegistryProblemHandler(nullptr); }
  std::vector<RegistryProblem> told;
};

}  // namespace

// Files as registry editors export them and as people write them from
// documentation, and those of earlier versions, all give their values; a
// write keeps them readable both ways.
TEST_F(RegistryTest, ReadsRegFilesInEveryCommonForm) {
  const std::string utf16 = [] {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorvane\\Options]\r\n"
        "\"Prefix\"=\"Chris \xC3\xA4\"\r\n";
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\xC3') {  // "ä" is U+00E4
        out += "\xE4";
        out += '\0';
        ++i;
        continue;
      }
      out += text[i];
      out += '\0';
    }
    return out;
  }();
  struct Case {
    const char* form;
    std::string text;
    const char* prefix;
  };
  const Case cases[] = {
      {"editor export",
       "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quorvane\\Options]\n"
       "\"Prefix\"=\"Chris\"\n",
       "Chris"},
      {"REGEDIT4, short root, other case", "REGEDIT4\n[hkcu\\SOFTWARE\\quorvane\\options]\n\"Prefix\"=\"Chris\"\n",
       "Chris"},
      {"no first line", "; mine\n[HKEY_Current_User\\SOFTWARE\\Quorvane\\Options]\n\"Prefix\"=\"Chris\"", "Chris"},
      {"earlier versions' form",
       "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Options]\n\"Prefix\"=\"Chris\"\n", "Chris"},
      {"UTF-16 export", utf16, "Chris \xC3\xA4"},
      {"root key and [\\]",
       "[\\]\n\"x\"=\"1\"\n[HKEY_CURRENT_USER]\n\"y\"=\"2\"\n[SOFTWARE\\Quorvane\\Options]\n\"Prefix\"=\"Chris\"\n",
       "Chris"},
  };
  std::filesystem::create_directories(dir.File("sub"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    test::WriteFile(hive, c.text);
    EXPECT_EQ(LoadOptionSettings().userName, c.prefix);
    ASSERT_TRUE(WriteRegDword(kRegScan, "CreateMD5", 1));
    EXPECT_EQ(LoadOptionSettings().userName, c.prefix);
    EXPECT_TRUE(LoadScanSettings(false).createMd5);
    const std::string written = test::ReadFile(hive);
    EXPECT_EQ(written.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << written;
    for (size_t key = written.find("\n["); key != std::string::npos; key = written.find("\n[", key + 1)) {
      EXPECT_EQ(written.compare(key, 19, "\n[HKEY_CURRENT_USER"), 0) << written;
    }
    EXPECT_EQ(CountFiles(dir.File("sub"), ".damaged-"), 0);
  }
  std::string text;
  EXPECT_TRUE(ReadRegString("\\", "x", text));  // the root key's values survive the writes
  EXPECT_EQ(text, "1");
}

// A file cut off in its last line is damaged like any other: the defaults
// apply, and the file is kept before the next write replaces it.
TEST_F(RegistryTest, DamageOnTheLastLineIsDamage) {
  std::filesystem::create_directories(dir.File("sub"));
  const std::string cut = "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Options]\n\"Prefix\"=\"Chr";
  test::WriteFile(hive, cut);
  RecordedProblems problems;
  EXPECT_EQ(LoadOptionSettings().userName, "");
  EXPECT_EQ(LoadOptionSettings().userName, "");
  EXPECT_EQ(problems.told, std::vector<RegistryProblem>{RegistryProblem::Damaged});  // once
  ASSERT_TRUE(WriteRegString(kRegOptions, "Lines", "x"));
  ASSERT_EQ(CountFiles(dir.File("sub"), ".damaged-"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("sub"))) {
    if (entry.path().string().find(".damaged-") != std::string::npos) {
      EXPECT_EQ(test::ReadFile(entry.path()), cut);
    }
  }
}

// The handler hears of trouble with the hive's lock released, so it may read
// the settings itself (a window's event loop does). Under the lock the read
// below would wait for ever; the alarm ends such a run.
TEST_F(RegistryTest, TheProblemHandlerMayReadTheSettings) {
  std::filesystem::create_directories(dir.File("sub"));
  test::WriteFile(hive, "damaged\n");
  std::string seen;
  SetRegistryProblemHandler([&](RegistryProblem, const std::string&) { seen = LoadOptionSettings().userName; });
  alarm(30);
  EXPECT_TRUE(WriteRegString(kRegOptions, "Prefix", "Bob"));
  alarm(0);
  SetRegistryProblemHandler(nullptr);
  EXPECT_EQ(seen, "Bob");  // told after the store
}

// A hive file that cannot be read, or is no regular file, gives the
// defaults without hanging, and is never written, renamed or kept as
// damaged; the values written stay in memory. Run in a child that is not
// the superuser (who could read any file) and is stopped if it hangs.
TEST_F(RegistryTest, AnUnreadableHiveIsLeftAlone) {
  std::filesystem::create_directories(dir.File("sub"));
  chmod(dir.Path().c_str(), 0755);
  chmod(dir.File("sub").c_str(), 0777);
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Options]\n\"Prefix\"=\"Bob\"\n";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      {"mode 000",
       [&] {
         test::WriteFile(hive, text);
         chmod(hive.c_str(), 0);
       },
       [&] {
         struct stat status {};
         return stat(hive.c_str(), &status) == 0 && (status.st_mode & 0777) == 0 && test::ReadFile(hive) == text;
       }},
      {"folder", [&] { mkdir(hive.c_str(), 0777); }, [&] { return std::filesystem::is_directory(hive); }},
      {"FIFO", [&] { mkfifo(hive.c_str(), 0666); }, [&] { return std::filesystem::is_fifo(hive); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const pid_t child = fork();
    if (child == 0) {
      alarm(20);
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
      RecordedProblems problems;
      if (LoadOptionSettings().userName != "") _exit(1);
      if (WriteRegString(kRegOptions, "Prefix", "New") || WriteRegDword(kRegOptions, "Lines", 3)) _exit(2);
      if (LoadOptionSettings().userName != "New") _exit(3);  // kept in memory
      const std::vector<RegistryProblem> once = {RegistryProblem::Unreadable, RegistryProblem::WriteFailed};
      _exit(problems.told == once ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_TRUE(c.unchanged());
    EXPECT_EQ(CountFiles(dir.File("sub"), "registry.reg"), 2);  // the file and its lock
    std::filesystem::remove_all(hive);
  }
}

// Without the lock a write could lose another program's values: it fails,
// is told once, and its values stay in memory until a write succeeds.
TEST_F(RegistryTest, WritesNeedTheLock) {
  ASSERT_TRUE(WriteRegString(kRegOptions, "Prefix", "Old"));
  const std::string before = test::ReadFile(hive);
  std::filesystem::create_directory(hive + ".lock.moved");
  std::filesystem::remove(hive + ".lock");
  std::filesystem::rename(hive + ".lock.moved", hive + ".lock");  // a folder in its place
  RecordedProblems problems;
  EXPECT_FALSE(WriteRegString(kRegOptions, "Prefix", "New"));
  EXPECT_FALSE(WriteRegValues({RegWrite::Dword(kRegOptions, "Lines", 5)}));
  EXPECT_EQ(test::ReadFile(hive), before);
  EXPECT_EQ(problems.told, std::vector<RegistryProblem>{RegistryProblem::WriteFailed});
  EXPECT_EQ(LoadOptionSettings().userName, "New");

  std::filesystem::remove(hive + ".lock");
  ASSERT_TRUE(WriteRegDword(kRegOptions, "Delay", 7));
  const std::string after = test::ReadFile(hive);
  EXPECT_NE(after.find("\"Prefix\"=\"New\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"Lines\"=dword:00000005"), std::string::npos) << after;
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kValues = 25;
  for (int w = 0; w < kWriters; ++w) {
    if (fork() == 0) {
      for (int v = 0; v < kValues; ++v) WriteRegDword(kRegMulti, "W" + std::to_string(w) + "_" + std::to_string(v), 1);
      _exit(0);
    }
  }
  for (int w = 0; w < kWriters; ++w) wait(nullptr);
  for (int w = 0; w < kWriters; ++w) {
    for (int v = 0; v < kValues; ++v) {
      uint32_t value = 0;
      EXPECT_TRUE(ReadRegDword(kRegMulti, "W" + std::to_string(w) + "_" + std::to_string(v), value));
    }
  }
}

}  // namespace quorvane
