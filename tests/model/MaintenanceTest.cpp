/*
 * Tests ROM matching and filling, and the folding and linking that a SetList runs over its sets.
 * RomsMatch gives strict and loose equality and FillInRom copies only values a ROM lacks;
 * FoldDuplicates and FoldSet build on both to merge same-named sets and matching ROMs, reporting
 * through the context's messenger. LinkSets resolves clone, ROM and sample parents and ROM merges.
 * The randomized tests compare FoldSet and FoldDuplicates against a plain reference that compares
 * each ROM with every other in array order, so any faster path must give the same result, order
 * included.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "platform/StringTable.h"

namespace quorvane {

using test::Rom;
using test::Set;

// Names compare without case, and a size or CRC conflict fails both rules. A complemented CRC, or
// a known CRC under another name, matches only loosely. A size and CRC of 0 leave the decision to
// the names.
TEST(RomsMatch, StrictAndLooseRules) {
  RomRecord md5a = Rom("a", 10, 1);
  md5a.md5 = "0123456789abcdef0123456789abcdef";
  RomRecord md5A = Rom("x", 10, 2);
  md5A.md5 = "0123456789ABCDEF0123456789ABCDEF";
  RomRecord cut = Rom("game", 0, 0);
  cut.extensionCut = true;
  struct Case {
    const char* what;
    RomRecord a, b;
    bool strict, loose;
  };
  // In the md5 case the CRCs 1 and 2 conflict, yet the loose match succeeds because the MD5s agree
  // apart from case; strict fails on the names. A cut name matches "game.nes" but not "games.nes".
  const Case cases[] = {
      {"same everything", Rom("a", 10, 5), Rom("A", 10, 5), true, true},
      {"size conflict", Rom("a", 10, 5), Rom("a", 11, 5), false, false},
      {"crc conflict, same name", Rom("a", 10, 5), Rom("a", 10, 6), false, false},
      {"crc complement is equal", Rom("a", 10, 5), Rom("b", 10, ~5u), false, true},
      {"unknown size and crc, names decide", Rom("a", 0, 0), Rom("A", 10, 5), true, true},
      {"unknown checksums, other names", Rom("a", 0, 0), Rom("b", 0, 0), false, false},
      {"known crc, other names", Rom("a", 10, 5), Rom("b", 10, 5), false, true},
      {"md5 decides before crc", md5a, md5A, false, true},
      {"cut name matches title", cut, Rom("game.nes", 0, 0), true, true},
      {"cut name vs other title", cut, Rom("games.nes", 0, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RomsMatch(c.a, c.b, true), c.strict);
    EXPECT_EQ(RomsMatch(c.a, c.b, false), c.loose);
  }
}

// The cut name is replaced by the full name and its flag cleared, and the missing merge name,
// size, CRC and MD5 are taken from b; c keeps every value it already has.
TEST(FillInRom, CompletesOnlyMissingValues) {
  RomRecord a = Rom("game", 0, 0);
  a.extensionCut = true;
  RomRecord b = Rom("game.nes", 16, 0xAB, "parent.nes");
  b.md5 = "ffffffffffffffffffffffffffffffff";
  FillInRom(a, b);
  EXPECT_EQ(a.name, "game.nes");
  EXPECT_FALSE(a.extensionCut);
  EXPECT_EQ(a.mergeName, "parent.nes");
  EXPECT_EQ(a.size, 16u);
  EXPECT_EQ(a.crc, 0xABu);
  EXPECT_EQ(a.md5, b.md5);

  RomRecord c = Rom("c", 1, 2, "own");
  FillInRom(c, b);
  EXPECT_EQ(c.mergeName, "own");
  EXPECT_EQ(c.size, 1u);
  EXPECT_EQ(c.crc, 2u);

  // A merge that linking found by the ROM's own name has a link and no
  // merge name; it is kept, not replaced by the other ROM's.
  RomRecord parentRom = Rom("d", 1, 2);
  RomRecord d = Rom("d", 1, 2);
  d.merge = &parentRom;
  FillInRom(d, b);
  EXPECT_EQ(d.merge, &parentRom);
  EXPECT_EQ(d.mergeName, "");
}

// SHA-1 and status are completed like the MD5; a status only from a ROM of
// the same name, as it belongs to the entry and not to its bytes.
TEST(FillInRom, CompletesSha1AndStatus) {
  RomRecord a = Rom("a.bin", 16, 0xAB);
  RomRecord b = Rom("A.BIN", 16, 0xAB);
  b.sha1.Parse(std::string(40, 'f'));
  b.status = DumpStatus::Verified;
  FillInRom(a, b);
  EXPECT_EQ(a.sha1, b.sha1);
  EXPECT_EQ(a.status, DumpStatus::Verified);

  RomRecord own = Rom("a.bin", 16, 0xAB);
  own.sha1.Parse(std::string(40, '1'));
  own.status = DumpStatus::BadDump;
  FillInRom(own, b);
  EXPECT_EQ(own.sha1.Hex(), std::string(40, '1'));
  EXPECT_EQ(own.status, DumpStatus::BadDump);

  // A different name still receives the SHA-1 but keeps the status Good.
  RomRecord other = Rom("other.bin", 16, 0xAB);
  FillInRom(other, b);
  EXPECT_EQ(other.sha1, b.sha1);
  EXPECT_EQ(other.status, DumpStatus::Good);
}

// messages aliases the context's message list; LinkSetsTest reuses this fixture.
class FoldDuplicatesTest : public ::testing::Test {
 protected:
  test::RecordingContext context;
  std::vector<test::ShownMessage>& messages = context.messenger.messages;
  SetList list;
};

// Sorting puts "Pacman" before "pacman", and only exact names fold. The three "pacman" sets unite
// into a, b and c, with the repeated "a" ROM counted once. One info message covers the whole fold.
TEST_F(FoldDuplicatesTest, FoldsExactNamesOnlyAndUnitesRoms) {
  list.games = {Set("pacman", {Rom("a", 1, 1)}), Set("pacman", {Rom("b", 2, 2)}),
                Set("pacman", {Rom("a", 1, 1), Rom("c", 3, 3)}), Set("Pacman", {Rom("a", 1, 1)})};
  list.SortGames();
  EXPECT_EQ(list.FoldDuplicates(context), Result::Done);
  ASSERT_EQ(list.games.size(), 2u);
  EXPECT_EQ(list.games[0].name, "Pacman");
  EXPECT_EQ(list.games[1].name, "pacman");
  ASSERT_EQ(list.games[1].roms.size(), 3u);
  EXPECT_EQ(list.games[1].roms[2].name, "c");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].textId, kStrDuplicatesFolded);
  EXPECT_EQ(messages[0].captionId, kStrCaptionInfo);
}

// "A.BIN" and "a.bin" match, as does the "a.bin" with unknown size and CRC; "b.bin" shares the CRC
// but not the name, so it stays. Of the samples, only the two "s1" fold.
TEST_F(FoldDuplicatesTest, FoldsStrictlyMatchingRomsAndSamplesInsideASet) {
  SetRecord set = Set("g", {Rom("a.bin", 10, 1), Rom("A.BIN", 10, 1), Rom("b.bin", 10, 1), Rom("a.bin", 0, 0)});
  set.samples = {{"s1"}, {"s1"}, {"S1"}};
  list.games = {set};
  EXPECT_EQ(list.FoldDuplicates(context), Result::Done);
  const SetRecord& folded = list.games[0];
  ASSERT_EQ(folded.roms.size(), 2u);        // same CRC, other name: stays
  EXPECT_EQ(folded.roms[0].name, "A.BIN");  // the first of the sorted run keeps its name
  EXPECT_EQ(folded.roms[1].name, "b.bin");
  ASSERT_EQ(folded.samples.size(), 2u);  // exact names only
  EXPECT_EQ(messages.size(), 1u);
}

// The cut "game" folds with "game.nes", not with "game-x.nes"; after sorting, "game-x.nes" comes
// first because '-' sorts before '.'.
TEST_F(FoldDuplicatesTest, ExtensionlessRomsFoldWithTheirFullNames) {
  RomRecord cut = Rom("game", 0, 0);
  cut.extensionCut = true;
  SetRecord set = Set("g", {cut, Rom("game-x.nes", 5, 5), Rom("game.nes", 7, 7)});
  list.games = {set};
  EXPECT_EQ(list.FoldDuplicates(context), Result::Done);
  ASSERT_EQ(list.games[0].roms.size(), 2u);
  EXPECT_EQ(list.games[0].roms[1].name, "game.nes");
  EXPECT_EQ(list.games[0].roms[1].crc, 7u);
}

// Sets without ROMs are dropped; a list left with no games returns Empty and shows no message.
TEST_F(FoldDuplicatesTest, EmptySetsAreRemovedAndAnEmptyListIsReported) {
  list.games = {Set("a"), Set("b")};
  list.resources = {Set("c")};
  EXPECT_EQ(list.FoldDuplicates(context), Result::Empty);
  EXPECT_TRUE(list.games.empty());
  EXPECT_TRUE(messages.empty());
}

// A context built with false as its second argument gets no message even though two sets folded
// into one.
TEST_F(FoldDuplicatesTest, NoMessageForACommandLineCaller) {
  test::RecordingContext commandLine(0, false);
  list.games = {Set("a", {Rom("x", 1, 1)}), Set("a", {Rom("x", 1, 1)})};
  EXPECT_EQ(list.FoldDuplicates(commandLine), Result::Done);
  EXPECT_EQ(list.games.size(), 1u);
  EXPECT_TRUE(commandLine.messenger.messages.empty());
}

// The sets have different names, so the check is that cancelling at the third poll removes nothing
// and keeps the order.
TEST_F(FoldDuplicatesTest, CancelKeepsEverySet) {
  test::RecordingContext cancelling(3);
  list.games = {Set("a", {Rom("x", 1, 1)}), Set("b", {Rom("x", 1, 1)}), Set("c", {Rom("x", 1, 1)}),
                Set("d", {Rom("x", 1, 1)})};
  EXPECT_EQ(list.FoldDuplicates(cancelling), Result::Cancelled);
  ASSERT_EQ(list.games.size(), 4u);
  EXPECT_EQ(list.games[3].name, "d");
}

// Folding large sets goes through an index; it must give exactly what
// comparing each ROM with every ROM in array order gives. The reference below
// is that plain comparison; random ROMs drawn from few names, sizes, CRCs and
// MD5s (some unknown, some complementary, some names without extension) make
// many matches, fills that change later matches, and ties.
namespace {

// One text line per ROM (name, * when cut, size, CRC, MD5, status), so a mismatch shows a readable
// diff and order differences are caught too.
std::string DescribeRoms(const std::vector<RomRecord>& roms) {
  std::string out;
  for (const RomRecord& rom : roms) {
    out += rom.name + (rom.extensionCut ? "* " : " ") + std::to_string(rom.size) + " " + std::to_string(rom.crc) + " " +
           rom.md5.str() + " " + std::string(DumpStatusWord(rom.status)) + "\n";
  }
  return out;
}

// Each source ROM fills the first loosely matching target ROM in array order, or is appended.
// Earlier fills change the targets, so they affect later matches. The target is sorted only when
// something was appended.
void ReferenceFoldInto(SetRecord& target, const SetRecord& source) {
  const size_t before = target.roms.size();
  for (const RomRecord& b : source.roms) {
    RomRecord* match = nullptr;
    for (RomRecord& a : target.roms) {
      if (RomsMatch(a, b, false)) {
        match = &a;
        break;
      }
    }
    if (match != nullptr) {
      FillInRom(*match, b);
    } else {
      target.roms.push_back(b);
    }
  }
  if (target.roms.size() != before) target.SortRoms();
}

// Draws from few values to force collisions: a case variant and a path among the names, sizes of
// 0, 10 or 20, CRC 0 and a complement pair, an MD5 for a third of ROMs, and BadDump for a fifth.
// "c" has no dot, so rfind gives npos and the whole name is kept but marked cut.
RomRecord RandomRom(std::mt19937& random, bool cutNames) {
  const char* const names[] = {"a.bin", "A.BIN", "b.bin", "a.rom", "c", "dir/a.bin"};
  const uint32_t crcs[] = {0, 5, ~5u, 6, 7};
  const char* const md5s[] = {"0123456789abcdef0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF",
                              "fedcba9876543210fedcba9876543210"};
  RomRecord rom = Rom(names[random() % 6], random() % 3 * 10, crcs[random() % 5]);
  if (random() % 3 == 0) rom.md5 = md5s[random() % 3];
  if (cutNames && random() % 4 == 0) {
    rom.name = rom.name.substr(0, rom.name.rfind('.'));
    rom.extensionCut = true;
  }
  if (random() % 5 == 0) rom.status = DumpStatus::BadDump;
  return rom;
}

}  // namespace

// The fixed seed makes failures repeatable. Each of the three sources folds into the
// already-folded target and is compared at once, so the effects of earlier folds carry forward.
TEST(FoldSet, LargeTargetsFoldAsComparingEveryRomInOrder) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const bool cutNames = round % 2 == 1;
    SetRecord target;
    target.name = "g";
    // Unsorted at first as a reader may leave it; 20 to 80 ROMs, so both the
    // plain search and the index are used.
    const size_t targetSize = 20 + random() % 60;
    for (size_t i = 0; i < targetSize; ++i) target.roms.push_back(RandomRom(random, cutNames));
    SetRecord expected = target;
    SetList list;
    for (int source = 0; source < 3; ++source) {
      SetRecord other;
      other.name = "g";
      for (size_t i = 0, n = 1 + random() % 40; i < n; ++i) other.roms.push_back(RandomRom(random, cutNames));
      ReferenceFoldInto(expected, other);
      ASSERT_EQ(list.FoldSet(target, other, test::Silent()).result, Result::Done);
      ASSERT_EQ(DescribeRoms(target.roms), DescribeRoms(expected.roms));
    }
  }
}

// The reference folds every set into the first, then folds strictly matching ROM pairs, fills i
// from j and blanks j; blanked ROMs are erased and the rest sorted.
TEST(FoldDuplicates, RunsOfSetsAndRomsFoldAsComparingEveryPair) {
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const bool cutNames = round % 2 == 1;
    // A run of sets of one name folds like folding each into the first in
    // turn; then strictly matching ROMs of the set fold in array order.
    SetList list;
    for (size_t s = 0, n = 2 + random() % 8; s < n; ++s) {
      SetRecord set;
      set.name = "g";
      for (size_t i = 0, m = 1 + random() % 40; i < m; ++i) set.roms.push_back(RandomRom(random, cutNames));
      // Whole sets with known sizes and CRCs of one name take the path that
      // groups them by size and CRC.
      if (round % 4 == 0) {
        for (RomRecord& rom : set.roms) {
          rom.name = "same.bin";
          rom.extensionCut = false;
          // Zero sizes and CRCs are replaced so that every ROM in these rounds has a known size
          // and CRC.
          rom.size = rom.size == 0 ? 10 : rom.size;
          rom.crc = rom.crc == 0 ? 6 : rom.crc;
        }
      }
      list.games.push_back(set);
    }
    SetRecord expected = list.games[0];
    for (size_t s = 1; s < list.games.size(); ++s) ReferenceFoldInto(expected, list.games[s]);
    std::vector<RomRecord>& roms = expected.roms;
    for (size_t i = 0; i < roms.size(); ++i) {
      // A blanked ROM stops its inner loop, so it never absorbs later ROMs.
      for (size_t j = i + 1; j < roms.size() && !roms[i].name.empty(); ++j) {
        if (!roms[j].name.empty() && RomsMatch(roms[i], roms[j], true)) {
          FillInRom(roms[i], roms[j]);
          roms[j].Blank();
        }
      }
    }
    std::erase_if(roms, [](const RomRecord& r) { return r.name.empty(); });
    expected.SortRoms();
    ASSERT_EQ(list.FoldDuplicates(test::Silent()), Result::Done);
    ASSERT_EQ(list.games.size(), 1u);
    ASSERT_EQ(DescribeRoms(list.games[0].roms), DescribeRoms(expected.roms));
  }
}

class LinkSetsTest : public FoldDuplicatesTest {};

// The third argument of Set names the clone parent, as the cloneOf check shows. cloneOf prefers
// the games entry, romOf the resources entry, and the missing sample parent is cleared and
// reported once.
TEST_F(LinkSetsTest, ResolvesParentsPreferringTheRightArray) {
  list.games = {Set("child", {}, "bios"), Set("bios"), Set("other")};
  list.games[0].romOfName = "bios";
  list.games[0].sampleOfName = "missing";
  list.resources = {Set("bios")};
  list.SortGames();
  EXPECT_EQ(list.LinkSets(context), Result::Done);
  const SetRecord* child = list.FindGame("child");
  EXPECT_EQ(child->cloneOf, list.FindGame("bios"));  // games first for cloneof
  EXPECT_EQ(child->romOf, &list.resources[0]);       // resources first for romof
  EXPECT_EQ(child->sampleOf, nullptr);
  ASSERT_EQ(messages.size(), 1u);  // the missing sample parent
  EXPECT_EQ(messages[0].textId, kStrLinkCorrected);
}

// A stated merge holds when size and CRC agree, a complemented CRC included; a size mismatch drops
// the link and reports it. An unstated merge found by name in the parent is linked and reported,
// while a name absent from the parent stays unlinked without a message.
TEST_F(LinkSetsTest, MergesHoldOnlyWithEqualSizeAndCrc) {
  struct Case {
    const char* what;
    RomRecord clone;
    bool linked;
    bool corrected;
  };
  const Case cases[] = {
      {"stated and holding", Rom("c.bin", 16, 0x1234, "a.bin"), true, false},
      {"crc complement", Rom("c.bin", 16, ~0x1234u, "a.bin"), true, false},
      {"other size", Rom("c.bin", 32, 0x1234, "a.bin"), false, true},
      {"unstated but found by name", Rom("a.bin", 16, 0x1234), true, true},
      {"unstated, not in parent", Rom("z.bin", 16, 0x1234), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    list.games = {Set("parent", {Rom("a.bin", 16, 0x1234)}), Set("clone", {c.clone}, "parent")};
    list.SortGames();
    list.LinkSets(context);
    const RomRecord& rom = list.FindGame("clone")->roms[0];
    EXPECT_EQ(rom.merge, c.linked ? &list.FindGame("parent")->roms[0] : nullptr);
    EXPECT_EQ(messages.size(), c.corrected ? 1u : 0u);
  }
}

}  // namespace quorvane
