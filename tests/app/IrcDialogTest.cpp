/*
 * Drives the IRC send dialog against a recording transport, and checks which send buttons it
 * enables, the exact lines it delivers, and how it reacts to refused lines and to cancelling. The
 * fixture owns the list, the messenger and one RecordingTransport. Its IrcConnection opens a
 * ForwardingTransport onto that transport for every send, and pauses by recording on the same
 * transport, so the tests compare transport.events (lines and pauses in order) or
 * transport.Lines() (lines only) against expected sequences. Flood settings are written to the
 * isolated registry with StoreFlood before a button is clicked. The last test reaches the same
 * dialog from the main window's button.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "GuiTestSupport.h"
#include "app/IrcDialog.h"
#include "app/MainDialog.h"
#include "app/ProgressDialog.h"
#include "mirc/RecordingTransport.h"
#include "model/SetList.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"

namespace quorvane {

namespace {

// Every expected line starts with this prefix and wraps its text in kBold, so the expected vectors
// are built from these pieces rather than typed out in full.
const std::string kMsg = "//msg $active ";
const std::string kBold = "\x02";
const std::string kHeadingGames = kMsg + kBold + "\x1FGames\x1F" + kBold;
const std::string kHeadingResources = kMsg + kBold + "\x1FResources\x1F" + kBold;
const std::string kEnd = kMsg + kBold + "End of list" + kBold;
const std::string kCanceled = kMsg + kBold + "Canceled" + kBold;

// Hands each send the one recording transport of the test.
class ForwardingTransport : public IrcTransport {
 public:
  // The dialog owns whatever open() returns, so each send gets a fresh forwarder while every line
  // still lands in the fixture's single transport.
  explicit ForwardingTransport(IrcTransport& target) : target_(target) {}
  bool DeliverLine(const std::string& command) override { return target_.DeliverLine(command); }

 private:
  IrcTransport& target_;
};

// The description is the name plus " desc", which lets the expected resource line show both the
// description and the bracketed name.
SetRecord NamedSet(const std::string& name) {
  SetRecord set;
  set.name = name;
  set.description = name + " desc";
  return set;
}

class IrcDialogTest : public ::testing::Test {
 protected:
  // The pause hook counts down cancelAtPause once per pause step and rejects the progress dialog
  // when it reaches zero. With the default of 0, the first decrement goes below zero, so it never
  // cancels.
  IrcDialogTest() {
    list.filePath = "/dats/l.dat";
    list.header.description = "L";
    connection.open = [this] { return std::make_unique<ForwardingTransport>(transport); };
    connection.pause = [this](int milliseconds) {
      transport.Pause(milliseconds);
      if (--cancelAtPause == 0) dialog().findChild<ProgressDialog*>()->reject();
    };
  }

  // Built on first use and then shown. Tests reset dialog_ after changing the list so that the
  // next call builds a dialog from the new list.
  IrcDialog& dialog() {
    if (dialog_ == nullptr) {
      dialog_ = std::make_unique<IrcDialog>(list, messages, connection);
      dialog_->show();
    }
    return *dialog_;
  }
  QPushButton* Button(const char* id) { return dialog().findChild<QPushButton*>(QString::fromLatin1(id)); }
  // Writes the options to the registry hive that `registry` isolates. The dialog reads them there
  // when a send starts.
  void StoreFlood(bool protection, int32_t lines, int32_t delay, bool extraBar = true) {
    OptionSettings options;
    options.floodProtection = protection;
    options.lines = lines;
    options.delay = delay;
    options.extraBar = extraBar;
    StoreOptionSettings(options);
  }
  // Gives the list scan-log statistics with no wrong count, which is why the Extra Info line reads
  // "Wrong 0".
  void GiveStatistics() {
    list.statistics.kind = ListStatistics::Kind::ScanLog;
    list.statistics.name = "Log";
    list.statistics.max = 4;
    list.statistics.have = 3;
    list.statistics.miss = 1;
  }

  test::IsolatedRegistry registry;
  test::RecordingMessenger messages;
  test::RecordingTransport transport;
  IrcConnection connection;
  SetList list;
  int cancelAtPause = 0;
  std::unique_ptr<IrcDialog> dialog_;
};

}  // namespace

TEST_F(IrcDialogTest, EnablesWhatTheListCanSend) {
  struct Case {
    bool sets;
    bool statistics;
    bool extraEnabled;
    bool listEnabled;
  };
  // Statistics alone enable only 1062. Sets alone enable only 1063 to 1065. Both together enable
  // all four buttons.
  const Case cases[] = {{true, true, true, true}, {true, false, false, true}, {false, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << c.statistics);
    list = SetList();
    if (c.sets) list.games = {NamedSet("a")};
    if (c.statistics) GiveStatistics();
    // The enable state is fixed when the dialog is built, so each case needs a new dialog.
    dialog_.reset();
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Senden an IRC"));
    EXPECT_EQ(Button("1062")->isEnabled(), c.extraEnabled);
    for (const char* id : {"1063", "1064", "1065"}) EXPECT_EQ(Button(id)->isEnabled(), c.listEnabled) << id;
  }
  // "OK" closes.
  EXPECT_EQ(test::Click(dialog(), "1"), QDialog::Accepted);
}

TEST_F(IrcDialogTest, FloodProtectionPausesTwentyStepsAfterEveryFifthLine) {
  for (int i = 0; i < 9; ++i) list.games.push_back(NamedSet("g" + std::to_string(i)));
  // Five lines per burst with 2050 ms of delay. The delay is split into 100 ms steps, and 2050 /
  // 100 gives 20 steps, with the remainder dropped.
  StoreFlood(true, 5, 2050);
  Button("1063")->click();
  const std::vector<std::string> lines = transport.Lines();
  ASSERT_EQ(lines.size(), 11u);  // header, 9 sets, end
  std::vector<std::string> expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    expected.push_back(lines[i]);
    // Pauses follow the 5th and 10th lines (indexes 4 and 9). The 11th line is the end line, and
    // no pause follows it.
    if (i == 4 || i == 9) expected.insert(expected.end(), 20, "PAUSE 100");
  }
  EXPECT_EQ(transport.events, expected);
  EXPECT_TRUE(messages.messages.empty());
  // The dialog is enabled again only once the modal progress dialog has closed.
  EXPECT_TRUE(dialog().isEnabled());  // the progress dialog has gone
}

TEST_F(IrcDialogTest, ADelayUnderOneStepOrNoFloodProtectionNeverPauses) {
  list.games = {NamedSet("a"), NamedSet("b")};
  struct Case {
    bool protection;
    int32_t lines;
    int32_t delay;
  };
  // A delay of 99 ms is below one 100 ms step, so it gives no pause even at one line per burst.
  // With protection off, even 5000 ms is ignored.
  const Case cases[] = {{true, 1, 99}, {false, 1, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    StoreFlood(c.protection, c.lines, c.delay);
    transport.events.clear();
    Button("1064")->click();
    // Header, two sets and end make four lines, so four events means no pause was recorded.
    EXPECT_EQ(transport.events.size(), 4u);
    EXPECT_EQ(transport.Lines().size(), 4u);
  }
}

TEST_F(IrcDialogTest, OnlyResourcesGetTheirHeadingAndGamesAloneNone) {
  list.resources = {NamedSet("bios")};
  Button("1065")->click();
  // Resources get their own heading line after the list heading, and the set's bracketed name
  // follows its description.
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "L ROMs (1):" + kBold, kHeadingResources,
                                                         kMsg + kBold + "\xC2\xB7" + kBold +
                                                             " bios desc \x03"
                                                             "15[bios]\x03",
                                                         kEnd}));
  list.resources.clear();
  list.games = {NamedSet("a")};
  transport.events.clear();
  dialog_.reset();
  Button("1063")->click();
  // Games alone get no heading line, and a set whose description is empty after reset shows just
  // its name.
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "L ROMs (1):" + kBold,
                                                         kMsg + kBold + "\xC2\xB7" + kBold + " a", kEnd}));
}

TEST_F(IrcDialogTest, ExtraInfoSendsTheBarOnlyWithExtraBar) {
  GiveStatistics();
  // Extra bar off gives the two describe lines. Turning it on adds a third line that starts with a
  // bracket.
  StoreFlood(false, 10, 10000, false);
  Button("1062")->click();
  EXPECT_EQ(transport.Lines(),
            (std::vector<std::string>{"//describe $active - Log stats:",
                                      "//describe $active - Max\x02 4 \x02- Have\x02 3 \x02- Wrong\x02 0 \x02- "
                                      "Miss\x02 1 \x02"}));
  StoreFlood(false, 10, 10000, true);
  transport.events.clear();
  Button("1062")->click();
  ASSERT_EQ(transport.Lines().size(), 3u);
  EXPECT_EQ(transport.Lines()[2].substr(0, 22), "//describe $active - [");
}

TEST_F(IrcDialogTest, RefusedLinesShowMessage104) {
  list.games = {NamedSet("a")};
  GiveStatistics();
  transport.refuseAll = true;
  Button("1063")->click();
  // The first refused line stops the list send, and that send shows a single stop message.
  EXPECT_EQ(transport.delivered, 1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].textId, kStrIrcSendFailed);
  EXPECT_EQ(messages.messages[0].captionId, kStrCaptionError);
  EXPECT_EQ(messages.messages[0].icon, MessageIcon::Stop);
  // Extra Info reports every line and goes on.
  Button("1062")->click();
  // Extra Info tries all three of its lines despite refusals, so three more deliveries bring the
  // count to four and add three more messages.
  EXPECT_EQ(transport.delivered, 4);
  EXPECT_EQ(messages.messages.size(), 4u);
}

TEST_F(IrcDialogTest, CancelInAPauseStillSendsCanceledWithoutAMessage) {
  for (int i = 0; i < 4; ++i) list.games.push_back(NamedSet("g" + std::to_string(i)));
  // Two lines per burst and 300 ms give three steps per pause. Cancelling at the second step ends
  // the send before the third step and before g1, and the dialog still sends the Canceled line.
  StoreFlood(true, 2, 300);
  cancelAtPause = 2;
  Button("1063")->click();
  EXPECT_EQ(transport.events,
            (std::vector<std::string>{kMsg + kBold + "L ROMs (4):" + kBold, kMsg + kBold + "\xC2\xB7" + kBold + " g0",
                                      "PAUSE 100", "PAUSE 100", kCanceled}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST(IrcFromMainWindow, TheButtonOpensTheSendDialogOnTheCurrentList) {
  test::IsolatedRegistry registry;
  test::TempDir dir;
  test::ScriptedFileChooser files;
  test::ScriptedDialogs dialogs;
  test::RecordingMessenger messages;
  test::RecordingTransport transport;
  // The main window gets the scripted chooser and dialogs, so loading a file and opening the IRC
  // dialog never wait for a person.
  MainDialog window(files, dialogs, messages);
  window.SetIrcConnection({[&transport] { return std::make_unique<ForwardingTransport>(transport); },
                           [&transport](int milliseconds) { transport.Pause(milliseconds); }});
  window.show();
  auto* irc = window.findChild<QPushButton*>(QStringLiteral("1026"));
  EXPECT_EQ(irc->text(), QStringLiteral("&IRC"));
  EXPECT_FALSE(irc->isEnabled());

  // A have list without set lines: only its statistics can be sent, but the
  // button is there for them.
  const std::string have = dir.File("have.txt");
  test::WriteFile(have, "You have 1 of 2 known X (1) roms\r\n");
  files.answers.push_back(have);
  // 1021 loads the next scripted answer, here the have list, which has statistics and no set
  // lines.
  window.findChild<QPushButton*>(QStringLiteral("1021"))->click();
  EXPECT_TRUE(irc->isEnabled());
  EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("1022"))->isEnabled());

  const std::string dat = dir.File("list.dat");
  test::WriteFile(dat,
                  "clrmamepro ( name Tiny description \"Tiny Set\" )\ngame ( name a rom ( name r size 1 crc 1 ) )\n");
  files.answers.push_back(dat);
  window.findChild<QPushButton*>(QStringLiteral("1021"))->click();
  EXPECT_TRUE(irc->isEnabled());
  // The scripted action sends the games from inside the dialog and then closes it with OK.
  dialogs.actions.push_back([](QDialog& dialog) {
    test::Click(dialog, "1063");
    return test::Click(dialog, "1");
  });
  irc->click();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"IrcDialog"}));
  // The heading uses the loaded file's header description, "Tiny Set".
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "Tiny Set ROMs (1):" + kBold,
                                                         kMsg + kBold + "\xC2\xB7" + kBold + " a", kEnd}));
}

}  // namespace quorvane
