#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "platform/StringTable.h"

namespace quorvane {

using test::Rom;
using test::Set;

TEST(SetList, CountsWalkGamesAndResources) {
  SetList list;
  EXPECT_EQ(list.SetCount(), 0u);
  EXPECT_EQ(list.RomCount(), 0u);
  EXPECT_EQ(list.SampleCount(), 0u);
  EXPECT_EQ(list.TotalSize(), 0);

  list.games.push_back(Set("a", {Rom("1", 4000000000u, 1), Rom("2", 4000000000u, 2)}));
  list.resources.push_back(Set("bios", {Rom("3", 4000000000u, 3)}));
  list.resources.back().samples.push_back({"s"});
  EXPECT_EQ(list.SetCount(), 2u);
  EXPECT_EQ(list.RomCount(), 3u);
  EXPECT_EQ(list.SampleCount(), 1u);
  EXPECT_EQ(list.TotalSize(), 12000000000.0L);  // not wrapped at 32 bits
}

TEST(SetList, FindGameIgnoresCaseAndReturnsTheFirstOfEqualNames) {
  SetList list;
  for (const char* name : {"b", "a", "A", "a", "_x"}) list.games.push_back(Set(name));
  list.games[1].description = "first a";
  list.SortGames();
  ASSERT_EQ(list.games[0].name, "_x");  // "_" sorts before the letters
  SetRecord* found = list.FindGame("a");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &list.games[1]);
  EXPECT_EQ(found->name, "A");  // ties broken by exact bytes: "A" before "a"
  EXPECT_EQ(list.games[2].description, "first a");  // then by input order
  EXPECT_EQ(list.FindGame("B"), &list.games[4]);
  EXPECT_EQ(list.FindGame("c"), nullptr);
}

TEST(SetList, DiskImagesAndMd5Texts) {
  EXPECT_TRUE(Rom("game.CHD", 0, 0).IsDisk());
  EXPECT_FALSE(Rom("game.chd.zip", 0, 0).IsDisk());
  EXPECT_FALSE(Rom("chd", 0, 0).IsDisk());
  RomRecord rom;
  EXPECT_EQ(rom.md5, "00000000000000000000000000000000");
  EXPECT_FALSE(rom.HasMd5());
}

TEST(OperationContext, ProgressIsSentOnlyWhenThePositionChanges) {
  test::RecordingContext context;
  context.ResetProgress(true);
  context.ReportProgress(1, 3);
  context.ReportProgress(1.001, 3);  // same integer position
  context.ResetProgress(false);
  context.ResetProgress(false);
  EXPECT_EQ(context.progress.positions, (std::vector<int>{500, 166, 0}));

  SilentContext silent;  // no sink: nothing reported, nothing cancelled
  silent.ReportProgress(1, 2);
  EXPECT_NO_THROW(silent.PollCancel());
}

TEST(OperationContext, PollCancelThrowsWhenTheUserCancelled) {
  test::RecordingContext context(2);
  EXPECT_NO_THROW(context.PollCancel());
  EXPECT_THROW(context.PollCancel(), ExCancel);
}

TEST(OperationContext, ResultCountsReachOnlyAnInteractiveCaller) {
  test::RecordingContext desktop;
  test::RecordingContext commandLine(0, false);
  for (test::RecordingContext* context : {&desktop, &commandLine}) {
    context->Inform(kStrDuplicatesFolded);
    context->Tell(kStrZipErrors, kStrCaptionWarning, MessageIcon::Exclamation);
  }
  ASSERT_EQ(desktop.messenger.messages.size(), 2u);
  EXPECT_EQ(desktop.messenger.messages[0].captionId, kStrCaptionInfo);
  ASSERT_EQ(commandLine.messenger.messages.size(), 1u);
  EXPECT_EQ(commandLine.messenger.messages[0].textId, kStrZipErrors);
}

}  // namespace quorvane
