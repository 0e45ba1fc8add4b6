/*
 * Checks the language support: the English language file must name exactly the texts the program
 * shows, both in its string table and in the named widgets of each dialog. Choosing a language
 * must switch every visible text, and each button must carry one access key that is unique within
 * its dialog in both languages. Dialogs are built fresh after each ChooseLanguage call so that
 * they pick up the texts just loaded. The fixture destructor resets the string and dialog tables,
 * so a language chosen in one test never leaks into the next.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "app/AboutDialog.h"
#include "app/Desktop.h"
#include "app/DialogTexts.h"
#include "app/FileTypeDialog.h"
#include "app/FilterDialog.h"
#include "app/GoodLogDialog.h"
#include "app/MainDialog.h"
#include "app/MultiFileDialog.h"
#include "app/ProgressDialog.h"
#include "app/ScanOptionsDialog.h"
#include "app/ServerAddressDialog.h"
#include "app/SettingsDialog.h"
#include "app/UnsavedChangesDialog.h"
#include "model/SetList.h"
#include "platform/LanguageFile.h"
#include "platform/StringTable.h"
#include "platform/Version.h"

namespace quorvane {

namespace {

// The texts of a dialog that a language file has to give: its named labels,
// buttons and titled group boxes.
std::map<std::string, QString> ShownTexts(QWidget& dialog) {
  // Texts are keyed by object name, since that is how the language file addresses them. A later
  // widget with the same name overwrites an earlier one.
  std::map<std::string, QString> texts;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    // Widgets marked as composing their text at run time have no fixed text for the file to give,
    // so they are skipped.
    if (widget->property(kComposedText).toBool()) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
    }
    if (text.isEmpty()) continue;
    // A widget with text but no name could not be translated, so it counts as a failure, although
    // its text is still recorded under the empty name.
    EXPECT_FALSE(widget->objectName().isEmpty()) << "unnamed widget with text " << text.toStdString();
    texts[widget->objectName().toStdString()] = text;
  }
  return texts;
}

struct DialogCase {
  int id;
  // When this is false, the file must not contain a Caption entry for the dialog, and when it is
  // true, it must contain exactly one.
  bool captionFromFile;  // the progress dialog's caption is a string-table text
  std::function<std::unique_ptr<QWidget>()> make;
};

// Restores the built-in German texts after each test.
class LanguageTest : public ::testing::Test {
 protected:
  ~LanguageTest() override {
    ReplaceStrings({});
    SetDialogTexts({});
  }
  test::IsolatedRegistry registry;
  test::ScriptedFileChooser files;
  test::ScriptedDialogs dialogs;
  test::RecordingMessenger messages;
};

}  // namespace

TEST_F(LanguageTest, EnglishFileCoversEveryText) {
  LanguageTexts english;
  // Both directions are checked: every built-in string needs an English text, and the file may
  // name no id that the program lacks.
  ASSERT_TRUE(ReadLanguageFile(QUORVANE_LANGUAGE_DIR "/09.lng", kProductVersion, english));
  for (const auto& [id, german] : BuiltInStrings()) {
    EXPECT_TRUE(english.strings.count(id)) << "string " << id << " has no English text";
  }
  for (const auto& [id, text] : english.strings) {
    EXPECT_TRUE(BuiltInStrings().count(id)) << "09.lng names unknown string " << id;
  }

  const DialogCase cases[] = {
      {kDialogAbout, true, [] { return std::make_unique<AboutDialog>(); }},
      {kDialogMain, true, [this] { return std::make_unique<MainDialog>(files, dialogs, messages); }},
      {kDialogFileType, true, [] { return std::make_unique<FileTypeDialog>(); }},
      {kDialogProgress, false, [] { return std::make_unique<ProgressDialog>(); }},
      {kDialogServer, true, [this] { return std::make_unique<ServerAddressDialog>(messages); }},
      {kDialogFilter, true, [this] { return std::make_unique<FilterDialog>(messages); }},
      {kDialogSettings, true, [this] { return std::make_unique<SettingsDialog>(messages); }},
      {kDialogScanOptions, true, [] { return std::make_unique<ScanOptionsDialog>(); }},
      {kDialogGoodLog, true, [] { return std::make_unique<GoodLogDialog>(); }},
      {kDialogMultiFile, true, [] { return std::make_unique<MultiFileDialog>(3); }},
      {kDialogUnsavedChanges, true, [] { return std::make_unique<UnsavedChangesDialog>(); }},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE("dialog " + std::to_string(c.id));
    const std::unique_ptr<QWidget> dialog = c.make();
    // operator[] yields an empty map for a dialog the file lacks, which makes every shown text of
    // that dialog fail.
    const std::map<std::string, std::string>& texts = english.dialogs[c.id];
    const std::map<std::string, QString> shown = ShownTexts(*dialog);
    for (const auto& [name, german] : shown) {
      EXPECT_TRUE(texts.count(name)) << name << " (\"" << german.toStdString() << "\") has no English text";
    }
    for (const auto& [name, text] : texts) {
      // Caption is the only name allowed beyond the shown widgets, and only for dialogs that take
      // their caption from the file.
      EXPECT_TRUE(shown.count(name) || (name == "Caption" && c.captionFromFile)) << "09.lng names unknown " << name;
    }
    EXPECT_EQ(texts.count("Caption"), c.captionFromFile ? 1u : 0u);
  }
}

TEST_F(LanguageTest, LanguageFileSwitchesTheWholeInterface) {
  // ChooseLanguage returns the language it ended up loading. The string table switches at once.
  EXPECT_EQ(ChooseLanguage(QUORVANE_LANGUAGE_DIR "/", kLanguageEnglish), kLanguageEnglish);
  EXPECT_EQ(LoadString(kStrCancelled), "The operation was cancelled.");
  {
    // Each dialog is built after the switch, because it reads the texts when it is constructed.
    MainDialog window(files, dialogs, messages);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("1021"))->text(), QStringLiteral("&Load"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1030"))->text(), QStringLiteral("Samples"));
    ProgressDialog progress;
    EXPECT_EQ(progress.findChild<QPushButton*>(QStringLiteral("2"))->text(), QStringLiteral("&Cancel"));
    // A caption with the number of files in its place.
    EXPECT_EQ(MultiFileDialog(3).windowTitle(), QStringLiteral("3 files"));
    AboutDialog about;
    // The about text must end with the first four characters of the build date.
    EXPECT_TRUE(
        about.findChild<QLabel*>(QStringLiteral("1054"))->text().endsWith(QString::fromLatin1(kBuildDate).left(4)));
  }

  // German is built in and never read from a file.
  EXPECT_EQ(ChooseLanguage(QUORVANE_LANGUAGE_DIR "/", kLanguageGerman), kLanguageGerman);
  // Choosing German again must replace the English texts that are still loaded.
  EXPECT_EQ(LoadString(kStrCancelled), "Vorgang wurde abgebrochen.");
  MainDialog window(files, dialogs, messages);
  EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("1021"))->text(), QStringLiteral("&Laden"));
}

// The case choices of the scan options repeat one text per group and are
// left without keys; every other button, box and choice has one.
TEST_F(LanguageTest, EveryButtonHasAnAccessKeyOfItsOwnInBothLanguages) {
  const SetList list;
  const std::function<std::unique_ptr<QWidget>()> makers[] = {
      [] { return std::make_unique<AboutDialog>(); },
      [this] { return std::make_unique<MainDialog>(files, dialogs, messages); },
      [] { return std::make_unique<FileTypeDialog>(); },
      [] { return std::make_unique<ProgressDialog>(); },
      [this] { return std::make_unique<ServerAddressDialog>(messages); },
      [this] { return std::make_unique<FilterDialog>(messages); },
      [this] { return std::make_unique<SettingsDialog>(messages); },
      [&] { return std::make_unique<IrcDialog>(list, messages, IrcConnection::Running()); },
      [] { return std::make_unique<ScanOptionsDialog>(); },
      [] { return std::make_unique<GoodLogDialog>(); },
      [] { return std::make_unique<MultiFileDialog>(3); },
      [] { return std::make_unique<UnsavedChangesDialog>(); },
  };
  for (const int language : {kLanguageGerman, kLanguageEnglish}) {
    EXPECT_EQ(ChooseLanguage(QUORVANE_LANGUAGE_DIR "/", language), language);
    for (const auto& make : makers) {
      const std::unique_ptr<QWidget> dialog = make();
      std::map<QChar, std::string> keys;
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Skips only the radio buttons of the scan options dialog. Its other buttons are still
        // checked.
        if (qobject_cast<ScanOptionsDialog*>(dialog.get()) != nullptr && qobject_cast<QRadioButton*>(button)) continue;
        const QString text = button->text();
        SCOPED_TRACE(dialog->objectName().toStdString() + " " + text.toStdString());
        // The access key is the letter after the single '&'. A missing mark, a mark at the end or
        // a non-letter stops the test here, because this is an ASSERT.
        const qsizetype mark = text.indexOf(QLatin1Char('&'));
        ASSERT_TRUE(mark >= 0 && mark + 1 < text.size() && text[mark + 1].isLetter());
        EXPECT_EQ(text.indexOf(QLatin1Char('&'), mark + 1), -1);
        // Keys are compared in lower case, so '&A' and '&a' in one dialog count as the same key.
        const auto [other, added] = keys.emplace(text[mark + 1].toLower(), text.toStdString());
        EXPECT_TRUE(added) << "same key as " << other->second;
      }
    }
  }
}

TEST_F(LanguageTest, OtherLanguagesFallBackToEnglishInTheInstalledFolder) {
  test::TempDir prefix;
  std::filesystem::create_directories(prefix.File("bin"));
  std::filesystem::create_directories(prefix.File("share/quorvane"));
  std::filesystem::copy_file(QUORVANE_LANGUAGE_DIR "/09.lng", prefix.File("share/quorvane/09.lng"));
  // With no file for the requested language beside the program, the English file in share/quorvane
  // under the prefix is used.
  EXPECT_EQ(ChooseLanguage(prefix.File("bin/"), 0x0c), kLanguageEnglish);
  EXPECT_EQ(LoadString(kStrCaptionError), "Error");

  // A file made for another version leaves German.
  test::WriteFile(prefix.File("bin/0c.lng"), "ProductVersion=0.0.1\n[Strings]\n103=Erreur\n");
  std::filesystem::remove(prefix.File("share/quorvane/09.lng"));
  EXPECT_EQ(ChooseLanguage(prefix.File("bin/"), 0x0c), kLanguageGerman);
  EXPECT_EQ(LoadString(kStrCaptionError), "Fehler");
}

}  // namespace quorvane
