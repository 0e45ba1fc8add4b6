#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "settings/OptionSettings.h"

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
            "Windows Registry Editor Version 5.00\n\n[SOFTWARE]\n\n[SOFTWARE\\Quorvane]\n\n"
            "[SOFTWARE\\Quorvane\\Options]\n\"Lines\"=dword:0000000a\n"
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
