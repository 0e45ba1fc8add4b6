/*
 * Drives SendListToMirc through a RecordingTransport and a RecordingContext and checks the exact
 * order of commands and pauses it produces. That order is a header with the title and set count,
 * optional Games and Resources headings, one bulleted line per named set, and then "End of list"
 * or "Canceled". Every fixture test goes through Send, which builds a fresh context that cancels
 * at a chosen poll and routes the pause callback into the transport, so lines and pauses land in
 * one ordered event list. The remaining tests cover ConvertMircTags, cutting in
 * PrepareMircCommand, the statistics lines of SendExtraInfo, and how LoadIrcSendOptions reads the
 * flood settings.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mirc/MircCommand.h"
#include "mirc/RecordingTransport.h"
#include "mirc/SendList.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "platform/IrcClient.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"

namespace quorvane {

namespace {

// The bytes the client gets for the tags and characters of a line.
constexpr const char* kBold = "\x02";
constexpr const char* kColour = "\x03";
constexpr const char* kUnderline = "\x1F";
// Every list line starts with kMsg; kBullet adds a bold middle dot and a space in front of each
// set's text.
const std::string kMsg = "//msg $active ";
const std::string kBullet = kMsg + kBold + "·" + kBold + " ";

// Gives the set a description different from its name, so Descriptions and Both modes produce text
// that Names mode does not.
SetRecord Named(const std::string& name, const std::string& description) {
  SetRecord set = test::Set(name);
  set.description = description;
  return set;
}

// Three sets give a header count of 3, and because both arrays are non-empty the send emits both
// the Games and the Resources heading.
SetList TwoGamesOneResource() {
  SetList list;
  list.filePath = "/dats/tiny.dat";
  list.header.description = "Tiny Set";
  list.games = {Named("alpha", "Alpha (World)"), Named("beta", "Beta")};
  list.resources = {Named("bios", "BIOS")};
  return list;
}

class SendListTest : public ::testing::Test {
 protected:
  // The context is replaced on each call, so messages and progress positions belong to the last
  // send only; the transport persists, which is why tests clear transport.events between sends.
  // The default cancelAtPoll of 0 lets a send finish, as the Done results below show.
  Result Send(const SetList& list, SendMode mode, IrcSendOptions options = {}, int cancelAtPoll = 0) {
    context = std::make_unique<test::RecordingContext>(cancelAtPoll);
    return SendListToMirc(list, mode, transport, options, *context,
                          [this](int milliseconds) { transport.Pause(milliseconds); });
  }

  test::RecordingTransport transport;
  std::unique_ptr<test::RecordingContext> context;
};

}  // namespace

// Only the set text changes with the mode; the header, both headings and the closing line are the
// same in Names, Descriptions and Both.
TEST_F(SendListTest, SendsHeaderHeadingsSetsAndClosingLineInEachMode) {
  const SetList list = TwoGamesOneResource();
  const std::string header = kMsg + kBold + "Tiny Set ROMs (3):" + kBold;
  const std::string games = kMsg + kBold + kUnderline + "Games" + kUnderline + kBold;
  const std::string resources = kMsg + kBold + kUnderline + "Resources" + kUnderline + kBold;
  const std::string end = kMsg + kBold + "End of list" + kBold;
  struct Case {
    SendMode mode;
    std::vector<std::string> sets;
  };
  const Case cases[] = {
      {SendMode::Names, {"alpha", "beta", "bios"}},
      {SendMode::Descriptions, {"Alpha (World)", "Beta", "BIOS"}},
      {SendMode::Both,
       {std::string("Alpha (World) ") + kColour + "15[alpha]" + kColour,
        std::string("Beta ") + kColour + "15[beta]" + kColour, std::string("BIOS ") + kColour + "15[bios]" + kColour}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    transport.events.clear();
    EXPECT_EQ(Send(list, c.mode), Result::Done);
    // Both mode is the description, a space, then the name in brackets wrapped in colour 15, e.g.
    // "Alpha (World) " + colour + "15[alpha]" + colour.
    EXPECT_EQ(transport.events, (std::vector<std::string>{header, games, kBullet + c.sets[0], kBullet + c.sets[1],
                                                          resources, kBullet + c.sets[2], end}));
    EXPECT_TRUE(context->messenger.messages.empty());
    // Progress ends at 500 after the third set; the positions 166, 333, 500 in a later test are
    // 500 × k / 3 rounded down for k = 1, 2, 3.
    EXPECT_EQ(context->progress.positions.back(), 500);
  }
}

// The headings are not symmetric: a games-only list gets no heading, while a resources-only list
// still gets the Resources heading. The header also shows the name-and-version form "Bios v2" when
// there is no description.
TEST_F(SendListTest, HeadingsOnlyWhenTheListHasBothKinds) {
  SetList games;
  games.header.name = "Games";
  games.games = {Named("a", "A")};
  SetList resources;
  resources.header.name = "Bios";
  resources.header.version = "2";
  resources.resources = {Named("r", "R")};

  Send(games, SendMode::Names);
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "Games ROMs (1):" + kBold, kBullet + "a",
                                                         kMsg + kBold + "End of list" + kBold}));
  transport.events.clear();
  Send(resources, SendMode::Names);
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "Bios v2 ROMs (1):" + kBold,
                                                         kMsg + kBold + kUnderline + "Resources" + kUnderline + kBold,
                                                         kBullet + "r", kMsg + kBold + "End of list" + kBold}));
}

// The title falls back from the description to "name vX" to the name alone, then to the file path.
// The last case shows that a version without a name does not make a title. With no sets the count
// reads 0.
TEST_F(SendListTest, TitleIsDescriptionElseNameAndVersionElseFilePath) {
  struct Case {
    const char* description;
    const char* name;
    const char* version;
    const char* title;
  };
  const Case cases[] = {
      {"Desc", "Name", "1.0", "Desc"},
      {"", "Name", "1.0", "Name v1.0"},
      {"", "Name", "", "Name"},
      {"", "", "1.0", "/dats/list.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SetList list;
    list.filePath = "/dats/list.dat";
    list.header.description = c.description;
    list.header.name = c.name;
    list.header.version = c.version;
    transport.events.clear();
    Send(list, SendMode::Names);
    EXPECT_EQ(transport.Lines().front(), kMsg + kBold + c.title + " ROMs (0):" + kBold);
  }
}

// The emptied name still counts in "(3)" and still advances progress, but its line is skipped.
// That leaves 6 lines: the header, two headings, two sets and the end line.
TEST_F(SendListTest, NamelessSetsAreCountedButNotSent) {
  SetList list = TwoGamesOneResource();
  list.games[1].name.clear();
  Send(list, SendMode::Descriptions);
  const std::vector<std::string> lines = transport.Lines();
  EXPECT_EQ(lines.front(), kMsg + kBold + "Tiny Set ROMs (3):" + kBold);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kBullet + "Beta"), 0);
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(context->progress.positions, (std::vector<int>{166, 333, 500}));
}

// Only a refused header aborts the send: it returns Failed after a single delivery, with one error
// message using the stop icon.
TEST_F(SendListTest, RefusedHeaderShowsMessage104AndSendsNothingMore) {
  transport.refuseAll = true;
  EXPECT_EQ(Send(TwoGamesOneResource(), SendMode::Names), Result::Failed);
  EXPECT_EQ(transport.delivered, 1);
  ASSERT_EQ(context->messenger.messages.size(), 1u);
  EXPECT_EQ(context->messenger.messages[0].textId, kStrIrcSendFailed);
  EXPECT_EQ(context->messenger.messages[0].captionId, kStrCaptionError);
  EXPECT_EQ(context->messenger.messages[0].icon, MessageIcon::Stop);

  // Later refusals are not looked at.
  transport = test::RecordingTransport();
  transport.refused = {2, 3};
  EXPECT_EQ(Send(TwoGamesOneResource(), SendMode::Names), Result::Done);
  EXPECT_EQ(transport.delivered, 7);
  EXPECT_TRUE(context->messenger.messages.empty());
}

// Twelve games plus the header and the end line make 14 lines. With lines = 5, a pause follows the
// 5th and 10th lines (indexes 4 and 9); the 2050 ms fall into twenty 100 ms steps, and the
// remaining 50 ms produce no step.
TEST_F(SendListTest, FloodProtectionPausesAfterEveryLinesThLine) {
  SetList list;
  list.header.name = "L";
  for (int i = 0; i < 12; ++i) list.games.push_back(Named("g" + std::to_string(i), ""));
  // 2050 ms are 20 steps of 100 ms after the 5th and the 10th line.
  Send(list, SendMode::Names, {.lines = 5, .delay = 2050});
  std::vector<std::string> expected;
  const std::vector<std::string> lines = transport.Lines();
  ASSERT_EQ(lines.size(), 14u);
  for (size_t i = 0; i < lines.size(); ++i) {
    expected.push_back(lines[i]);
    if (i == 4 || i == 9) expected.insert(expected.end(), 20, "PAUSE 100");
  }
  EXPECT_EQ(transport.events, expected);

  // A delay under one step never pauses.
  transport.events.clear();
  // 99 / 100 gives zero steps, so even with a pause due after every line only the 14 lines are
  // recorded.
  Send(list, SendMode::Names, {.lines = 1, .delay = 99});
  EXPECT_EQ(transport.events.size(), 14u);
}

// A cancel still sends the "Canceled" line, shows no message box and returns Cancelled.
TEST_F(SendListTest, CancelAtASetOrDuringAPauseStillSendsCanceled) {
  const std::string canceled = kMsg + kBold + "Canceled" + kBold;
  const SetList list = TwoGamesOneResource();
  // Polls: one per set; the second set's poll cancels.
  EXPECT_EQ(Send(list, SendMode::Names, {}, 2), Result::Cancelled);
  EXPECT_EQ(transport.Lines(), (std::vector<std::string>{kMsg + kBold + "Tiny Set ROMs (3):" + kBold,
                                                         kMsg + kBold + kUnderline + "Games" + kUnderline + kBold,
                                                         kBullet + "alpha", canceled}));
  EXPECT_TRUE(context->messenger.messages.empty());

  // A pause after the header line: polls 1-3 are its steps.
  transport.events.clear();
  // A 500 ms delay is five steps; each step polls before pausing, so polls 1 and 2 record a pause
  // and poll 3 cancels before its step, and the Games heading is never sent.
  EXPECT_EQ(Send(list, SendMode::Names, {.lines = 1, .delay = 500}, 3), Result::Cancelled);
  EXPECT_EQ(transport.events, (std::vector<std::string>{kMsg + kBold + "Tiny Set ROMs (3):" + kBold, "PAUSE 100",
                                                        "PAUSE 100", canceled}));
}

// Each of CR and LF becomes a single space, so "\r\n" leaves two spaces. The bytes 0x01, 0x07 and
// 0x7F also each become a space, so "d" is followed by three blanks plus the separator space.
TEST_F(SendListTest, LineBreaksInANameNeverStartASecondCommand) {
  SetList list;
  list.header.description = "Evil\r\n/exec rm";
  list.games = {Named("x\n/quit", "d\x01\x07\x7F")};
  Send(list, SendMode::Both);
  const std::vector<std::string> lines = transport.Lines();
  EXPECT_EQ(lines[0], kMsg + kBold + "Evil  /exec rm ROMs (1):" + kBold);
  EXPECT_EQ(lines[1], kBullet + "d    " + kColour + "15[x /quit]" + kColour);
}

// Needs the shared data files. For each file and mode, every command must turn into a non-empty
// pipe line, fit in kMaxCommandBytes, and contain no control byte except the formatting ones.
TEST(SendListRealLists, EveryPipeLineIsOneCommandWithOnlyFormattingBytes) {
  QUORVANE_REQUIRE_SHARED_DATA();
  // UTF-8 names; games and resources.
  for (const char* file : {"clrmamepro/HBMAME.dat", "clrmamepro/Neo-Geo 20080325.dat"}) {
    SCOPED_TRACE(file);
    SetList list;
    ASSERT_EQ(LoadFile(list, test::SharedFile(file), true, ReadOptions(), test::Silent()).result, Result::Done);
    size_t named = 0;
    for (const auto* sets : {&list.games, &list.resources}) {
      for (const SetRecord& set : *sets) named += set.name.empty() ? 0 : 1;
    }
    // This mirrors the heading rule: 2 when both kinds exist, 1 for resources only, 0 for games
    // only or an empty list.
    const size_t headings = !list.games.empty() && !list.resources.empty() ? 2 : list.resources.empty() ? 0 : 1;
    for (const SendMode mode : {SendMode::Names, SendMode::Descriptions, SendMode::Both}) {
      test::RecordingTransport transport;
      ASSERT_EQ(SendListToMirc(list, mode, transport, {}, test::Silent()), Result::Done);
      // The extra 2 are the header and the closing line.
      EXPECT_EQ(transport.events.size(), named + headings + 2);
      for (const std::string& command : transport.events) {
        const std::string line = WeeChatPipeLine(command);
        ASSERT_FALSE(line.empty()) << command;
        EXPECT_LE(command.size(), kMaxCommandBytes);
        // Only the line end ends the command; control bytes but the
        // formatting ones are gone.
        for (size_t i = 0; i + 1 < line.size(); ++i) {
          const auto byte = static_cast<unsigned char>(line[i]);
          const bool formatting =
              byte == 0x02 || byte == 0x03 || byte == 0x0F || byte == 0x16 || byte == 0x1D || byte == 0x1F;
          ASSERT_TRUE((byte >= 0x20 && byte != 0x7F) || formatting) << command;
        }
      }
    }
  }
}

// ^b, ^k and ^u in either case become the bold, colour and underline bytes. A caret before any
// other character, or at the end, stays as written, so "^^b" keeps the first caret and converts
// the second.
TEST(MircCommand, ConvertsTagsInEitherCase) {
  struct Case {
    const char* text;
    const char* converted;
  };
  const Case cases[] = {
      {"^b^B", "\x02\x02"},
      {"^k15[x]^K",
       "\x03"
       "15[x]\x03"},
      {"^u^U", "\x1F\x1F"},
      {"^^b^x^", "^\x02^x^"},
      {"100%", "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConvertMircTags(c.text), c.converted);
  }
}

TEST(MircCommand, CutsTo1023BytesAtACharacterBoundaryThenBlanksControlBytes) {
  const std::string msg = "//msg $active ";
  // 1021 bytes: two bytes left.
  const std::string base = msg + std::string(kMaxCommandBytes - 2 - msg.size(), 'a');
  struct Case {
    std::string command;
    std::string prepared;
  };
  // PrepareMircCommand converts tags first, then cuts without splitting a UTF-8 sequence, then
  // blanks control bytes. Bytes that are not valid UTF-8 are cut at the byte limit.
  const Case cases[] = {
      // Tags are converted before the cut: "^b" counts one byte.
      {base + "^bZZ", base + "\x02Z"},
      {base + "\xC2\xB7", base + "\xC2\xB7"},      // "·" ends exactly at the limit
      {base + "b\xC2\xB7", base + "b"},            // "·" would need bytes 1023 and 1024
      {base + "\xE2\x82\xAC", base},               // "€" from byte 1022
      {base + "\xE9\xE9\xE9", base + "\xE9\xE9"},  // Windows-1252 text is cut at the limit
      {msg + "a\tb\rc\nd\x0F\x16\x1D\x1F\x02\x03", msg + "a b c d\x0F\x16\x1D\x1F\x02\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.size());
    const std::string prepared = PrepareMircCommand(c.command);
    EXPECT_EQ(prepared, c.prepared);
    EXPECT_LE(prepared.size(), kMaxCommandBytes);
  }
}

// SendExtraInfo sends statistics as describe actions: a heading, the counts with bold numbers and,
// only when its third argument is true, the status bar.
TEST(ExtraInfo, SendsTheStatisticsLinesAsActionsAndTheBarOnlyWhenAsked) {
  SetList list;
  list.statistics.kind = ListStatistics::Kind::HaveList;
  list.statistics.name = "NES";
  list.statistics.version = "3.14";
  list.statistics.max = 10;
  list.statistics.have = 7;
  list.statistics.miss = 3;
  const std::string act = "//describe $active ";
  const std::string heading = act + "- NES (3.14) stats:";
  const std::string counts =
      act + "- Max" + kBold + " 10 " + kBold + "- Have" + kBold + " 7 " + kBold + "- Miss" + kBold + " 3 " + kBold;
  std::string bar = act + "- [" + kColour + "03";
  // 7 of 10 over 40 characters gives 28 green and 12 red; the grey part is empty, so colour 15 is
  // followed at once by the closing colour.
  for (int i = 0; i < 28; ++i) bar += "»";
  bar += std::string(kColour) + "04";
  for (int i = 0; i < 12; ++i) bar += "»";
  bar += std::string(kColour) + "15" + kColour + "] [" + kColour + "04Incomplete" + kColour + "]";

  test::RecordingTransport transport;
  test::RecordingContext context;
  EXPECT_EQ(SendExtraInfo(list, transport, true, context), Result::Done);
  EXPECT_EQ(transport.events, (std::vector<std::string>{heading, counts, bar}));
  transport.events.clear();
  EXPECT_EQ(SendExtraInfo(list, transport, false, context), Result::Done);
  EXPECT_EQ(transport.events, (std::vector<std::string>{heading, counts}));
  EXPECT_TRUE(context.messenger.messages.empty());

  // Every refused line is reported, and the rest is still tried.
  transport = test::RecordingTransport();
  // Every line is tried even after a refusal, and each refusal adds its own message: 3 deliveries,
  // 3 messages, Failed.
  transport.refuseAll = true;
  EXPECT_EQ(SendExtraInfo(list, transport, true, context), Result::Failed);
  EXPECT_EQ(transport.delivered, 3);
  EXPECT_EQ(context.messenger.messages.size(), 3u);

  // Without statistics there is nothing to send.
  transport = test::RecordingTransport();
  EXPECT_EQ(SendExtraInfo(SetList(), transport, true, context), Result::Done);
  EXPECT_EQ(transport.delivered, 0);
}

// Flood numbers apply only when protection is on and numbers are stored. Otherwise lines stays
// 9999999 and delay 0. Each case gets its own TempRegistry, so stored values do not leak between
// cases.
TEST(IrcSendOptions, FloodSettingsCountOnlyWithFloodProtection) {
  struct Case {
    bool protection;
    bool storeNumbers;
    int32_t lines;
    int32_t delay;
  };
  const Case cases[] = {
      {false, false, 9999999, 0},
      {false, true, 9999999, 0},  // stored numbers count for nothing without protection
      {true, false, 9999999, 0},  // not the dialog's proposal of 10 lines and 10000 ms
      {true, true, 5, 2050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.protection << c.storeNumbers);
    test::TempRegistry registry;
    SettingsWriter writer;
    writer.Set(settings::kFloodProtection, c.protection);
    writer.Set(settings::kExtraBar, false);
    if (c.storeNumbers) {
      writer.Set(settings::kFloodLines, 5);
      writer.Set(settings::kFloodDelay, 2050);
    }
    ASSERT_TRUE(writer.Commit());
    const IrcSendOptions options = LoadIrcSendOptions();
    EXPECT_EQ(options.lines, c.lines);
    EXPECT_EQ(options.delay, c.delay);
    EXPECT_FALSE(options.extraBar);
  }
}

}  // namespace quorvane
