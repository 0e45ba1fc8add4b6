#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Reads DAT text as the commands read the other list (link = false) or the
// current one (link = true).
SetList Read(const std::string& text, bool link) {
  SetList list;
  const ReadResult read = LoadFile(list, ListSource::Bytes(text, "list.dat"), link, ReadOptions{}, test::Silent());
  EXPECT_EQ(read.result, Result::Done);
  return list;
}

std::vector<std::string> Names(const std::vector<SetRecord>& sets) {
  std::vector<std::string> names;
  for (const SetRecord& set : sets) names.push_back(set.name);
  return names;
}

std::vector<std::string> RomNames(const SetRecord& set) {
  std::vector<std::string> names;
  for (const RomRecord& rom : set.roms) names.push_back(rom.name);
  return names;
}

// The arguments of the one message 112 the merge showed.
std::vector<std::string> AddedCounts(const test::RecordingContext& context) {
  for (const test::ShownMessage& message : context.messenger.messages) {
    if (message.textId == kStrSetsAdded) {
      EXPECT_EQ(message.captionId, kStrCaptionInfo);
      EXPECT_EQ(message.icon, MessageIcon::Information);
      return message.args;
    }
  }
  ADD_FAILURE() << "no message 112";
  return {};
}

std::string WriteDat(const SetList& list, const test::TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  EXPECT_EQ(WriteClrMameProDat(list, path, test::Silent()), Result::Done);
  return test::ReadFile(path);
}

// A clone whose ROM the parent has under the same name, size and CRC, but
// without a merge name: linking finds the merge by the ROM's own name.
constexpr const char* kLinkedByName = R"DAT(clrmamepro ( name Linked )
game ( name parent rom ( name a.bin size 16 crc 0000aaaa ) rom ( name b.bin size 16 crc 0000bbbb ) )
game ( name clone cloneof parent romof parent rom ( name a.bin size 16 crc 0000aaaa )
	rom ( name c.bin merge b.bin size 16 crc 0000bbbb ) )
resource ( name bios rom ( name bios.rom size 8 crc 00001111 ) )
)DAT";

}  // namespace

TEST(Merge, AListMergedWithItselfWritesTheSameBytes) {
  test::TempDir dir;
  const SetList alone = Read(kLinkedByName, true);
  ASSERT_NE(alone.games[0].roms[0].merge, nullptr);
  const std::string expected = WriteDat(alone, dir, "alone.dat");

  test::RecordingContext context;
  SetList merged = Read(kLinkedByName, true);
  ASSERT_EQ(Merge(merged, Read(kLinkedByName, false), false, context), Result::Done);
  EXPECT_EQ(AddedCounts(context), (std::vector<std::string>{"0", "0"}));
  // Nothing added: neither folded nor linked again.
  EXPECT_EQ(context.progress.statusTexts, std::vector<std::string>{LoadString(kStrStatusComparing)});
  EXPECT_EQ(context.messenger.messages.size(), 1u);
  EXPECT_EQ(WriteDat(merged, dir, "merged.dat"), expected);
}

TEST(Merge, RealListsMergedWithThemselvesWriteTheSameBytes) {
  QUORVANE_REQUIRE_SHARED_DATA();
  test::TempDir dir;
  for (const char* file : {"clrmamepro/Neo-Geo 20080325.dat", "clrmamepro/HBMAME.dat"}) {
    SCOPED_TRACE(file);
    const std::string path = test::SharedFile(file);
    SetList alone;
    ASSERT_EQ(LoadFile(alone, path, true, ReadOptions{}, test::Silent()).result, Result::Done);
    SetList other;
    ASSERT_EQ(LoadFile(other, path, false, ReadOptions{}, test::Silent()).result, Result::Done);
    SetList merged(alone);
    ASSERT_EQ(Merge(merged, other, false, test::Silent()), Result::Done);
    EXPECT_EQ(WriteDat(merged, dir, "merged.dat"), WriteDat(alone, dir, "alone.dat"));
  }
}

TEST(Merge, AddsMissingSetsAndRomsAndCountsThem) {
  SetList receiving = Read(R"(
game ( name pacman rom ( name pac.6e size 4 crc 1 ) sample siren.wav )
game ( name galaga rom ( name g.1 size 4 crc 2 ) )
)",
                           true);
  const SetList other = Read(R"(
game ( name Pacman description Other rom ( name pac.6e size 4 crc 1 ) rom ( name pac.6f size 4 crc 3 )
	rom ( name pac.6h size 4 crc 4 ) sample siren.wav sample chomp.wav )
game ( name mspacman rom ( name 1 size 1 crc 11 ) rom ( name 2 size 1 crc 12 ) rom ( name 3 size 1 crc 13 )
	rom ( name 4 size 1 crc 14 ) rom ( name 5 size 1 crc 15 ) rom ( name 6 size 1 crc 16 )
	rom ( name 7 size 1 crc 17 ) rom ( name 8 size 1 crc 18 ) rom ( name 9 size 1 crc 19 )
	rom ( name 10 size 1 crc 20 ) rom ( name 11 size 1 crc 21 ) rom ( name 12 size 1 crc 22 ) )
)",
                             false);
  test::RecordingContext context;
  ASSERT_EQ(Merge(receiving, other, false, context), Result::Done);
  // One new set of 12 ROMs, and two ROMs for a set both have; samples are
  // added but not counted.
  EXPECT_EQ(AddedCounts(context), (std::vector<std::string>{"1", "14"}));
  EXPECT_EQ(Names(receiving.games), (std::vector<std::string>{"galaga", "mspacman", "pacman"}));
  const SetRecord& pacman = receiving.games[2];
  EXPECT_EQ(pacman.description, "");  // the current list's set keeps its fields
  EXPECT_EQ(RomNames(pacman), (std::vector<std::string>{"pac.6e", "pac.6f", "pac.6h"}));
  ASSERT_EQ(pacman.samples.size(), 2u);
  EXPECT_EQ(pacman.samples[0].name, "chomp.wav");
  // Something was added, so the result was folded and linked.
  EXPECT_EQ(context.progress.statusTexts.back(), LoadString(kStrStatusLinking));
}

TEST(Merge, SetsMatchAcrossGamesAndResources) {
  SetList receiving = Read(R"(
game ( name neogeo rom ( name g.bin size 2 crc 5 ) )
resource ( name neogeo rom ( name r.bin size 2 crc 6 ) )
game ( name cpzn1 rom ( name c.bin size 2 crc 7 ) )
)",
                           true);
  const SetList other = Read(R"(
game ( name NEOGEO rom ( name new.bin size 2 crc 8 ) )
resource ( name cpzn1 rom ( name bios.bin size 2 crc 9 ) )
)",
                             false);
  test::RecordingContext context;
  ASSERT_EQ(Merge(receiving, other, false, context), Result::Done);
  EXPECT_EQ(AddedCounts(context), (std::vector<std::string>{"0", "3"}));
  // A set found as both a game and a resource is folded into both; a
  // resource the current list has only as a game goes into that game.
  EXPECT_EQ(Names(receiving.resources), std::vector<std::string>{"neogeo"});
  EXPECT_EQ(RomNames(receiving.resources[0]), (std::vector<std::string>{"new.bin", "r.bin"}));
  EXPECT_EQ(Names(receiving.games), (std::vector<std::string>{"cpzn1", "neogeo"}));
  EXPECT_EQ(RomNames(receiving.games[0]), (std::vector<std::string>{"bios.bin", "c.bin"}));
  EXPECT_EQ(RomNames(receiving.games[1]), (std::vector<std::string>{"g.bin", "new.bin"}));
}

TEST(Merge, SetsAddedOnTheWayNeitherHideNorReplaceTheListsOwn) {
  // "b" and "c" are appended behind the sorted sets before "M" is looked
  // up; the lookup still finds "m" among the sets the list had.
  SetList receiving =
      Read("game ( name a rom ( name a size 1 crc 1 ) )\ngame ( name m rom ( name m size 1 crc 2 ) )\n", true);
  const SetList other = Read(R"(
game ( name b rom ( name b size 1 crc 3 ) )
game ( name c rom ( name c size 1 crc 4 ) )
game ( name M rom ( name m size 1 crc 2 ) rom ( name m2 size 1 crc 5 ) )
game ( name x rom ( name x1 size 1 crc 6 ) )
game ( name x rom ( name x2 size 1 crc 7 ) )
)",
                             false);
  test::RecordingContext context;
  ASSERT_EQ(Merge(receiving, other, false, context), Result::Done);
  // The twice-listed "x" is added and counted twice, then folded into one.
  EXPECT_EQ(AddedCounts(context), (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(Names(receiving.games), (std::vector<std::string>{"a", "b", "c", "m", "x"}));
  EXPECT_EQ(RomNames(receiving.games[3]), (std::vector<std::string>{"m", "m2"}));
  EXPECT_EQ(RomNames(receiving.games[4]), (std::vector<std::string>{"x1", "x2"}));
}

TEST(Merge, QuietMergeOnlySorts) {
  SetList receiving = Read("game ( name m rom ( name m size 1 crc 2 ) )\n", true);
  const SetList other = Read(R"(
game ( name a cloneof m rom ( name m merge m size 1 crc 2 ) )
game ( name a rom ( name m size 1 crc 2 ) )
resource ( name z rom ( name z size 1 crc 3 ) )
resource ( name b rom ( name b size 1 crc 4 ) )
)",
                             false);
  test::RecordingContext context;
  ASSERT_EQ(Merge(receiving, other, true, context), Result::Done);
  EXPECT_TRUE(context.messenger.messages.empty());
  EXPECT_EQ(context.progress.statusTexts, std::vector<std::string>{LoadString(kStrStatusComparing)});
  // Sorted, but the duplicate "a" is left for the caller to fold, and
  // nothing is linked.
  EXPECT_EQ(Names(receiving.games), (std::vector<std::string>{"a", "a", "m"}));
  EXPECT_EQ(Names(receiving.resources), (std::vector<std::string>{"b", "z"}));
  EXPECT_EQ(receiving.games[0].cloneOf, nullptr);
}

TEST(Merge, AppendedSetsEndInTheOrderOfAStableSortOfTheWholeArray) {
  // Each set is named and tagged by its one ROM, so equal names show which
  // set came first.
  const auto sets = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::vector<SetRecord> out;
    for (const auto& [name, rom] : entries) {
      SetRecord set;
      set.name = name;
      RomRecord tag;
      tag.name = rom;
      tag.crc = static_cast<uint32_t>(out.size() + 1);
      set.roms.push_back(tag);
      out.push_back(std::move(set));
    }
    return out;
  };
  struct Case {
    const char* label;
    std::vector<SetRecord> current;
    std::vector<SetRecord> other;
    std::vector<std::string> tags;
  };
  const std::vector<Case> cases = {
      {"added sets fall between the list's own; a name added twice keeps the other list's order",
       sets({{"a", "a1"}, {"c", "c1"}, {"e", "e1"}}),
       sets({{"f", "f1"}, {"b", "b1"}, {"d", "d1"}, {"b", "b2"}}),
       {"a1", "b1", "b2", "c1", "d1", "e1", "f1"}},
      {"all added behind the list's own",
       sets({{"a", "a1"}, {"b", "b1"}}),
       sets({{"c", "c1"}, {"d", "d1"}}),
       {"a1", "b1", "c1", "d1"}},
      // Unsorted, the lookup misses "e", which is then added beside the
      // list's own "e" and stays behind it.
      {"a list out of order is sorted whole",
       sets({{"e", "e1"}, {"a", "a1"}, {"c", "c1"}}),
       sets({{"e", "e2"}, {"b", "b1"}}),
       {"a1", "b1", "c1", "e1", "e2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetList receiving;
    receiving.games = c.current;
    SetList other;
    other.games = c.other;
    ASSERT_EQ(Merge(receiving, other, true, test::Silent()), Result::Done);
    std::vector<std::string> tags;
    for (const SetRecord& set : receiving.games) tags.push_back(set.roms.at(0).name);
    EXPECT_EQ(tags, c.tags);
  }
}

TEST(Merge, TheOtherListsLinksAreNotCarriedOver) {
  // The other list here was linked; after the merge it goes away, and
  // nothing of the receiving list may still point into it (the address
  // checker of the sanitizer build watches the writing below).
  constexpr const char* kOther = R"DAT(clrmamepro ( name Other )
game ( name parent rom ( name a.bin size 16 crc 0000aaaa ) )
game ( name clone cloneof parent rom ( name a.bin merge a.bin size 16 crc 0000aaaa ) )
resource ( name bios rom ( name bios.rom merge x size 8 crc 00001111 ) )
)DAT";
  test::TempDir dir;
  auto current =
      std::make_unique<SetList>(Read("game ( name clone cloneof parent rom ( name a.bin size 16 crc aaaa ) )\n", true));
  auto next = std::make_unique<SetList>(*current);
  current.reset();
  {
    const SetList other = Read(kOther, true);
    ASSERT_EQ(Merge(*next, other, true, test::Silent()), Result::Done);
  }
  ASSERT_EQ(Names(next->games), (std::vector<std::string>{"clone", "parent"}));
  EXPECT_EQ(next->games[0].roms[0].mergeName, "a.bin");
  EXPECT_EQ(WriteDat(*next, dir, "quiet.dat").find("merge"), std::string::npos);

  // The names taken over resolve inside the receiving list.
  ASSERT_EQ(next->LinkSets(test::Silent()), Result::Done);
  EXPECT_EQ(next->games[0].cloneOf, &next->games[1]);
  EXPECT_EQ(next->games[0].roms[0].merge, &next->games[1].roms[0]);
}

TEST(Merge, CancelAtAnyPollEndsAsCancelled) {
  const std::string current = "game ( name a rom ( name a size 1 crc 1 ) )\n";
  const std::string other =
      "game ( name a rom ( name a2 size 1 crc 2 ) )\ngame ( name b rom ( name b size 1 crc 3 ) )\n";
  test::RecordingContext full;
  SetList whole = Read(current, true);
  ASSERT_EQ(Merge(whole, Read(other, false), false, full), Result::Done);
  ASSERT_GT(full.progress.polls, 4);
  // Merging, folding and linking all stop at a cancel.
  for (int poll = 1; poll <= full.progress.polls; ++poll) {
    SCOPED_TRACE(poll);
    test::RecordingContext context(poll);
    SetList receiving = Read(current, true);
    EXPECT_EQ(Merge(receiving, Read(other, false), false, context), Result::Cancelled);
    EXPECT_TRUE(context.messenger.messages.empty() || context.messenger.messages[0].textId == kStrSetsAdded);
  }
}

}  // namespace quorvane
