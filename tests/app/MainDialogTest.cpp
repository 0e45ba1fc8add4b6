#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "GuiTestSupport.h"
#include "app/MainDialog.h"
#include "app/ProgressDialog.h"
#include "app/QtText.h"
#include "model/SetList.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/Version.h"

namespace quorvane {

namespace {

constexpr const char* kTinyDat = R"DAT(clrmamepro (
	name "Tiny"
	description "Peter's Tiny Set"
	category "Arcade"
	version "1.0"
	author "Peter"
)
game (
	name "alpha"
	description "Alpha"
	rom ( name a1.bin size 1024 crc 11111111 )
	rom ( name a2.bin size 512 crc 22222222 )
	sample a1.wav
	sample a2.wav
)
resource (
	name "bios"
	description "BIOS"
	rom ( name b.bin size 0 crc 33333333 )
)
)DAT";

const std::string kNeoGeoDat = test::SharedFile("clrmamepro/Neo-Geo 20080325.dat");

struct Message {
  int textId;
  int captionId;
  MessageIcon icon;
};

class MainDialogTest : public ::testing::Test {
 protected:
  MainDialogTest() {
    window.show();
    tiny = dir.File("tiny.dat");
    test::WriteFile(tiny, kTinyDat);
  }

  QString Field(const char* id) { return window.findChild<QLineEdit*>(QString::fromLatin1(id))->text(); }
  QPushButton* Button(const char* id) { return window.findChild<QPushButton*>(QString::fromLatin1(id)); }
  void Load(const std::string& path) {
    files.answers.push_back(path);
    Button("1021")->click();
  }
  std::vector<int> MessageIds() const {
    std::vector<int> ids;
    for (const test::ShownMessage& message : messages.messages) ids.push_back(message.textId);
    return ids;
  }
  void ExpectMessages(const std::vector<Message>& expected) {
    ASSERT_EQ(messages.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(messages.messages[i].textId, expected[i].textId);
      EXPECT_EQ(messages.messages[i].captionId, expected[i].captionId);
      EXPECT_EQ(messages.messages[i].icon, expected[i].icon);
    }
  }
  // Saves through the file-type choice `kindButton` to the answer `path`.
  void Save(const char* kindButton, const std::string& path) {
    dialogs.actions.push_back(test::Press(kindButton));
    files.answers.push_back(path);
    Button("1022")->click();
  }

  test::IsolatedRegistry registry;
  test::TempDir dir;
  test::ScriptedFileChooser files;
  test::ScriptedDialogs dialogs;
  test::RecordingMessenger messages;
  MainDialog window{files, dialogs, messages};
  std::string tiny;
};

}  // namespace

TEST_F(MainDialogTest, StartsWithOnlyTheAlwaysAvailableCommands) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvane"));
  EXPECT_EQ(Field("1023"), QStringLiteral("0 Byte"));
  EXPECT_EQ(Field("1015"), QStringLiteral("0"));
  for (const char* id : {"1021", "1024", "1025", "1017", "1018"}) EXPECT_TRUE(Button(id)->isEnabled()) << id;
  // Saving, merging, removing and filtering need a list; mIRC its file.
  for (const char* id : {"1022", "1019", "1020", "1044", "1026"}) EXPECT_FALSE(Button(id)->isEnabled()) << id;
  EXPECT_TRUE(window.findChild<QLineEdit*>(QStringLiteral("1000"))->isReadOnly());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1030"))->text(), QStringLiteral("Klänge"));
}

TEST_F(MainDialogTest, LoadShowsHeaderCountsAndSizeAndRemembersTheFolder) {
  Load(tiny);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1002"), QStringLiteral("Tiny"));
  EXPECT_EQ(Field("1003"), QStringLiteral("Peter's Tiny Set"));
  EXPECT_EQ(Field("1004"), QStringLiteral("Arcade"));
  EXPECT_EQ(Field("1008"), QStringLiteral("1.0"));
  EXPECT_EQ(Field("1009"), QStringLiteral("Peter"));
  EXPECT_EQ(Field("1015"), QStringLiteral("2"));
  EXPECT_EQ(Field("1016"), QStringLiteral("3"));
  EXPECT_EQ(Field("1030"), QStringLiteral("2"));
  EXPECT_EQ(Field("1023"), QStringLiteral("1,50 KB"));
  // Texts too long for their field show their start.
  for (const char* id : {"1000", "1002", "1003", "1004", "1008", "1009", "1029"})
    EXPECT_EQ(window.findChild<QLineEdit*>(QLatin1String(id))->cursorPosition(), 0) << id;
  EXPECT_TRUE(Button("1022")->isEnabled());
  EXPECT_TRUE(window.isEnabled());

  ASSERT_EQ(files.asked.size(), 1u);
  EXPECT_EQ(files.asked[0].first, "open");
  EXPECT_EQ(files.asked[0].second.title, QStringLiteral("Laden"));
  EXPECT_EQ(files.asked[0].second.filter.toStdString(), LoadString(kStrLoadFilter));
  std::string folder;
  ASSERT_TRUE(ReadRegString(kRegPaths, "LoadPath", folder));
  EXPECT_EQ(folder, dir.Path() + "/");

  // The next load starts in that folder; a cancelled choice changes nothing.
  Load("");
  EXPECT_EQ(files.asked[1].second.path, dir.Path() + "/");
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

TEST_F(MainDialogTest, RomsOfUnknownSizeShowAQuestionMark) {
  test::WriteFile(dir.File("unknown.dat"), "game ( name g rom ( name r size 0 crc 1 ) )\n");
  Load(dir.File("unknown.dat"));
  EXPECT_EQ(Field("1016"), QStringLiteral("1"));
  EXPECT_EQ(Field("1023"), QStringLiteral("?"));
}

TEST_F(MainDialogTest, LoadResultsDecideWhetherTheListIsReplaced) {
  Load(tiny);
  test::WriteFile(dir.File("garbage.dat"), "hello\n");
  Load(dir.File("garbage.dat"));
  ExpectMessages({{kStrLoadFailed, kStrCaptionError, MessageIcon::Stop}});
  // The details name the file; it could be read, so there is no reason.
  EXPECT_EQ(messages.messages[0].details, dir.File("garbage.dat"));
  EXPECT_EQ(Field("1000").toStdString(), tiny);

  // A list that folds away to nothing still replaces the current one.
  messages.messages.clear();
  test::WriteFile(dir.File("hollow.dat"), "game ( name g description nothing )\n");
  Load(dir.File("hollow.dat"));
  ExpectMessages({{kStrListEmpty, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(Field("1000").toStdString(), dir.File("hollow.dat"));
  EXPECT_EQ(Field("1015"), QStringLiteral("0"));
  EXPECT_FALSE(Button("1022")->isEnabled());
}

TEST_F(MainDialogTest, CancelledLoadKeepsTheOldList) {
  QUORVANE_REQUIRE_SHARED_DATA();
  Load(tiny);
  bool windowDisabledMeanwhile = false;
  bool pressed = false;
  // Runs at the load's first pump, as a person's click would.
  QTimer::singleShot(0, [&] {
    auto* progress = window.findChild<ProgressDialog*>();
    if (progress == nullptr || !progress->isVisible()) return;
    windowDisabledMeanwhile = !window.isEnabled();
    progress->findChild<QPushButton*>(QStringLiteral("2"))->click();
    pressed = true;
  });
  Load(kNeoGeoDat);
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(windowDisabledMeanwhile);
  ExpectMessages({{kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation}});
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1015"), QStringLiteral("2"));
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(MainDialogTest, LoadsARealListWhileShowingProgress) {
  QUORVANE_REQUIRE_SHARED_DATA();
  Load(kNeoGeoDat);
  EXPECT_TRUE(messages.messages.empty());
  // 267 games and one BIOS set with 5969 ROMs of 11397529600 bytes in all.
  EXPECT_EQ(Field("1015"), QStringLiteral("268"));
  EXPECT_EQ(Field("1016"), QStringLiteral("5969"));
  EXPECT_EQ(Field("1030"), QStringLiteral("0"));
  EXPECT_EQ(Field("1023"), QStringLiteral("10,6 GB"));
  EXPECT_EQ(window.findChild<ProgressDialog*>(), nullptr);
}

TEST_F(MainDialogTest, AuthorChangeCarriesThePossessiveAlong) {
  Load(tiny);
  auto* author = window.findChild<QLineEdit*>(QStringLiteral("1009"));
  author->selectAll();
  QTest::keyClicks(author, QStringLiteral("Klaus"));
  EXPECT_EQ(Field("1003"), QStringLiteral("Klaus' Tiny Set"));
  EXPECT_EQ(Field("1002"), QStringLiteral("Tiny"));

  // The edits reach the list when it is saved.
  Save("1026", dir.File("klaus.dat"));
  EXPECT_EQ(window.List().header.author, "Klaus");
  EXPECT_EQ(window.List().header.description, "Klaus' Tiny Set");
  EXPECT_NE(test::ReadFile(dir.File("klaus.dat")).find("Klaus' Tiny Set"), std::string::npos);
}

TEST_F(MainDialogTest, SaveWritesTheChosenKindAndRemembersTheFolder) {
  Load(tiny);
  mkdir(dir.File("out").c_str(), 0700);
  Save("1026", dir.File("out/saved.dat"));
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(test::ReadFile(dir.File("out/saved.dat")).rfind("clrmamepro (", 0), 0u);
  EXPECT_EQ(Field("1000").toStdString(), dir.File("out/saved.dat"));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FileTypeDialog"});

  const FileRequest& request = files.asked.back().second;
  EXPECT_EQ(request.title, QStringLiteral("Speichern"));
  EXPECT_EQ(request.filter.toStdString(), LoadString(kStrSaveFilter));
  EXPECT_EQ(request.filterIndex, 2);
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("dat"));
  EXPECT_EQ(request.path, dir.Path() + "/Peter's Tiny Set.dat");
  std::string folder;
  ASSERT_TRUE(ReadRegString(kRegPaths, "SavePath", folder));
  EXPECT_EQ(folder, dir.File("out/"));

  // The next proposal is in the save folder, named safely after the
  // description; a name typed without extension gets the kind's.
  auto* description = window.findChild<QLineEdit*>(QStringLiteral("1003"));
  description->setText(QStringLiteral("A/B: \"C\"?"));
  Save("1026", dir.File("out/plain"));
  EXPECT_EQ(files.asked.back().second.path, dir.File("out/A-B: 'C'_.dat"));
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), dir.File("out/plain.dat"));
  EXPECT_EQ(test::ReadFile(dir.File("out/plain.dat")).rfind("clrmamepro (", 0), 0u);
}

TEST_F(MainDialogTest, SaveEndsQuietlyWhenAChoiceIsCancelled) {
  Load(tiny);
  dialogs.actions.push_back(test::Press("1029"));  // "Abbrechen" in the kind choice
  dialogs.actions.push_back([](QDialog& dialog) {  // Esc
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    return dialog.result();
  });
  Button("1022")->click();
  Button("1022")->click();
  files.answers.push_back("");  // cancel in the file dialog
  dialogs.actions.push_back(test::Press("1026"));
  Button("1022")->click();
  EXPECT_EQ(files.asked.size(), 2u);  // the load and the last save
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

TEST_F(MainDialogTest, EscapeNeverClosesAndAnUnchangedListClosesWithoutAsking) {
  Load(tiny);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("tiny.dat[*] – Quorvane"));
  EXPECT_FALSE(window.isWindowModified());
  Button("1018")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainDialogTest, ClosingWithUnsavedChangesAsksToSaveDiscardOrGoBack) {
  Load(tiny);
  auto* version = window.findChild<QLineEdit*>(QStringLiteral("1008"));
  version->end(false);  // a loaded field shows its start
  QTest::keyClicks(version, QStringLiteral("b"));
  EXPECT_TRUE(window.isWindowModified());

  // Back: the window stays, with the edit; the close box asks the same.
  dialogs.actions.push_back(test::Press("2"));
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Field("1008"), QStringLiteral("1.0b"));

  // Save, but the file dialog is cancelled: still unsaved, the window stays.
  dialogs.actions.push_back(test::Press("1"));
  dialogs.actions.push_back(test::Press("1026"));
  files.answers.push_back("");
  Button("1018")->click();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isWindowModified());

  // Save for real: written, then the window closes.
  dialogs.actions.push_back(test::Press("1"));
  dialogs.actions.push_back(test::Press("1026"));
  files.answers.push_back(dir.File("saved.dat"));
  Button("1018")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(test::ReadFile(dir.File("saved.dat")).find("1.0b"), std::string::npos);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"UnsavedChangesDialog", "UnsavedChangesDialog", "FileTypeDialog",
                                                     "UnsavedChangesDialog", "FileTypeDialog"}));
}

TEST_F(MainDialogTest, AMergeResultIsUnsavedUntilWrittenOrDiscarded) {
  Load(tiny);
  files.answers.push_back(tiny);
  Button("1019")->click();
  EXPECT_TRUE(window.isWindowModified());
  dialogs.actions.push_back(test::Press("7"));
  Button("1018")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"UnsavedChangesDialog"});
}

TEST_F(MainDialogTest, EnterPressesTheFocusedButtonOnly) {
  // Enter in a header field presses nothing.
  auto* name = window.findChild<QLineEdit*>(QStringLiteral("1002"));
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(files.asked.empty());
  EXPECT_TRUE(window.isVisible());
  for (QPushButton* button : window.findChildren<QPushButton*>()) EXPECT_FALSE(button->isDefault());

  files.answers.push_back(tiny);
  Button("1021")->setFocus();
  QTest::keyClick(Button("1021"), Qt::Key_Return);
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

TEST_F(MainDialogTest, KeysOfTheUsualCommands) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Nothing to save yet: Ctrl+S does nothing.
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.shown.empty());
  files.answers.push_back(tiny);
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  // The load's progress window took the activation for a while.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  dialogs.actions.push_back(test::Press("1029"));
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  dialogs.actions.push_back(test::Press("1"));
  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FileTypeDialog", "AboutDialog"}));
  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainDialogTest, FailedSaveIsReported) {
  Load(tiny);
  Save("1026", dir.File("missing/folder/out.dat"));
  ExpectMessages({{kStrSaveFailed, kStrCaptionError, MessageIcon::Stop}});
  EXPECT_EQ(messages.messages[0].details, dir.File("missing/folder/out.dat") + "\nNo such file or directory");
  // A folder in the file's place.
  messages.messages.clear();
  mkdir(dir.File("taken.dat").c_str(), 0700);
  Save("1026", dir.File("taken.dat"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].details, dir.File("taken.dat") + "\nIs a directory");
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

TEST_F(MainDialogTest, LinkListAsksForTheServerBeforeTheFile) {
  Load(tiny);
  dialogs.actions.push_back(test::Press("1031"));
  dialogs.actions.push_back([](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QComboBox*>(QStringLiteral("1029"))->setEditText(QStringLiteral("ftp://host.example/pub"));
    return test::Click(dialog, "1032");
  });
  files.answers.push_back("");
  Button("1022")->click();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FileTypeDialog", "ServerAddressDialog"}));
  EXPECT_EQ(window.List().linkBase, "ftp://anonymous:guest@example.com@host.example:21/pub/");
  EXPECT_EQ(files.asked.back().second.filterIndex, 5);
  EXPECT_EQ(files.asked.back().second.path, dir.Path() + "/Peter's Tiny Set.htm");

  // Cancel in the server dialog ends the command before the file dialog.
  dialogs.actions.push_back(test::Press("1031"));
  dialogs.actions.push_back(test::Press("1034"));
  Button("1022")->click();
  EXPECT_EQ(files.asked.size(), 2u);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainDialogTest, ADroppedFileIsLoaded) {
  const auto mime = [](const std::vector<std::string>& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data->setUrls(urls);
    return data;
  };
  // Only local files can be read.
  std::unique_ptr<QMimeData> remote(new QMimeData);
  remote->setUrls(
      {QUrl::fromLocalFile(QString::fromStdString(tiny)), QUrl(QStringLiteral("https://example.org/a.dat"))});
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, remote.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());

  std::unique_ptr<QMimeData> one(mime({tiny}));
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, one.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, one.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  QCoreApplication::processEvents();
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_TRUE(files.asked.empty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainDialogTest, AFileDroppedOnAHeaderFieldIsLoadedNotTyped) {
  auto* name = window.findChild<QLineEdit*>(QStringLiteral("1002"));
  const auto dropOn = [&](const QUrl& url) {
    QMimeData mime;
    mime.setUrls({url});
    mime.setText(url.toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);
    QCoreApplication::processEvents();
    return enter.isAccepted();
  };
  // An address that is no local file is refused, not typed in.
  EXPECT_FALSE(dropOn(QUrl(QStringLiteral("https://example.org/a.dat"))));
  EXPECT_EQ(name->text(), QString());

  EXPECT_TRUE(dropOn(QUrl::fromLocalFile(QString::fromStdString(tiny))));
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(name->text(), QStringLiteral("Tiny"));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainDialogTest, ADroppedRenameLogAsksWhichNamesFirst) {
  Load(tiny);
  test::WriteFile(dir.File("rename.log"), "N: \"new name\"  O: \"old name\"\n");
  dialogs.actions.push_back(test::Press("2"));
  window.DropFile(dir.File("rename.log"));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"GoodLogDialog"});
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

// Several files dropped at once: the multi-file dialog, then the conversion
// into a chosen folder or the merge into one list.
class MultiDropTest : public MainDialogTest {
 protected:
  MultiDropTest() {
    first = dir.File("first.dat");
    second = dir.File("second.dat");
    test::WriteFile(first,
                    "clrmamepro ( name f description \"First List\" )\n"
                    "game ( name one rom ( name r1 size 1 crc 11 ) )\n");
    test::WriteFile(second,
                    "clrmamepro ( name s description \"Second List\" )\n"
                    "game ( name two rom ( name r2 size 2 crc 22 ) rom ( name r3 size 3 crc 33 ) )\n");
    out = dir.File("out");
    mkdir(out.c_str(), 0700);
  }
  // Drops `paths` on the window as a file manager does.
  void Drop(const std::vector<std::string>& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCoreApplication::processEvents();
  }
  // Answers the multi-file dialog: the boxes `clicks`, then the button.
  void Choose(std::vector<const char*> clicks, const char* button) {
    dialogs.actions.push_back([clicks, button](QDialog& dialog) {
      for (const char* id : clicks) dialog.findChild<QAbstractButton*>(QString::fromLatin1(id))->click();
      return test::Click(dialog, button);
    });
  }
  std::string first;
  std::string second;
  std::string out;
};

TEST_F(MultiDropTest, CreateWritesEachFileIntoTheChosenFolder) {
  Load(tiny);
  Choose({}, "1073");  // batch files only, as the dialog starts
  files.answers.push_back(out);
  Drop({first, second});
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"MultiFileDialog"});
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(test::ReadFile(out + "/First List.bat").substr(0, 11), "@echo off\r\n");
  EXPECT_TRUE(std::filesystem::exists(out + "/Second List.bat"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 2);
  // The folder question is the scan's; its answer is the next save folder.
  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[1].first, "folder");
  EXPECT_EQ(files.asked[1].second.title, QStringLiteral("Ordner wählen"));
  std::string saved;
  ASSERT_TRUE(ReadRegString(kRegPaths, "SavePath", saved));
  EXPECT_EQ(saved, out + "/");
  EXPECT_EQ(Field("1000").toStdString(), tiny);  // the current list stays

  // A folder among the files is reported once; the others are converted.
  // The folder question starts in the last save folder; cancelled, it ends
  // the command quietly.
  Choose({"1068"}, "1073");
  files.answers.push_back(out);
  Drop({first, dir.File("out"), second});
  ExpectMessages({{kStrMultiErrors, kStrCaptionError, MessageIcon::Stop}});
  EXPECT_TRUE(std::filesystem::exists(out + "/Second List.dat"));
  EXPECT_EQ(files.asked[2].second.path, out + "/");
  messages.messages.clear();
  Choose({}, "1073");
  files.answers.push_back("");
  Drop({first, second});
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(MultiDropTest, MergeMakesANewMultiListOrAddsToTheCurrentOne) {
  WriteRegString(kRegOptions, "Prefix", "Klaus");
  WriteRegString(kRegPaths, "SavePath", out + "/");
  Load(tiny);
  Choose({}, "1019");
  Drop({first, second});
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), out + "/MultiList.dat");
  EXPECT_EQ(Field("1002"), QStringLiteral("MultiList"));
  const QString version = Field("1008");
  EXPECT_EQ(version.size(), 10);  // today, as YYYY-MM-DD
  EXPECT_EQ(Field("1003"), QStringLiteral("MultiList (") + version + QStringLiteral(")"));
  EXPECT_EQ(Field("1009"), QStringLiteral("Klaus"));
  EXPECT_EQ(Field("1015"), QStringLiteral("2"));
  EXPECT_EQ(Field("1016"), QStringLiteral("3"));
  EXPECT_TRUE(Button("1022")->isEnabled());

  // Keeping the current data adds to it and tells how much.
  Load(tiny);
  Choose({"1072"}, "1019");
  Drop({first, second, tiny});
  ExpectMessages({{kStrSetsAdded, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1002"), QStringLiteral("Tiny"));
  EXPECT_EQ(Field("1015"), QStringLiteral("4"));
}

// Nothing could be read: the summary says so, and the empty list is the
// result instead of a cancel.
TEST_F(MultiDropTest, MergeOfNothingReadableIsNoCancel) {
  Load(tiny);
  test::WriteFile(dir.File("junk.dat"), "not a list\n");
  test::WriteFile(dir.File("empty.dat"), "clrmamepro ( name e )\n");
  Choose({}, "1019");
  Drop({dir.File("junk.dat"), dir.File("empty.dat")});
  ExpectMessages({{kStrMultiErrors, kStrCaptionError, MessageIcon::Stop}});
  EXPECT_EQ(Field("1002"), QStringLiteral("MultiList"));
  EXPECT_EQ(Field("1015"), QStringLiteral("0"));

  messages.messages.clear();
  Choose({}, "1019");
  Drop({dir.File("empty.dat"), dir.File("empty.dat")});
  ExpectMessages({{kStrMultiAllEmpty, kStrCaptionInfo, MessageIcon::Information}});
}

TEST_F(MultiDropTest, CancelledMergeKeepsTheCurrentList) {
  // Lists big enough for the merge to be running when cancel is pressed.
  std::vector<std::string> lists;
  for (int list = 0; list < 4; ++list) {
    std::string text;
    for (int set = 0; set < 20000; ++set) {
      text += "game ( name s" + std::to_string(list) + "_" + std::to_string(set) + " rom ( name r size 8 crc " +
              std::to_string(set + 1) + " ) )\n";
    }
    lists.push_back(dir.File("big" + std::to_string(list) + ".dat"));
    test::WriteFile(lists.back(), text);
  }
  Load(tiny);
  bool pressed = false;
  QTimer poller;
  QObject::connect(&poller, &QTimer::timeout, [&] {
    auto* progress = window.findChild<ProgressDialog*>();
    if (progress == nullptr || !progress->isVisible()) return;
    progress->findChild<QPushButton*>(QStringLiteral("2"))->click();
    pressed = true;
    poller.stop();
  });
  poller.start(0);
  Choose({"1072"}, "1019");
  Drop(lists);
  EXPECT_TRUE(pressed);
  ExpectMessages({{kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation},
                  {kStrSetsAdded, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(messages.messages[1].args, (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(Field("1015"), QStringLiteral("2"));
  EXPECT_EQ(window.List().SetCount(), 2u);
  EXPECT_TRUE(window.isEnabled());
}

// "quorvane FILE": the window opens with the file loaded, as a drop.
TEST_F(MultiDropTest, FilesGivenAtStartAreOpenedOnceTheWindowShows) {
  const std::string relative = std::filesystem::relative(tiny).string();
  window.OpenAtStart({relative});
  QTimer::singleShot(0, &window, [&] { window.accept(); });
  window.exec();
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1002"), QStringLiteral("Tiny"));

  // A path that does not exist is reported; several files open the
  // multi-file dialog.
  window.show();
  dialogs.actions.push_back(test::Press("2"));
  window.OpenAtStart({dir.File("missing.dat"), first, second});
  QCoreApplication::processEvents();
  ExpectMessages({{kStrLoadFailed, kStrCaptionError, MessageIcon::Stop}});
  EXPECT_EQ(messages.messages[0].details, dir.File("missing.dat") + "\nNo such file or directory");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"MultiFileDialog"});
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

// A folder of one set; the scan options are chosen in the dialog.
class ScanCommandTest : public MainDialogTest {
 protected:
  ScanCommandTest() {
    roms = dir.File("roms");
    mkdir(roms.c_str(), 0700);
    mkdir((roms + "/set").c_str(), 0700);
    test::WriteFile(roms + "/set/a.bin", "abc");
  }
  // Confirms the scan options, with the check boxes `checks` clicked on.
  void ConfirmOptions(std::vector<const char*> checks = {}) {
    dialogs.actions.push_back([checks](QDialog& dialog) {
      for (const char* id : checks) dialog.findChild<QAbstractButton*>(QString::fromLatin1(id))->click();
      return test::Click(dialog, "1032");
    });
  }
  void Scan(const std::string& folder) {
    ConfirmOptions();
    files.answers.push_back(folder);
    Button("1024")->click();
  }
  std::string roms;
};

TEST_F(ScanCommandTest, ScansTheChosenFolderAndRemembersIt) {
  Load(tiny);
  ConfirmOptions({"1065"});
  files.answers.push_back(roms);
  Button("1024")->click();
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"ScanOptionsDialog"});
  EXPECT_EQ(Field("1000").toStdString(), roms);
  EXPECT_EQ(Field("1002"), QStringLiteral("roms"));
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));
  EXPECT_EQ(Field("1016"), QStringLiteral("1"));
  EXPECT_EQ(window.List().games[0].roms[0].md5, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(Button("1022")->isEnabled());
  // A scanned list exists nowhere yet: the title marks it unsaved.
  EXPECT_TRUE(window.isWindowModified());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("roms[*] – Quorvane"));

  // The first folder question starts beside the current list, the next in
  // the folder scanned last.
  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[1].first, "folder");
  EXPECT_EQ(files.asked[1].second.title, QStringLiteral("Ordner wählen"));
  EXPECT_EQ(files.asked[1].second.path, dir.Path() + "/");
  std::string stored;
  ASSERT_TRUE(ReadRegString(kRegPaths, "ScanPath", stored));
  EXPECT_EQ(stored, roms);
  Scan("");
  EXPECT_EQ(files.asked.back().second.path, roms);
  EXPECT_EQ(Field("1000").toStdString(), roms);
}

TEST_F(ScanCommandTest, CancelledOptionsAskForNoFolder) {
  dialogs.actions.push_back(test::Press("2"));
  Button("1024")->click();
  EXPECT_TRUE(files.asked.empty());
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1000"), QString());
}

TEST_F(ScanCommandTest, ReportsDamagedArchivesAndUnreadableFiles) {
  test::WriteFile(roms + "/bad.zip", "no archive");
  Scan(roms);
  ExpectMessages({{kStrZipErrors, kStrCaptionWarning, MessageIcon::Exclamation}});
  EXPECT_EQ(messages.messages[0].details, roms + "/bad.zip");
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));

  // With MD5s a file that cannot be read ends the scan; the list stays.
  messages.messages.clear();
  ASSERT_EQ(symlink("/proc/self/mem", (roms + "/set/mem.bin").c_str()), 0);
  ConfirmOptions({"1065"});
  files.answers.push_back(roms);
  Button("1024")->click();
  ExpectMessages({{kStrFileError, kStrAppTitle, MessageIcon::Stop}});
  EXPECT_EQ(messages.messages[0].args.front(), roms + "/set/mem.bin");
  EXPECT_EQ(Field("1016"), QStringLiteral("1"));
  EXPECT_EQ(window.List().games[0].roms[0].md5, "00000000000000000000000000000000");
}

TEST_F(ScanCommandTest, CancelledScanKeepsTheOldList) {
  Load(tiny);
  for (int i = 0; i < 50; ++i) test::WriteFile(roms + "/file" + std::to_string(i) + ".bin", "x");
  bool pressed = false;
  QTimer::singleShot(0, [&] {
    auto* progress = window.findChild<ProgressDialog*>();
    if (progress == nullptr || !progress->isVisible()) return;
    progress->findChild<QPushButton*>(QStringLiteral("2"))->click();
    pressed = true;
  });
  Scan(roms);
  EXPECT_TRUE(pressed);
  ExpectMessages({{kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation}});
  EXPECT_EQ(Field("1000").toStdString(), tiny);
}

TEST_F(ScanCommandTest, ADroppedFolderAsksForTheOptionsFirst) {
  dialogs.actions.push_back(test::Press("2"));
  window.DropFile(roms);
  EXPECT_EQ(Field("1000"), QString());

  ConfirmOptions({"1064"});
  window.DropFile(roms + "/");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"ScanOptionsDialog", "ScanOptionsDialog"}));
  EXPECT_TRUE(files.asked.empty());
  EXPECT_EQ(Field("1000").toStdString(), roms);
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));
  // A drop leaves the folder of the "Scannen" command alone.
  std::string stored;
  EXPECT_FALSE(ReadRegString(kRegPaths, "ScanPath", stored));
}

// Answers the filter dialog with a pattern and a mode and presses OK.
test::ScriptedDialogs::Action FilterWith(const char* pattern, const char* modeButton) {
  return [pattern, modeButton](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QComboBox*>(QStringLiteral("1045"))->setEditText(QString::fromLatin1(pattern));
    dialog.findChild<QAbstractButton*>(QString::fromLatin1(modeButton))->click();
    return test::Click(dialog, "1048");
  };
}

TEST_F(MainDialogTest, FilterReplacesTheListWithTheFilteredCopy) {
  Load(tiny);
  dialogs.actions.push_back(FilterWith("a*", "1042"));
  Button("1044")->click();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FilterDialog"});
  ExpectMessages({{kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));
  EXPECT_EQ(window.List().games.size(), 0u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(window.isEnabled());

  // A cancelled dialog changes nothing; the dialog is the same one as before.
  messages.messages.clear();
  dialogs.actions.push_back([](QDialog& dialog) {
    dialog.show();
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("1045"))->currentText(), QStringLiteral("a*"));
    return test::Click(dialog, "2");
  });
  Button("1044")->click();
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));

  // Keeping what nothing matches empties the list; the fields show the
  // empty list by the time its messages are read.
  std::vector<QString> gamesBesideMessages;
  messages.whenShown = [&] { gamesBesideMessages.push_back(Field("1015")); };
  dialogs.actions.push_back(FilterWith("zzz", "1043"));
  Button("1044")->click();
  ExpectMessages({{kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information},
                  {kStrListEmpty, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(gamesBesideMessages, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(Field("1000"), QString());
  EXPECT_EQ(Field("1002"), QString());
  EXPECT_FALSE(Button("1044")->isEnabled());
}

TEST_F(MainDialogTest, CancelledFilterKeepsTheOldList) {
  Load(tiny);
  bool pressed = false;
  // Runs at the filter's first pump, as a person's click would.
  QTimer::singleShot(0, [&] {
    auto* progress = window.findChild<ProgressDialog*>();
    if (progress == nullptr || !progress->isVisible()) return;
    progress->findChild<QPushButton*>(QStringLiteral("2"))->click();
    pressed = true;
  });
  dialogs.actions.push_back(FilterWith("*", "1042"));
  Button("1044")->click();
  EXPECT_TRUE(pressed);
  ExpectMessages({{kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation}});
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1015"), QStringLiteral("2"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(window.isEnabled());
}

// "Mischen" and "Entfernen": a second list chosen like "Laden" chooses one.
class OtherListTest : public MainDialogTest {
 protected:
  // Chooses `path` (or cancels with "") in the command's file dialog.
  void Run(const char* button, const std::string& path) {
    files.answers.push_back(path);
    Button(button)->click();
  }
  std::string StoredFolder(const char* valueName) {
    std::string folder;
    ReadRegString(kRegPaths, valueName, folder);
    return folder;
  }
};

TEST_F(OtherListTest, MergeAddsWhatTheCurrentListLacks) {
  Load(tiny);
  mkdir(dir.File("other").c_str(), 0700);
  const std::string other = dir.File("other/other.dat");
  test::WriteFile(other,
                  "game ( name alpha rom ( name a3.bin size 256 crc 44444444 ) )\n"
                  "game ( name beta rom ( name b1.bin size 256 crc 55555555 ) )\n");
  Run("1019", other);
  ExpectMessages({{kStrSetsAdded, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  EXPECT_EQ(Field("1002"), QStringLiteral("Tiny"));
  EXPECT_EQ(Field("1015"), QStringLiteral("3"));
  EXPECT_EQ(Field("1016"), QStringLiteral("5"));

  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[1].first, "open");
  EXPECT_EQ(files.asked[1].second.title, QStringLiteral("Mischen mit"));
  EXPECT_EQ(files.asked[1].second.filter.toStdString(), LoadString(kStrLoadFilter));
  EXPECT_EQ(files.asked[1].second.path, dir.Path() + "/");  // beside the current list at first
  EXPECT_EQ(StoredFolder("MergePath"), dir.File("other/"));
  Run("1019", "");
  EXPECT_EQ(files.asked[2].second.path, dir.File("other/"));
}

TEST_F(OtherListTest, RemoveTakesAwayWhatTheOtherListHolds) {
  Load(tiny);
  const std::string other = dir.File("other.dat");
  test::WriteFile(other,
                  "game ( name x rom ( name renamed size 1024 crc 11111111 ) rom ( name a2.bin size 512 crc 22222222 )"
                  " sample a1.wav sample a2.wav )\n");
  Run("1020", other);
  ExpectMessages({{kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(messages.messages[0].args, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Field("1015"), QStringLiteral("1"));
  EXPECT_EQ(Field("1016"), QStringLiteral("1"));
  EXPECT_EQ(files.asked[1].second.title, QStringLiteral("Entfernen durch Vergleich mit"));
  EXPECT_EQ(StoredFolder("RemovePath"), dir.Path() + "/");

  // Removing the list from itself leaves an empty list, which is kept; with
  // nothing in it there is nothing to merge or remove.
  messages.messages.clear();
  std::vector<QString> gamesBesideMessages;
  messages.whenShown = [&] { gamesBesideMessages.push_back(Field("1015")); };
  Run("1020", tiny);
  ExpectMessages({{kStrSetsRemoved, kStrCaptionInfo, MessageIcon::Information},
                  {kStrListEmpty, kStrCaptionInfo, MessageIcon::Information}});
  EXPECT_EQ(gamesBesideMessages, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(Field("1015"), QStringLiteral("0"));
  EXPECT_EQ(Field("1000").toStdString(), tiny);
  for (const char* id : {"1019", "1020", "1022"}) EXPECT_FALSE(Button(id)->isEnabled()) << id;
}

TEST_F(OtherListTest, TheCurrentListStaysWhenTheOtherListFailsOrTheUserCancels) {
  // Two lists of 30000 sets with the same ROMs under other set names, so
  // that both commands run long enough to be cancelled while they work.
  const auto bigList = [&](const char* prefix) {
    std::string text;
    for (int set = 0; set < 30000; ++set) {
      text += "game ( name " + std::string(prefix) + std::to_string(set);
      for (int rom = 0; rom < 4; ++rom) {
        text += " rom ( name r" + std::to_string(rom) + " size 8 crc " + std::to_string(10000 + set * 4 + rom) + " )";
      }
      text += " )\n";
    }
    const std::string path = dir.File(std::string(prefix) + ".dat");
    test::WriteFile(path, text);
    return path;
  };
  const std::string current = bigList("a");
  const std::string other = bigList("b");
  test::WriteFile(dir.File("garbage.dat"), "hello\n");
  Load(current);
  ASSERT_EQ(Field("1015"), QStringLiteral("30000"));

  for (const char* button : {"1019", "1020"}) {
    SCOPED_TRACE(button);
    messages.messages.clear();
    Run(button, "");
    EXPECT_TRUE(messages.messages.empty());

    Run(button, dir.File("garbage.dat"));
    ExpectMessages({{kStrLoadFailed, kStrCaptionError, MessageIcon::Stop}});

    // Cancel once the operation itself runs, after the other list loaded.
    messages.messages.clear();
    bool pressed = false;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
      auto* progress = window.findChild<ProgressDialog*>();
      if (progress == nullptr || !progress->isVisible()) return;
      const QString status = progress->findChild<QLabel*>(QStringLiteral("1005"))->text();
      if (status != TextOf(kStrStatusComparing) && status != TextOf(kStrStatusIndexing)) return;
      progress->findChild<QPushButton*>(QStringLiteral("2"))->click();
      pressed = true;
      poller.stop();
    });
    poller.start(0);
    Run(button, other);
    EXPECT_TRUE(pressed);
    ExpectMessages({{kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation}});

    EXPECT_EQ(Field("1000").toStdString(), current);
    EXPECT_EQ(Field("1015"), QStringLiteral("30000"));
    EXPECT_EQ(Field("1016"), QStringLiteral("120000"));
    EXPECT_EQ(window.List().games.front().name, "a0");
    EXPECT_TRUE(window.isEnabled());
  }
}

TEST_F(MainDialogTest, RemovingAllSettingsEndsTheProgram) {
  Load(tiny);
  // "Nein" to the question keeps everything and the settings dialog open.
  dialogs.actions.push_back([this](QDialog& settings) {
    dialogs.actions.push_back(test::Press("7"));
    EXPECT_EQ(test::Click(settings, "1050"), QDialog::Rejected);
    EXPECT_TRUE(RegKeyExists("SOFTWARE\\Quorvane"));
    dialogs.actions.push_back(test::Press("6"));
    return test::Click(settings, "1050");
  });
  Button("1025")->click();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SettingsDialog", "RemoveAllQuestion", "RemoveAllQuestion"}));
  EXPECT_EQ(MessageIds(), std::vector<int>{kStrRegistryCleared});
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(RegKeyExists("SOFTWARE\\Quorvane"));
}

TEST_F(MainDialogTest, InfoAndExit) {
  QString versionLine;
  dialogs.actions.push_back([&versionLine](QDialog& dialog) {
    versionLine = dialog.findChild<QLabel*>(QStringLiteral("1053"))->text();
    return test::Click(dialog, "1");
  });
  Button("1017")->click();
  EXPECT_TRUE(versionLine.startsWith(QStringLiteral("Quorvane v") + QString::fromLatin1(kProductVersion)));
  EXPECT_TRUE(window.isVisible());

  Button("1018")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace quorvane
