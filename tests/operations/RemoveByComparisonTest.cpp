/*
 * Tests RemoveByComparison, which removes from a current list every ROM and sample that another
 * list also holds, drops the sets this leaves empty, reports the counts and links what is left. It
 * also tests the CRC, MD5, ROM name and sample name indexes of RemoveIndex. Lists are read from
 * text through Read; the current list is usually linked and the other list is not. The tests check
 * the sets and ROMs left, the counts in the message, the order of status texts, pointers into
 * copied lists, and that a cancel at any poll ends the run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/RemoveByComparison.h"
#include "operations/RemoveIndex.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// Loads list text from memory; link chooses whether the sets are linked while loading.
SetList Read(const std::string& text, bool link) {
  SetList list;
  const ReadResult read = LoadFile(list, ListSource::Bytes(text, "list.dat"), link, ReadOptions{}, test::Silent());
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
  // returns a value.
  EXPECT_EQ(read.result, Result::Done);
  return list;
}

std::vector<std::string> Names(const std::vector<SetRecord>& sets) {
  std::vector<std::string> names;
  for (const SetRecord& set : sets) names.push_back(set.name);
  return names;
}

std::vector<int> MessageIds(const test::RecordingContext& context) {
  std::vector<int> ids;
  for (const test::ShownMessage& message : context.messenger.messages) ids.push_back(message.textId);
  return ids;
}

}  // namespace

TEST(RemoveByComparison, WhatCountsAsTheSameRom) {
  struct Case {
    const char* what;
    const char* otherRom;    // in the other list
    const char* currentRom;  // in the current list
    bool removed;
  };
  // Taken together: a CRC match also needs the same size; an MD5 match ignores letter case, name
  // and CRC; with CRC 0 and no MD5 the whole name is compared, ignoring case; a complemented CRC
  // counts only together with the same name.
  const Case cases[] = {
      {"same CRC, other name", "name x.bin size 4 crc 1234", "name y.bin size 4 crc 1234", true},
      {"same CRC, other size", "name x.bin size 4 crc 1234", "name x.bin size 8 crc 1234", false},
      {"same name, other CRC", "name x.bin size 4 crc 1234", "name x.bin size 4 crc 5678", false},
      {"same MD5 in other case, other name and CRC", "name x size 4 crc 1 md5 0123456789ABCDEF0123456789ABCDEF",
       "name y size 4 crc 2 md5 0123456789abcdef0123456789abcdef", true},
      {"no CRC and no MD5: by name", "name Game.BIN size 0 crc 0", "name game.bin size 4 crc 99", true},
      {"same title, other extension", "name Game.BIN size 0 crc 0", "name game.rom size 4 crc 99", false},
      {"no CRC and a name of another title", "name other.bin size 0 crc 0", "name game.bin size 4 crc 99", false},
      {"CRC complement, same name", "name x.bin size 4 crc 0000ffff", "name x.bin size 4 crc ffff0000", true},
      {"CRC complement, other name", "name x.bin size 4 crc 0000ffff", "name y.bin size 4 crc ffff0000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "keep" and the filler ROM stay in every case, so the list has 3 ROMs before and 2 after a
    // removal, and no set ever becomes empty.
    SetList current = Read(std::string("game ( name keep rom ( name keep.bin size 1 crc 77 ) )\n"
                                       "game ( name g rom ( ") +
                               c.currentRom + " ) rom ( name filler.rom size 1 crc 55 ) )\n",
                           true);
    const SetList other = Read(std::string("game ( name o rom ( ") + c.otherRom + " ) )\n", false);
    test::RecordingContext context;
    ASSERT_EQ(RemoveByComparison(current, other, context), Result::Done);
    EXPECT_EQ(current.RomCount(), c.removed ? 2u : 3u);
    ASSERT_FALSE(context.messenger.messages.empty());
    // The first argument is the number of sets removed and the second the number of ROMs removed.
    EXPECT_EQ(context.messenger.messages[0].args, (std::vector<std::string>{"0", c.removed ? "1" : "0"}));
  }
}

TEST(RemoveByComparison, RemovesByContentInAnySetAndThenTheEmptySets) {
  // Afterwards "lost" is empty because x.bin and crc 4 are found in two other sets, "hollow" was
  // empty from the start, and "voices" loses both samples, whose names match without regard to
  // case. The resource keeps its ROM.
  SetList current = Read(R"(
game ( name keep rom ( name k.bin size 1 crc 1 ) rom ( name shared.bin size 1 crc 2 ) )
game ( name lost rom ( name x.bin size 1 crc 3 ) rom ( name y.bin size 1 crc 4 ) )
game ( name hollow description "nothing in it" )
game ( name voices sample boom.wav sample bang.wav )
resource ( name bios rom ( name bios.rom size 1 crc 5 ) )
)",
                         false);
  ASSERT_EQ(current.LinkSets(test::Silent()), Result::Done);
  // Set names play no part: "lost" loses its ROMs to two other sets.
  const SetList other = Read(R"(
game ( name unrelated rom ( name shared.bin size 1 crc 2 ) rom ( name x.bin size 1 crc 3 ) sample BOOM.WAV )
game ( name keep rom ( name renamed size 1 crc 4 ) sample Bang.wav )
)",
                             false);
  test::RecordingContext context;
  ASSERT_EQ(RemoveByComparison(current, other, context), Result::Done);
  EXPECT_EQ(Names(current.games), std::vector<std::string>{"keep"});
  EXPECT_EQ(Names(current.resources), std::vector<std::string>{"bios"});
  ASSERT_EQ(current.games[0].roms.size(), 1u);
  EXPECT_EQ(current.games[0].roms[0].name, "k.bin");
  // Three sets (the one without anything from the start among them) and
  // three ROMs; the two samples are not counted.
  ASSERT_EQ(MessageIds(context), std::vector<int>{kStrSetsRemoved});
  EXPECT_EQ(context.messenger.messages[0].args, (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(context.messenger.messages[0].captionId, kStrCaptionInfo);
  // The run indexes, compares, removes and then links, showing each status in that order.
  EXPECT_EQ(context.progress.statusTexts,
            (std::vector<std::string>{LoadString(kStrStatusIndexing), LoadString(kStrStatusComparing),
                                      LoadString(kStrStatusRemoving), LoadString(kStrStatusLinking)}));
}

TEST(RemoveByComparison, AListRemovedFromItselfIsEmpty) {
  // Three sets and five ROMs: the parent's a.bin, the clone's a.bin and b.bin, bios.rom and the
  // nodump ROM with CRC 0, which is matched by its name.
  const std::string text = R"(
game ( name parent rom ( name a.bin size 16 crc aaaa ) sample s.wav )
game ( name clone cloneof parent rom ( name a.bin merge a.bin size 16 crc aaaa ) rom ( name b.bin size 8 crc bbbb ) )
resource ( name bios rom ( name bios.rom size 8 crc 1111 ) rom ( name nodump size 8 crc 0 ) )
)";
  // The copy-then-drop path of the command, watched by the address checker
  // in the sanitizer build.
  auto current = std::make_unique<SetList>(Read(text, true));
  // Copying and then freeing the original means any pointer into the old list that survives the
  // copy would be used after it is freed.
  auto next = std::make_unique<SetList>(*current);
  current.reset();
  test::RecordingContext context;
  ASSERT_EQ(RemoveByComparison(*next, Read(text, false), context), Result::Done);
  EXPECT_EQ(next->SetCount(), 0u);
  ASSERT_EQ(MessageIds(context), (std::vector<int>{kStrSetsRemoved, kStrListEmpty}));
  // The emptied list gets a second message after the counts.
  EXPECT_EQ(context.messenger.messages[0].args, (std::vector<std::string>{"3", "5"}));
  // An empty list is not linked.
  EXPECT_EQ(context.progress.statusTexts.back(), LoadString(kStrStatusRemoving));
}

TEST(RemoveByComparison, LinksWhatIsLeft) {
  // The parent comes after its clone in the text, and "gone" is the set that the other list
  // removes.
  auto current = std::make_unique<SetList>(Read(R"(
game ( name clone cloneof parent rom ( name a.bin merge a.bin size 16 crc aaaa ) rom ( name c.bin size 4 crc cccc ) )
game ( name gone rom ( name g.bin size 4 crc 9999 ) )
game ( name parent rom ( name a.bin size 16 crc aaaa ) )
)",
                                                true));
  auto next = std::make_unique<SetList>(*current);
  current.reset();
  ASSERT_EQ(
      RemoveByComparison(*next, Read("game ( name x rom ( name g.bin size 4 crc 9999 ) )\n", false), test::Silent()),
      Result::Done);
  ASSERT_EQ(Names(next->games), (std::vector<std::string>{"clone", "parent"}));
  // cloneOf and merge must point into next's own games after the removal, not into the list it was
  // copied from.
  EXPECT_EQ(next->games[0].cloneOf, &next->games[1]);
  EXPECT_EQ(next->games[0].roms[0].merge, &next->games[1].roms[0]);
  test::TempDir dir;
  ASSERT_EQ(WriteClrMameProDat(*next, dir.File("out.dat"), test::Silent()), Result::Done);
  // The relinked merge ROM is written with its merge name.
  EXPECT_NE(test::ReadFile(dir.File("out.dat")).find("merge \"a.bin\""), std::string::npos);
}

TEST(RemoveByComparison, CancelAtAnyPollEndsAsCancelled) {
  const std::string current =
      "game ( name a rom ( name a size 1 crc 1 ) sample s )\n"
      "game ( name b rom ( name b size 1 crc 2 ) )\n";
  const std::string other = "game ( name a rom ( name a size 1 crc 1 ) sample s )\n";
  test::RecordingContext full;
  SetList whole = Read(current, true);
  ASSERT_EQ(RemoveByComparison(whole, Read(other, false), full), Result::Done);
  // More than five polls means that the per-poll loop below reaches every phase of the run.
  ASSERT_GT(full.progress.polls, 5);
  // Comparing, compacting and linking all stop at a cancel.
  for (int poll = 1; poll <= full.progress.polls; ++poll) {
    SCOPED_TRACE(poll);
    // A context made with a poll number cancels at that poll, so each run stops in a different
    // place.
    test::RecordingContext context(poll);
    SetList receiving = Read(current, true);
    EXPECT_EQ(RemoveByComparison(receiving, Read(other, false), context), Result::Cancelled);
  }
}

TEST(RemoveIndex, FindsTheFirstOfAKeyAndWalksOverTheRest) {
  SetList list = Read(R"(
game ( name g1 rom ( name Game.BIN size 1 crc 7 ) rom ( name zero size 1 crc 0 ) sample S.wav )
game ( name g2 rom ( name game.rom size 1 crc 7 md5 ABCDEF0123456789ABCDEF0123456789 ) rom ( name .bin size 1 crc 8 ) )
resource ( name r rom ( name sub/game size 1 crc 7 ) sample s.WAV )
)",
                      false);
  // Follows FindFirst, then FindNext until null, and sorts the names, since the test does not fix
  // the order of the chain.
  const auto walk = [](auto* first, auto& index) {
    std::vector<std::string> names;
    for (auto* record = first; record != nullptr; record = index.FindNext()) names.push_back(record->name);
    std::sort(names.begin(), names.end());
    return names;
  };

  CrcIndex crc;
  crc.Build(list);
  // One CRC key collects ROMs from games and resources alike.
  EXPECT_EQ(walk(crc.FindFirst(7), crc), (std::vector<std::string>{"Game.BIN", "game.rom", "sub/game"}));
  EXPECT_EQ(walk(crc.FindFirst(0), crc), std::vector<std::string>{"zero"});
  EXPECT_EQ(crc.FindFirst(9), nullptr);
  // FindNext after a failed FindFirst also finds nothing.
  EXPECT_EQ(crc.FindNext(), nullptr);

  Md5Index md5;
  md5.Build(list);
  // MD5 lookup ignores letter case.
  EXPECT_EQ(walk(md5.FindFirst("abcdef0123456789ABCDEF0123456789"), md5), std::vector<std::string>{"game.rom"});
  // The four ROMs that have no MD5 all share the kNoMd5 key.
  EXPECT_EQ(walk(md5.FindFirst(kNoMd5), md5).size(), 4u);

  RomNameIndex names;
  names.Build(list);
  // The key is the title without folder and extension, ignoring case, so "GAME.zip" reaches
  // "Game.BIN", "game.rom" and "sub/game"; false asks for the query's extension to be cut as well.
  EXPECT_EQ(walk(names.FindFirst("GAME.zip", false), names),
            (std::vector<std::string>{"Game.BIN", "game.rom", "sub/game"}));
  // A cut name is its own key, folder and all.
  list.resources[0].roms[0].extensionCut = true;
  names.Build(list);
  EXPECT_EQ(walk(names.FindFirst("sub/game", true), names), std::vector<std::string>{"sub/game"});
  // Once cut, "sub/game" is no longer found under the plain title "game".
  EXPECT_EQ(walk(names.FindFirst("sub/game.bin", false), names), (std::vector<std::string>{"Game.BIN", "game.rom"}));
  // A name whose key is empty finds nothing, not even ".bin".
  EXPECT_EQ(names.FindFirst(".bin", false), nullptr);

  SampleNameIndex samples;
  samples.Build(list);
  // Sample names are compared without regard to case, and an empty name finds nothing.
  EXPECT_EQ(walk(samples.FindFirst("s.wav"), samples), (std::vector<std::string>{"S.wav", "s.WAV"}));
  EXPECT_EQ(samples.FindFirst(""), nullptr);
}

}  // namespace quorvane
