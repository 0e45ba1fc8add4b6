/*
 * Checks how the settings groups load from and store to the hive that the fixture's
 * test::TempRegistry provides, covering defaults, round trips, wrongly typed or overlong values
 * and server entries. Tests seed the hive by hand with the WriteReg* helpers or a .reg text file,
 * then compare what the Load* functions return; the Store* results are checked by reading raw
 * DWORDs back with ReadRegDword. RegistrySnapshot must answer each lookup exactly as the single
 * reads do, and keep answering from what it read after the hive changes. The last test shows that
 * SettingsProblemReport tells each kind of trouble only while it is in scope.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "export/ServerAddress.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "settings/FilterSettings.h"
#include "settings/OptionSettings.h"
#include "settings/PathSettings.h"
#include "settings/ScanSettings.h"
#include "settings/SettingsProblems.h"

namespace quorvane {

namespace {

// Reads a raw DWORD so the test checks what was actually stored, not what a loader makes of it.
// The start value stays when the read fails, so a missing value cannot pass as 0, 1, 2 or
// 0xffffffff.
uint32_t StoredDword(const char* key, const char* valueName) {
  uint32_t number = 0xdeadbeef;
  ReadRegDword(key, valueName, number);
  return number;
}

}  // namespace

// gtest builds a new fixture, and so a new TempRegistry, for each test; DefaultsWithoutAHive
// relies on no hive file being there yet.
class SettingsTest : public ::testing::Test {
 protected:
  test::TempRegistry registry;
};

TEST_F(SettingsTest, DefaultsWithoutAHive) {
  // With no hive each loader falls back to its defaults. LoadScanSettings passes its argument
  // through as the first scan flag, as the next two lines show.
  EXPECT_EQ(LoadOptionSettings(), (OptionSettings{"", true, false, 10, 10000}));
  EXPECT_EQ(LoadPathSettings(), PathSettings{});
  EXPECT_EQ(LoadScanSettings(false), (ScanOptions{false, false, false, 0, 0}));
  EXPECT_EQ(LoadScanSettings(true), (ScanOptions{true, false, false, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(RegistryPath()));  // reading writes nothing
}

TEST_F(SettingsTest, EachGroupSurvivesARoundTrip) {
  // The prefix holds bytes above 0x7F and the count is negative; both must come back unchanged,
  // and -1 is stored as the unsigned DWORD 0xffffffff.
  const OptionSettings options{"J\xC3\xBCrgen", false, true, -1, 250};
  StoreOptionSettings(options);
  EXPECT_EQ(LoadOptionSettings(), options);
  EXPECT_EQ(StoredDword(kRegOptions, "Lines"), 0xffffffffu);

  // A stored "Subfolders" wins over the caller's default; a letter case no
  // button stands for is kept.
  const ScanOptions scan{false, true, true, 3, 9};
  StoreScanSettings(scan);
  // Loading with true would show up as a mismatch if the stored false were ignored in favour of
  // the caller's default.
  EXPECT_EQ(LoadScanSettings(true), scan);

  // Each path gets a distinct text, so the expected struct shows which stored value feeds which
  // PathSettings field.
  ASSERT_TRUE(StoreSetting(settings::kLoadPath, "/load/"));
  StoreSetting(settings::kSavePath, "/save/");
  StoreSetting(settings::kScanPath, "/scan/");
  StoreSetting(settings::kMergePath, "/merge/");
  StoreSetting(settings::kRemovePath, "/remove/");
  EXPECT_EQ(LoadPathSettings(), (PathSettings{"/load/", "/save/", "/scan/", "/merge/", "/remove/"}));
}

TEST_F(SettingsTest, FilterValuesLackingInTheHiveKeepWhatTheDialogHeld) {
  // Every field here differs from FilterSettings{}, so a loader that reset missing values to
  // defaults would fail this check.
  const FilterSettings held{"*(E)*", 1, 1, 0};
  FilterSettings loaded = held;
  LoadFilterSettings(loaded);
  EXPECT_EQ(loaded, held);
  EXPECT_EQ(FilterSettings{}, (FilterSettings{"", 0, 0, 1}));

  // Only Mode is stored, so only the second field changes, to 0; the text and the other numbers
  // keep the held values.
  WriteRegDword(kRegFilterDlg, "Mode", 0);
  LoadFilterSettings(loaded);
  EXPECT_EQ(loaded, (FilterSettings{"*(E)*", 0, 1, 0}));

  // Numbers no choice stands for come back as they were stored.
  const FilterSettings stored{"*[b*]*", 7, 0, 2};
  StoreFilterSettings(stored);
  LoadFilterSettings(loaded);
  EXPECT_EQ(loaded, stored);
  std::string text;
  // The text and Case are also read straight from the hive, so a loader that merely echoed the
  // struct could not pass.
  ASSERT_TRUE(ReadRegString(kRegFilterDlg, "Text", text));
  EXPECT_EQ(text, "*[b*]*");
  EXPECT_EQ(StoredDword(kRegFilterDlg, "Case"), 2u);
}

TEST_F(SettingsTest, FlagsAreAnyNonZeroNumberAndAreWrittenAsOne) {
  // 2 and 0xffffffff both load as true and 0 as false; storing the options back writes the flag as
  // 1, not the 2 that was read.
  WriteRegValues({RegWrite::Dword(kRegOptions, "FloodProtection", 2), RegWrite::Dword(kRegOptions, "ExtraBar", 0),
                  RegWrite::Dword(kRegScan, "CreateMD5", 0xffffffff)});
  const OptionSettings options = LoadOptionSettings();
  EXPECT_TRUE(options.floodProtection);
  EXPECT_FALSE(options.extraBar);
  EXPECT_TRUE(LoadScanSettings(false).createMd5);
  StoreOptionSettings(options);
  EXPECT_EQ(StoredDword(kRegOptions, "FloodProtection"), 1u);
}

TEST_F(SettingsTest, WrongTypesAndOverlongTextsKeepTheDefault) {
  // Every value except the two paths has the wrong registry type for its field. The paths test the
  // length limit: 1024 characters are rejected and 1023 are read.
  WriteRegValues({
      RegWrite::Dword(kRegOptions, "Prefix", 5),
      RegWrite::Text(kRegOptions, "ExtraBar", "0"),
      RegWrite::Text(kRegOptions, "Lines", "20"),
      RegWrite::Text(kRegPaths, "LoadPath", std::string(1024, 'x')),
      RegWrite::Text(kRegPaths, "SavePath", std::string(1023, 'y')),
      RegWrite::Text(kRegScan, "Subfolders", "0"),
      RegWrite::Text(kRegScan, "GameCase", "2"),
  });
  EXPECT_EQ(LoadOptionSettings(), OptionSettings{});
  EXPECT_EQ(LoadPathSettings(), (PathSettings{"", std::string(1023, 'y'), "", "", ""}));
  EXPECT_EQ(LoadScanSettings(false), (ScanOptions{false, false, false, 0, 0}));

  std::string folder = "/kept/";
  // ReadSetting returns false for the overlong path and leaves its output untouched.
  EXPECT_FALSE(ReadSetting(settings::kLoadPath, folder));
  EXPECT_EQ(folder, "/kept/");
}

TEST_F(SettingsTest, ASnapshotAnswersAsTheSingleReads) {
  const std::string longText(1024, 'x');
  const std::string edgeText(1023, 'y');
  // A .reg text file with two keys: Options holds two text values, one DWORD and Prefix, and Empty
  // holds none. Nowhere is not written at all.
  std::string hive = "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Quorvane\\Options]\n";
  hive += "\"Prefix\"=\"Chris\"\n\"Lines\"=dword:0000000a\n";
  hive += "\"Long\"=\"" + longText + "\"\n";
  hive += "\"Edge\"=\"" + edgeText + "\"\n";
  hive += "\n[SOFTWARE\\Quorvane\\Empty]\n";
  test::WriteFile(RegistryPath(), hive);
  struct Case {
    const char* key;
    const char* value;
    const char* text;  // nullptr: no readable text
    int64_t number;    // -1: no DWORD
    bool keyExists;
  };
  // Key and value names match regardless of case, and leading, trailing or doubled backslashes in
  // the key are ignored. A 1024-character text is unreadable while 1023 is read, and a value of
  // one type never reads as the other.
  const Case cases[] = {
      {kRegOptions, "Prefix", "Chris", -1, true},
      {"software\\QUORVANE\\options", "lines", nullptr, 10, true},
      {"\\SOFTWARE\\\\Quorvane\\Options\\", "PREFIX", "Chris", -1, true},
      {kRegOptions, "Long", nullptr, -1, true},
      {kRegOptions, "Edge", edgeText.c_str(), -1, true},
      {kRegOptions, "Missing", nullptr, -1, true},
      {"SOFTWARE\\Quorvane\\Empty", "Prefix", nullptr, -1, true},
      {"SOFTWARE\\Quorvane\\Nowhere", "Prefix", nullptr, -1, false},
  };
  const RegistrySnapshot snapshot = RegistrySnapshot::Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.value);
    // Outputs start from a marker, so a failed read can be seen to leave them unchanged.
    std::string text = "default";
    std::string single = "default";
    EXPECT_EQ(snapshot.ReadString(c.key, c.value, text), c.text != nullptr);
    EXPECT_EQ(ReadRegString(c.key, c.value, single), c.text != nullptr);
    EXPECT_EQ(text, c.text != nullptr ? c.text : "default");
    EXPECT_EQ(single, text);

    uint32_t number = 7;
    uint32_t singleNumber = 7;
    EXPECT_EQ(snapshot.ReadDword(c.key, c.value, number), c.number >= 0);
    EXPECT_EQ(ReadRegDword(c.key, c.value, singleNumber), c.number >= 0);
    EXPECT_EQ(number, c.number >= 0 ? static_cast<uint32_t>(c.number) : 7u);
    EXPECT_EQ(singleNumber, number);

    EXPECT_EQ(snapshot.KeyExists(c.key), c.keyExists);
    EXPECT_EQ(RegKeyExists(c.key), c.keyExists);
  }

  // What was read stays as it was read.
  WriteRegString(kRegOptions, "Prefix", "Bob");
  std::string prefix;
  EXPECT_TRUE(snapshot.ReadString(kRegOptions, "Prefix", prefix));
  EXPECT_EQ(prefix, "Chris");
}

TEST_F(SettingsTest, AServerEntryLacksOnlyWhatIsNotStored) {
  // URL03 holds an address and a port of the wrong type; every other value
  // of it is what a fresh entry has.
  WriteRegValues({RegWrite::Text(std::string(kRegUrls) + "\\URL03", "URL", "http://host.example/"),
                  RegWrite::Text(std::string(kRegUrls) + "\\URL03", "Port", "2121")});
  ServerEntries expected;
  expected[3].url = "http://host.example/";
  EXPECT_EQ(LoadServerEntries(), expected);
}

// What the front ends tell of trouble with the settings file: each kind once
// while the report lives, the file's own state only when asked for.
TEST_F(SettingsTest, ProblemsWithTheFileAreToldOnce) {
  const std::string path = RegistryPath();
  // The hive file holds text in no known format, so loading finds it damaged.
  test::WriteFile(path, "not a settings file\n");
  test::RecordingMessenger window;
  {
    // false leaves out the damaged-file message. This window therefore gets one message, for the
    // failed store, although both stores fail.
    const SettingsProblemReport report(window, false);
    LoadOptionSettings();
    // Any leftover lock path is removed first, so create_directory succeeds and the directory
    // keeps the lock from being taken.
    std::filesystem::remove(path + ".lock");
    std::filesystem::create_directory(path + ".lock");  // the lock cannot be had
    StoreSetting(settings::kSavePath, "/a/");
    StoreOptionSettings(OptionSettings{});
  }
  StoreSetting(settings::kLoadPath, "/b/");  // nobody listens any more
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].textId, kStrSettingsNotSaved);
  EXPECT_EQ(window.messages[0].args, std::vector<std::string>{path});

  test::RecordingMessenger commandLine;
  {
    // With true the damaged file is told once across two loads. Nothing is stored here, so no
    // other message follows.
    const SettingsProblemReport report(commandLine, true);
    LoadOptionSettings();
    LoadScanSettings(false);
  }
  ASSERT_EQ(commandLine.messages.size(), 1u);
  EXPECT_EQ(commandLine.messages[0].textId, kStrSettingsDamaged);
  EXPECT_EQ(commandLine.messages[0].args, std::vector<std::string>{path});
  // The lock directory is removed so it does not outlive the test.
  std::filesystem::remove(path + ".lock");
}

}  // namespace quorvane
