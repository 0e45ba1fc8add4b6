#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/FileTypeDialog.h"
#include "app/FilterDialog.h"
#include "app/GoodLogDialog.h"
#include "app/MultiFileDialog.h"
#include "app/ScanOptionsDialog.h"
#include "app/ServerAddressDialog.h"
#include "app/SettingsDialog.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"

namespace quorvane {

namespace {

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

uint32_t Dword(const char* key, const char* value) {
  uint32_t number = 0xdeadbeef;
  ReadRegDword(key, value, number);
  return number;
}

}  // namespace

TEST(FileTypeDialog, EachButtonAnswersWithItsKind) {
  struct Case {
    const char* button;
    int kind;
  };
  const Case cases[] = {{"1026", 1}, {"1027", 2}, {"1033", 9}, {"1028", 5},
                        {"1032", 6}, {"1030", 7}, {"1031", 8}, {"1029", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FileTypeDialog dialog;
    EXPECT_EQ(test::Click(dialog, c.button), QDialog::Accepted);
    // The kinds' numbers are stable: 0 stands for no choice.
    EXPECT_EQ(dialog.ChosenKind() ? static_cast<int>(*dialog.ChosenKind()) : 0, c.kind);
  }
  FileTypeDialog escaped;
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_EQ(escaped.result(), QDialog::Rejected);
  EXPECT_FALSE(escaped.ChosenKind());
}

TEST(GoodLogDialog, AsksForOldOrNewNames) {
  GoodLogDialog oldNames;
  EXPECT_EQ(test::Click(oldNames, "1069"), QDialog::Accepted);
  EXPECT_TRUE(oldNames.UseOldNames());
  GoodLogDialog newNames;
  EXPECT_EQ(test::Click(newNames, "1070"), QDialog::Accepted);
  EXPECT_FALSE(newNames.UseOldNames());
  GoodLogDialog cancelled;
  EXPECT_EQ(test::Click(cancelled, "2"), QDialog::Rejected);
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  test::IsolatedRegistry registry;
  test::RecordingMessenger messages;
};

TEST_F(SettingsDialogTest, DefaultsAndTheFloodOptionEnablingItsEdits) {
  SettingsDialog dialog(messages);
  dialog.show();
  EXPECT_EQ(Child<QLineEdit>(dialog, "1051")->text(), QString());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "1064")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(dialog, "1053")->text(), QStringLiteral("10000"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "1052")->text(), QStringLiteral("10"));
  EXPECT_FALSE(Child<QLineEdit>(dialog, "1053")->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(dialog, "1052")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "1065")->isChecked());

  Child<QCheckBox>(dialog, "1064")->click();
  EXPECT_TRUE(Child<QLineEdit>(dialog, "1053")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(dialog, "1052")->isEnabled());
  Child<QCheckBox>(dialog, "1064")->click();
  EXPECT_FALSE(Child<QLineEdit>(dialog, "1052")->isEnabled());
}

TEST_F(SettingsDialogTest, OkStoresTheValuesThatTheNextDialogShows) {
  {
    SettingsDialog dialog(messages);
    Child<QLineEdit>(dialog, "1051")->setText(QStringLiteral("Jürgen"));
    Child<QCheckBox>(dialog, "1064")->click();
    Child<QLineEdit>(dialog, "1053")->setText(QStringLiteral("60000"));
    Child<QLineEdit>(dialog, "1052")->setText(QStringLiteral("1"));
    Child<QCheckBox>(dialog, "1065")->click();
    Child<QLineEdit>(dialog, "1066")->setText(QStringLiteral("-db all"));
    Child<QLineEdit>(dialog, "EditIrcFifo")->setText(QStringLiteral(" /run/user/1000/weechat/fifo "));
    EXPECT_EQ(test::Click(dialog, "1032"), QDialog::Accepted);
  }
  EXPECT_EQ(LoadOptionSettings().userName, "J\xC3\xBCrgen");
  EXPECT_EQ(LoadOptionSettings().goodToolsOption, "-db all");
  EXPECT_EQ(LoadOptionSettings().ircFifo, "/run/user/1000/weechat/fifo");
  EXPECT_EQ(Dword(kRegOptions, "FloodProtection"), 1u);
  EXPECT_EQ(Dword(kRegOptions, "Delay"), 60000u);
  EXPECT_EQ(Dword(kRegOptions, "Lines"), 1u);
  EXPECT_EQ(Dword(kRegOptions, "ExtraBar"), 0u);
  EXPECT_TRUE(messages.messages.empty());

  SettingsDialog again(messages);
  EXPECT_EQ(Child<QLineEdit>(again, "1051")->text(), QStringLiteral("Jürgen"));
  EXPECT_TRUE(Child<QCheckBox>(again, "1064")->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(again, "1053")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(again, "1053")->text(), QStringLiteral("60000"));
  EXPECT_FALSE(Child<QCheckBox>(again, "1065")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(again, "1066")->text(), QStringLiteral("-db all"));
  EXPECT_EQ(Child<QLineEdit>(again, "EditIrcFifo")->text(), QStringLiteral("/run/user/1000/weechat/fifo"));
  EXPECT_EQ(test::Click(again, "2"), QDialog::Rejected);
}

TEST_F(SettingsDialogTest, NumbersOutOfRangeKeepTheDialogOpen) {
  struct Case {
    const char* edit;
    const char* text;
    const char* min;
    const char* max;
  };
  const Case cases[] = {{"1053", "0", "1", "60000"},       {"1053", "70000", "1", "60000"},
                        {"1053", "", "1", "60000"},        {"1052", "0", "1", "100000"},
                        {"1052", "100001", "1", "100000"}, {"1052", "99999999999999999999", "1", "100000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " = " + c.text);
    messages.messages.clear();
    SettingsDialog dialog(messages);
    dialog.show();
    Child<QCheckBox>(dialog, "1064")->click();
    auto* edit = Child<QLineEdit>(dialog, c.edit);
    edit->setText(QString::fromLatin1(c.text));
    Child<QPushButton>(dialog, "1032")->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].textId, kStrIntegerRange);
    EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{c.min, c.max}));
    EXPECT_EQ(dialog.focusWidget(), edit);
    EXPECT_FALSE(RegKeyExists(kRegOptions));
  }

  // Without flood protection the numbers are not used; a bad stored value
  // in a disabled edit cannot block OK.
  WriteRegDword(kRegOptions, "Delay", 0);
  messages.messages.clear();
  SettingsDialog dialog(messages);
  EXPECT_EQ(test::Click(dialog, "1032"), QDialog::Accepted);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Dword(kRegOptions, "Delay"), 0u);
}

TEST_F(SettingsDialogTest, RemovingAllEntriesLeavesNoProgramKey) {
  WriteRegString(kRegOptions, "Prefix", "Chris");
  WriteRegString(kRegPaths, "LoadPath", "/tmp/");
  WriteRegString(std::string(kRegUrls) + "\\URL00", "URL", "http://host.example/");
  WriteRegString("SOFTWARE\\Other", "Kept", "yes");

  SettingsDialog dialog(messages);
  test::ScriptedDialogs questions;
  dialog.SetDialogRunner(questions);
  questions.actions.push_back(test::Press("6"));
  Child<QLineEdit>(dialog, "1051")->setText(QStringLiteral("Changed"));
  EXPECT_EQ(test::Click(dialog, "1050"), QDialog::Accepted);
  EXPECT_EQ(questions.shown, std::vector<std::string>{"RemoveAllQuestion"});
  EXPECT_TRUE(dialog.RegistryRemoved());
  EXPECT_FALSE(RegKeyExists("SOFTWARE\\Quorvane"));
  EXPECT_TRUE(RegKeyExists("SOFTWARE\\Other"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].textId, kStrRegistryCleared);
  EXPECT_EQ(messages.messages[0].captionId, kStrCaptionInfo);
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
}

class ScanOptionsDialogTest : public ::testing::Test {
 protected:
  test::IsolatedRegistry registry;
};

TEST_F(ScanOptionsDialogTest, ShowsTheStoredOptionsAndWritesAllFiveOnOk) {
  {
    // Nothing stored: everything off, names unchanged; OK stores that.
    ScanOptionsDialog dialog;
    for (const char* id : {"1063", "1064", "1065"}) EXPECT_FALSE(Child<QCheckBox>(dialog, id)->isChecked()) << id;
    EXPECT_TRUE(Child<QRadioButton>(dialog, "1066")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "1072")->isChecked());
    EXPECT_EQ(test::Click(dialog, "1032"), QDialog::Accepted);
  }
  for (const char* value : {"Subfolders", "DontCutExt", "CreateMD5", "GameCase", "RomCase"}) {
    EXPECT_EQ(Dword(kRegScan, value), 0u) << value;
  }

  WriteRegDword(kRegScan, "CreateMD5", 7);
  WriteRegDword(kRegScan, "GameCase", 3);
  {
    ScanOptionsDialog dialog;
    EXPECT_TRUE(Child<QCheckBox>(dialog, "1065")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "1071")->isChecked());
    Child<QCheckBox>(dialog, "1063")->click();
    Child<QRadioButton>(dialog, "1069")->click();
    Child<QRadioButton>(dialog, "1074")->click();
    EXPECT_EQ(test::Click(dialog, "1032"), QDialog::Accepted);
  }
  EXPECT_EQ(Dword(kRegScan, "Subfolders"), 1u);
  EXPECT_EQ(Dword(kRegScan, "DontCutExt"), 0u);
  EXPECT_EQ(Dword(kRegScan, "CreateMD5"), 1u);
  EXPECT_EQ(Dword(kRegScan, "GameCase"), 1u);
  EXPECT_EQ(Dword(kRegScan, "RomCase"), 2u);

  // Cancel writes nothing; a case value no button stands for is kept.
  WriteRegDword(kRegScan, "RomCase", 9);
  ScanOptionsDialog dialog;
  EXPECT_EQ(Child<QRadioButton>(dialog, "1072")->group()->checkedButton(), nullptr);
  Child<QCheckBox>(dialog, "1064")->click();
  EXPECT_EQ(test::Click(dialog, "2"), QDialog::Rejected);
  EXPECT_EQ(Dword(kRegScan, "DontCutExt"), 0u);
  EXPECT_EQ(test::Click(dialog, "1032"), QDialog::Accepted);
  EXPECT_EQ(Dword(kRegScan, "DontCutExt"), 1u);
  EXPECT_EQ(Dword(kRegScan, "RomCase"), 9u);
}

class ServerAddressDialogTest : public ::testing::Test {
 protected:
  // Shows the dialog as the Save command does, fills in an address and
  // presses OK.
  int Enter(const char* url, bool http, const char* port = "21") {
    dialog.show();
    Child<QComboBox>(dialog, "1029")->setEditText(QString::fromLatin1(url));
    Child<QRadioButton>(dialog, http ? "1036" : "1035")->click();
    Child<QLineEdit>(dialog, "1030")->setText(QString::fromLatin1(port));
    const int result = test::Click(dialog, "1032");
    dialog.hide();
    return result;
  }

  test::IsolatedRegistry registry;
  test::RecordingMessenger messages;
  ServerAddressDialog dialog{messages};
};

TEST_F(ServerAddressDialogTest, StartsAnonymousAndEnablesByServerType) {
  dialog.show();
  EXPECT_EQ(Child<QComboBox>(dialog, "1029")->currentText(), QString());
  EXPECT_EQ(Child<QLineEdit>(dialog, "1030")->text(), QStringLiteral("21"));
  EXPECT_TRUE(Child<QRadioButton>(dialog, "1035")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "1033")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(dialog, "1002")->text(), QStringLiteral("anonymous"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "1028")->text(), QString::fromLatin1(kDefaultFtpPassword));
  EXPECT_FALSE(Child<QLineEdit>(dialog, "1002")->isEnabled());

  Child<QRadioButton>(dialog, "1036")->click();
  for (const char* name : {"1030", "1033", "1002", "1028"}) {
    EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
  }
  Child<QRadioButton>(dialog, "1035")->click();
  EXPECT_TRUE(Child<QWidget>(dialog, "1030")->isEnabled());
  EXPECT_TRUE(Child<QWidget>(dialog, "1033")->isEnabled());
  EXPECT_FALSE(Child<QWidget>(dialog, "1002")->isEnabled());

  // Clearing "Anonym" brings back what was typed before it was ticked.
  Child<QCheckBox>(dialog, "1033")->click();
  EXPECT_TRUE(Child<QWidget>(dialog, "1002")->isEnabled());
  Child<QLineEdit>(dialog, "1002")->setText(QStringLiteral("me"));
  Child<QLineEdit>(dialog, "1028")->setText(QStringLiteral("secret"));
  Child<QCheckBox>(dialog, "1033")->click();
  EXPECT_EQ(Child<QLineEdit>(dialog, "1002")->text(), QStringLiteral("anonymous"));
  EXPECT_FALSE(Child<QWidget>(dialog, "1028")->isEnabled());
  Child<QCheckBox>(dialog, "1033")->click();
  EXPECT_EQ(Child<QLineEdit>(dialog, "1002")->text(), QStringLiteral("me"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "1028")->text(), QStringLiteral("secret"));
}

TEST_F(ServerAddressDialogTest, OkComposesAndRemembersMostRecentFirst) {
  ASSERT_EQ(Enter("ftp://host.example/pub/roms", false), QDialog::Accepted);
  EXPECT_EQ(dialog.ComposedUrl(), "ftp://anonymous:guest@example.com@host.example:21/pub/roms/");
  ASSERT_EQ(Enter("HTTP://web.example/roms\\", true), QDialog::Accepted);
  EXPECT_EQ(dialog.ComposedUrl(), "http://web.example/roms/");

  dialog.show();
  auto* combo = Child<QComboBox>(dialog, "1029");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("http://web.example/roms/"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("http://web.example/roms/"));
  EXPECT_TRUE(Child<QRadioButton>(dialog, "1036")->isChecked());
  emit combo->activated(1);
  EXPECT_EQ(combo->currentText(), QStringLiteral("ftp://host.example/pub/roms/"));
  EXPECT_TRUE(Child<QRadioButton>(dialog, "1035")->isChecked());
  dialog.hide();

  // Saving a known address again moves it up without a copy.
  ASSERT_EQ(Enter("ftp://host.example/pub/roms/", false), QDialog::Accepted);
  const ServerEntries entries = LoadServerEntries();
  EXPECT_EQ(entries[0].url, "ftp://host.example/pub/roms/");
  EXPECT_EQ(entries[1].url, "http://web.example/roms/");
  EXPECT_EQ(entries[2].url, "");
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ServerAddressDialogTest, BadAddressesKeepTheDialogOpen) {
  struct Case {
    const char* url;
    const char* port;
    int textId;
  };
  const Case cases[] = {
      {"///", "21", kStrUrlInvalid}, {"ftp:", "21", kStrUrlInvalid}, {"host", "70000", kStrIntegerRange}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    messages.messages.clear();
    EXPECT_EQ(Enter(c.url, false, c.port), QDialog::Rejected);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].textId, c.textId);
    EXPECT_EQ(dialog.ComposedUrl(), "");
    // What the user typed stays in the box to be mended.
    EXPECT_EQ(Child<QComboBox>(dialog, "1029")->currentText(), QString::fromLatin1(c.url));
  }
  EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{"0", "65535"}));
  EXPECT_FALSE(RegKeyExists(kRegUrls));
}

class FilterDialogTest : public ::testing::Test {
 protected:
  QComboBox* Pattern() { return Child<QComboBox>(dialog, "1045"); }
  bool Checked(const char* id) { return Child<QAbstractButton>(dialog, id)->isChecked(); }

  test::IsolatedRegistry registry;
  test::RecordingMessenger messages;
  FilterDialog dialog{messages};
};

TEST_F(FilterDialogTest, OffersThePresetsInTheirGroups) {
  QComboBox* combo = Pattern();
  ASSERT_EQ(combo->count(), 67);
  const std::pair<int, const char*> entries[] = {
      {0, "Allgemeine Codes"},
      {1, "*[a*]*"},
      {13, "*ZZZ_*"},
      {14, ""},
      {15, "Länder-Codes"},
      {37, "*(U)*"},
      {38, "*(UK)*"},
      {39, ""},
      {40, "Gameboy (GoodGBX)"},
      {45, "Nintendo (GoodNES)"},
      {49, "Super NES (GoodSNES)"},
      {54, "Genesis/Megadrive (GoodGEN)"},
      {57, "*[R-*]*"},
      {59, "Atari (Good2600, Good5200, Good7800)"},
      {62, "ColecoVision (GoodCOL)"},
      {64, ""},
      {65, "NeoGeo Pocket (GoodNGPX)"},
      {66, "*[M]*"},
  };
  for (const auto& [index, text] : entries) EXPECT_EQ(combo->itemText(index), QString::fromUtf8(text)) << index;
}

TEST_F(FilterDialogTest, StartsWithTheDefaultsAndRefusesAnEmptyPattern) {
  dialog.show();
  EXPECT_EQ(Pattern()->currentText(), QString());
  EXPECT_TRUE(Checked("1042"));
  EXPECT_TRUE(Checked("1046"));
  EXPECT_TRUE(Checked("1049"));

  // An empty separator line picked from the list is refused as well.
  Pattern()->setCurrentIndex(14);
  EXPECT_EQ(test::Click(dialog, "1048"), QDialog::Rejected);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].textId, kStrFilterInvalid);
  EXPECT_EQ(messages.messages[0].captionId, kStrCaptionError);
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Stop);
  EXPECT_FALSE(RegKeyExists(kRegFilterDlg));
}

TEST_F(FilterDialogTest, ShowsTheStoredValuesAndWritesAllFourOnOk) {
  WriteRegString(kRegFilterDlg, "Text", "*(u)");
  WriteRegDword(kRegFilterDlg, "Mode", 1);
  WriteRegDword(kRegFilterDlg, "Field", 1);
  WriteRegDword(kRegFilterDlg, "Case", 0);
  dialog.show();
  // The first preset that begins with the stored text, letter case aside.
  EXPECT_EQ(Pattern()->currentIndex(), 37);
  EXPECT_TRUE(Checked("1043"));
  EXPECT_TRUE(Checked("1047"));
  EXPECT_FALSE(Checked("1049"));
  dialog.hide();

  // Text no preset begins with stands as it is.
  WriteRegString(kRegFilterDlg, "Text", "Tetris*");
  dialog.show();
  EXPECT_EQ(Pattern()->currentText(), QStringLiteral("Tetris*"));
  Pattern()->setEditText(QStringLiteral("*[b*]*"));
  Child<QRadioButton>(dialog, "1042")->click();
  Child<QCheckBox>(dialog, "1049")->click();
  // Cancel writes nothing.
  EXPECT_EQ(test::Click(dialog, "2"), QDialog::Rejected);
  EXPECT_EQ(Dword(kRegFilterDlg, "Mode"), 1u);

  dialog.show();
  Pattern()->setEditText(QStringLiteral("*[b*]*"));
  Child<QRadioButton>(dialog, "1042")->click();
  Child<QCheckBox>(dialog, "1049")->click();
  EXPECT_EQ(test::Click(dialog, "1048"), QDialog::Accepted);
  EXPECT_EQ(dialog.Values(), (FilterSettings{"*[b*]*", 0, 1, 1}));
  std::string text;
  ASSERT_TRUE(ReadRegString(kRegFilterDlg, "Text", text));
  EXPECT_EQ(text, "*[b*]*");
  EXPECT_EQ(Dword(kRegFilterDlg, "Mode"), 0u);
  EXPECT_EQ(Dword(kRegFilterDlg, "Field"), 1u);
  EXPECT_EQ(Dword(kRegFilterDlg, "Case"), 1u);
  EXPECT_TRUE(messages.messages.empty());

  // Values the hive lacks keep what the dialog showed last.
  DeleteKeyTree("SOFTWARE\\Quorvane", "FilterDlg");
  dialog.show();
  EXPECT_EQ(Pattern()->currentText(), QStringLiteral("*[b*]*"));
  EXPECT_TRUE(Checked("1047"));
  dialog.hide();
}

}  // namespace quorvane

namespace quorvane {

class MultiFileDialogTest : public ::testing::Test {
 protected:
  // The five "make" boxes and the keep box, in the order of their values.
  std::vector<bool> Ticked(MultiFileDialog& dialog) {
    std::vector<bool> ticked;
    for (const char* id : {"1068", "1069", "1070", "1075", "1071", "1072"}) {
      ticked.push_back(Child<QCheckBox>(dialog, id)->isChecked());
    }
    return ticked;
  }
  std::vector<uint32_t> Stored() {
    std::vector<uint32_t> values;
    for (const char* value : {"CMDat", "RCDat", "Bat", "Txt", "Get", "KeepData"}) {
      values.push_back(Dword(kRegMulti, value));
    }
    return values;
  }

  test::IsolatedRegistry registry;
};

TEST_F(MultiFileDialogTest, StartsWithBatchFilesAndCountsTheFiles) {
  MultiFileDialog dialog(3);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("3 Dateien"));
  EXPECT_EQ(Ticked(dialog), (std::vector<bool>{false, false, true, false, false, false}));
  EXPECT_TRUE(Child<QPushButton>(dialog, "1073")->isEnabled());
  EXPECT_EQ(Child<QCheckBox>(dialog, "1072")->text(), QStringLiteral("Aktuelle &Daten behalten"));

  // Cancel writes nothing.
  EXPECT_EQ(test::Click(dialog, "2"), QDialog::Rejected);
  EXPECT_EQ(dialog.ChosenMode(), MultiFileDialog::kNone);
  EXPECT_FALSE(RegKeyExists(kRegMulti));
}

TEST_F(MultiFileDialogTest, BoxesThatShareAnExtensionClearEachOther) {
  MultiFileDialog dialog(2);
  dialog.show();
  struct Step {
    const char* click;
    std::vector<bool> ticked;
  };
  const Step steps[] = {
      {"1068", {true, false, true, false, false, false}},  // ClrMamePro DATs
      {"1069", {false, true, true, false, false, false}},  // RomCenter clears ClrMamePro
      {"1068", {true, false, true, false, false, false}},  // and back
      {"1075", {true, false, true, true, false, false}},   // simple lists
      {"1071", {true, false, true, false, true, false}},   // Get lists clear simple lists
      {"1072", {true, false, true, false, true, true}},    // keeping data clears nothing
      {"1068", {false, false, true, false, true, true}},   // unticking clears no partner
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.click);
    Child<QCheckBox>(dialog, step.click)->click();
    EXPECT_EQ(Ticked(dialog), step.ticked);
  }
  // "Erstellen" needs some output kind.
  for (const char* id : {"1070", "1071"}) Child<QCheckBox>(dialog, id)->click();
  EXPECT_FALSE(Child<QPushButton>(dialog, "1073")->isEnabled());
  Child<QCheckBox>(dialog, "1071")->click();
  EXPECT_TRUE(Child<QPushButton>(dialog, "1073")->isEnabled());
}

TEST_F(MultiFileDialogTest, EitherButtonStoresAllSixValues) {
  {
    MultiFileDialog dialog(2);
    Child<QCheckBox>(dialog, "1068")->click();
    Child<QCheckBox>(dialog, "1070")->click();
    EXPECT_EQ(test::Click(dialog, "1073"), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenMode(), MultiFileDialog::kCreate);
    EXPECT_EQ(dialog.Choice(), (MultiSettings{true, false, false, false, false, false}));
  }
  EXPECT_EQ(Stored(), (std::vector<uint32_t>{1, 0, 0, 0, 0, 0}));
  {
    MultiFileDialog dialog(2);
    EXPECT_EQ(Ticked(dialog), (std::vector<bool>{true, false, false, false, false, false}));
    Child<QCheckBox>(dialog, "1072")->click();
    EXPECT_EQ(test::Click(dialog, "1019"), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenMode(), MultiFileDialog::kMerge);
    EXPECT_TRUE(dialog.Choice().keepData);
  }
  EXPECT_EQ(Stored(), (std::vector<uint32_t>{1, 0, 0, 0, 0, 1}));

  // Each value is read only when present; a hive holding both kinds of a
  // pair shows both.
  DeleteKeyTree("SOFTWARE\\Quorvane", "Multi");
  WriteRegDword(kRegMulti, "RCDat", 5);
  WriteRegDword(kRegMulti, "CMDat", 1);
  MultiFileDialog dialog(2);
  EXPECT_EQ(Ticked(dialog), (std::vector<bool>{true, true, true, false, false, false}));
}

}  // namespace quorvane
