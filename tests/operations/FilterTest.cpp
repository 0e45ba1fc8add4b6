/*
 * Runs Filter on a small linked list of four games and one resource. It checks which sets a
 * wildcard over names or descriptions keeps, and the one message with its counts. It also checks
 * that Filter links again only after removing sets, and how it ends when every set goes or on a
 * cancel. Each test builds a fresh list, so removals never carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/Filter.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

using test::Rom;
using test::Set;

SetRecord Described(SetRecord set, const std::string& description) {
  set.description = description;
  return set;
}

// Sorted and linked, as a loaded list is: the [b1] dump is a clone of the
// good one and merges its ROM.
SetList Tetris() {
  SetList list;
  list.filePath = "/lists/tetris.dat";
  list.header.name = "Tetris";
  list.header.description = "Tetris (2024)";
  list.games = {Described(Set("Tetris (J) [t+1]", {Rom("j.bin", 4, 0x10)}), "Tetris Japan"),
                Described(Set("Tetris (U) [!]", {Rom("u.bin", 4, 0x11)}), "Tetris (U)"),
                Set("Tetris (U) [b1]", {Rom("u.bin", 4, 0x11, "u.bin")}, "Tetris (U) [!]"),
                Described(Set("Tetris (U) [b2]", {Rom("u.bin", 4, 0x12)}), "Tetris bad")};
  list.resources = {Described(Set("neogeo", {Rom("bios.rom", 8, 0x20)}), "Neo (U) BIOS")};
  // Linking points the [b1] set's cloneOf and its u.bin merge at the [!] set, which later tests
  // follow after sets move.
  list.LinkSets(test::Silent());
  return list;
}

std::vector<std::string> Names(const SetList& list) {
  std::vector<std::string> names;
  for (const auto* sets : {&list.games, &list.resources}) {
    for (const SetRecord& set : *sets) names.push_back(set.name);
  }
  return names;
}

std::vector<int> MessageIds(const test::RecordingMessenger& messenger) {
  std::vector<int> ids;
  for (const test::ShownMessage& message : messenger.messages) ids.push_back(message.textId);
  return ids;
}

// Status texts are recorded as loaded strings, so the id is turned into its text first.
bool Contains(const std::vector<std::string>& texts, int textId) {
  for (const std::string& text : texts) {
    if (text == LoadString(textId)) return true;
  }
  return false;
}

}  // namespace

TEST(Filter, RemovesOrKeepsByNameOrDescription) {
  struct Case {
    const char* pattern;
    FilterField field;
    bool remove;
    bool caseSensitive;
    std::vector<std::string> left;
  };
  // Brackets match literally, and the resource is filtered along with the games. Keeping "*(U)*"
  // by description loses [b1], whose description is empty although its name has "(U)", and keeps
  // neogeo. Case-blind "*N" removes only "Tetris Japan".
  const Case cases[] = {
      {"*[b*]*", FilterField::Name, true, true, {"Tetris (J) [t+1]", "Tetris (U) [!]", "neogeo"}},
      {"*(U)*", FilterField::Name, false, true, {"Tetris (U) [!]", "Tetris (U) [b1]", "Tetris (U) [b2]"}},
      {"*[T*]*", FilterField::Name, true, false, {"Tetris (U) [!]", "Tetris (U) [b1]", "Tetris (U) [b2]", "neogeo"}},
      {"*(U)*", FilterField::Description, false, true, {"Tetris (U) [!]", "neogeo"}},
      // The [b1] dump has no description; "*" matches it as well.
      {"*",
       FilterField::Description,
       false,
       true,
       {"Tetris (J) [t+1]", "Tetris (U) [!]", "Tetris (U) [b1]", "Tetris (U) [b2]", "neogeo"}},
      {"*N", FilterField::Description, true, false, {"Tetris (U) [!]", "Tetris (U) [b1]", "Tetris (U) [b2]", "neogeo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.field == FilterField::Name ? " by name" : " by description") +
                 (c.remove ? ", remove" : ", keep") + (c.caseSensitive ? "" : ", any case"));
    SetList list = Tetris();
    test::RecordingContext context;
    ASSERT_EQ(Filter(list, c.pattern, c.field, c.remove, c.caseSensitive, context), Result::Done);
    EXPECT_EQ(Names(list), c.left);
    ASSERT_EQ(context.messenger.messages.size(), 1u);
    const test::ShownMessage& shown = context.messenger.messages[0];
    EXPECT_EQ(shown.textId, kStrSetsRemoved);
    EXPECT_EQ(shown.captionId, kStrCaptionInfo);
    EXPECT_EQ(shown.icon, MessageIcon::Information);
    // The first count is the sets removed. "*[b*]*" leaves 3 of 5, giving "2".
    EXPECT_EQ(shown.args, (std::vector<std::string>{std::to_string(5 - c.left.size()), "0"}));
    EXPECT_EQ(list.filePath, "/lists/tetris.dat");
  }
}

TEST(Filter, LinksAgainOnlyWhenSetsWereRemoved) {
  {
    SetList list = Tetris();
    test::RecordingContext context;
    ASSERT_EQ(Filter(list, "*(E)*", FilterField::Name, true, true, context), Result::Done);
    EXPECT_EQ(list.SetCount(), 5u);
    EXPECT_EQ(context.messenger.messages[0].args, (std::vector<std::string>{"0", "0"}));
    EXPECT_TRUE(Contains(context.progress.statusTexts, kStrStatusRemoving));
    EXPECT_FALSE(Contains(context.progress.statusTexts, kStrStatusLinking));
  }
  SetList list = Tetris();
  test::RecordingContext context;
  ASSERT_EQ(Filter(list, "*(J)*", FilterField::Name, true, true, context), Result::Done);
  EXPECT_TRUE(Contains(context.progress.statusTexts, kStrStatusLinking));
  // The sets moved; their links follow them.
  const SetRecord& clone = list.games[1];
  ASSERT_EQ(clone.name, "Tetris (U) [b1]");
  EXPECT_EQ(clone.cloneOf, &list.games[0]);
  EXPECT_EQ(clone.roms[0].merge, &list.games[0].roms[0]);
}

TEST(Filter, RemovingEverySetLeavesAnEmptyListWithoutFileOrHeader) {
  SetList list = Tetris();
  // The command line sees both messages too.
  test::RecordingContext context(0, false);
  ASSERT_EQ(Filter(list, "*", FilterField::Name, true, true, context), Result::Done);
  EXPECT_EQ(MessageIds(context.messenger), (std::vector<int>{kStrSetsRemoved, kStrListEmpty}));
  EXPECT_EQ(context.messenger.messages[0].args, (std::vector<std::string>{"5", "0"}));
  EXPECT_EQ(context.messenger.messages[1].captionId, kStrCaptionInfo);
  EXPECT_EQ(list.SetCount(), 0u);
  // With every set gone, the file path and the header are cleared too.
  EXPECT_EQ(list.filePath, "");
  EXPECT_EQ(list.header.name, "");
  EXPECT_EQ(list.header.description, "");
}

TEST(Filter, CancelEndsTheOperation) {
  // Polls 1 to 5 come while the sets are tested, 6 from the linking.
  for (const int poll : {1, 5, 6}) {
    SCOPED_TRACE(poll);
    SetList list = Tetris();
    test::RecordingContext context(poll);
    EXPECT_EQ(Filter(list, "*(J)*", FilterField::Name, true, true, context), Result::Cancelled);
    // A cancel while testing comes before the removed-count message; one while linking comes after
    // it.
    EXPECT_EQ(context.messenger.messages.size(), poll <= 5 ? 0u : 1u);
  }
}

TEST(Filter, WorksOnACopyThatOutlivesTheOriginal) {
  // "*(X)*" removes nothing and so does not relink, which leaves the copy's own links to be
  // checked. "*(J)*" relinks after the original is gone.
  for (const char* pattern : {"*(X)*", "*(J)*"}) {
    SCOPED_TRACE(pattern);
    auto original = std::make_unique<SetList>(Tetris());
    auto copy = std::make_unique<SetList>(*original);
    original.reset();
    ASSERT_EQ(Filter(*copy, pattern, FilterField::Name, true, true, test::Silent()), Result::Done);
    const SetRecord* clone = copy->FindGame("Tetris (U) [b1]");
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->cloneOf, nullptr);
    EXPECT_EQ(clone->cloneOf->name, "Tetris (U) [!]");
    ASSERT_NE(clone->roms[0].merge, nullptr);
    EXPECT_EQ(clone->roms[0].merge->name, "u.bin");
  }
}

}  // namespace quorvane
