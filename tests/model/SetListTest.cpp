/*
 * Checks SetList's counts, its case-blind sort and lookup, RomRecord's disk rule and MD5 text
 * storage, how an OperationContext sends progress, cancels and routes messages, and that copying a
 * linked list carries its links over. The copy tests take a sorted fixture, give the clone set one
 * link per table row, link it, and build a constructed or assigned copy. They then free the
 * original. The copy's links must point into its own arrays, and both lists must write the same
 * DAT bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "TestSupport.h"
#include "export/OutputFormats.h"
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

  // Each size of four billion fits 32 bits, but the three together, 12 000 000 000, pass 2^32 (4
  // 294 967 296).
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
  // After SortGames the order is "_x", "A", "a" (the one given "first a"), "a", "b". Names compare
  // without case, so "_" ranks before the letters. Equal names fall back to exact bytes and then
  // to input order.
  for (const char* name : {"b", "a", "A", "a", "_x"}) list.games.push_back(Set(name));
  list.games[1].description = "first a";
  list.SortGames();
  ASSERT_EQ(list.games[0].name, "_x");  // "_" sorts before the letters
  SetRecord* found = list.FindGame("a");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &list.games[1]);
  EXPECT_EQ(found->name, "A");                      // ties broken by exact bytes: "A" before "a"
  EXPECT_EQ(list.games[2].description, "first a");  // then by input order
  // Lookup ignores case in both directions: "B" finds "b" at the end, and an absent name gives
  // null.
  EXPECT_EQ(list.FindGame("B"), &list.games[4]);
  EXPECT_EQ(list.FindGame("c"), nullptr);
}

TEST(SetList, DiskImagesAndMd5Texts) {
  // Only a name ending in ".chd", in any case, counts as a disk; the bare suffix without a dot
  // does not.
  EXPECT_TRUE(Rom("game.CHD", 0, 0).IsDisk());
  EXPECT_FALSE(Rom("game.chd.zip", 0, 0).IsDisk());
  EXPECT_FALSE(Rom("chd", 0, 0).IsDisk());
  RomRecord rom;
  EXPECT_EQ(rom.md5, "00000000000000000000000000000000");
  EXPECT_FALSE(rom.HasMd5());

  // Texts of other lengths, and a 32-byte text that starts with NUL, are
  // kept on the heap; copies, moves and reassignments keep every text whole.
  const std::string nulFirst = std::string(1, '\0') + std::string(31, 'a');
  // A short, a long, a NUL-first and a 32-byte text, so that each way a text can be stored meets
  // copy, move and assignment.
  for (const std::string& text : {std::string("abc"), std::string(40, 'f'), nulFirst, std::string(32, 'e')}) {
    SCOPED_TRACE(text.size());
    Md5Text md5;
    md5 = text;
    EXPECT_EQ(md5, text);
    Md5Text copy(md5);
    Md5Text moved(std::move(md5));
    EXPECT_EQ(copy, text);
    EXPECT_EQ(moved, text);
    EXPECT_EQ(md5, kNoMd5);  // a moved-from text is "no MD5"
    const Md5Text& same = copy;
    copy = same;
    EXPECT_EQ(copy, text);
    // The source view points into copy's own buffer, so the assignment must read it before
    // replacing that buffer.
    copy = std::string_view(copy).substr(1);  // from its own text
    EXPECT_EQ(copy, text.substr(1));
    moved = Md5Text();
    EXPECT_EQ(moved, kNoMd5);
  }
}

TEST(OperationContext, ProgressIsSentOnlyWhenThePositionChanges) {
  test::RecordingContext context;
  context.ResetProgress(true);
  // Five calls give three positions, because the 1.001 report and the repeated reset do not change
  // the position.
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
  // Built with 2, the context lets the first poll pass and throws on the second.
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
  // Inform reaches only the interactive context and Tell reaches both, so the desktop records two
  // messages and the command line only the warning.
  ASSERT_EQ(desktop.messenger.messages.size(), 2u);
  EXPECT_EQ(desktop.messenger.messages[0].captionId, kStrCaptionInfo);
  ASSERT_EQ(commandLine.messenger.messages.size(), 1u);
  EXPECT_EQ(commandLine.messenger.messages[0].textId, kStrZipErrors);
}

namespace {

// Compares raw addresses with the half-open byte range of the vector's storage, so an empty vector
// owns nothing.
template <typename T>
bool PointsInto(const T* item, const std::vector<T>& array) {
  const auto address = reinterpret_cast<std::uintptr_t>(item);
  const auto begin = reinterpret_cast<std::uintptr_t>(array.data());
  return address >= begin && address < begin + array.size() * sizeof(T);
}

// Every link is null or points into the list's own arrays.
void ExpectSelfContained(const SetList& list) {
  // Scans every set's ROMs, since a merge may lead into any set and not only a parent, as the last
  // table row shows.
  const auto ownsRom = [&](const RomRecord* rom) {
    for (const auto* sets : {&list.games, &list.resources}) {
      for (const SetRecord& set : *sets) {
        if (PointsInto(rom, set.roms)) return true;
      }
    }
    return false;
  };
  for (const auto* sets : {&list.games, &list.resources}) {
    for (const SetRecord& set : *sets) {
      for (const SetRecord* link : {set.cloneOf, set.romOf, set.sampleOf}) {
        if (link != nullptr) {
          EXPECT_TRUE(PointsInto(link, list.games) || PointsInto(link, list.resources)) << set.name;
        }
      }
      for (const RomRecord& rom : set.roms) {
        if (rom.merge != nullptr) {
          EXPECT_TRUE(ownsRom(rom.merge)) << set.name << "/" << rom.name;
        }
      }
    }
  }
}

template <typename T>
const std::string* NameOf(const T* link) {
  return link != nullptr ? &link->name : nullptr;
}

// Sorted, as LinkSets needs; the rows below give "clone" its links.
SetList CopyFixture() {
  // c.bin matches parent's p.bin by size and CRC (4, 0x11), and x.bin matches bios.rom (8, 0x22),
  // so the merge names the rows set can resolve.
  SetList list;
  list.header.name = "fixture";
  list.games = {Set("clone", {Rom("c.bin", 4, 0x11), Rom("x.bin", 8, 0x22)}),
                Set("other", {Rom("o1", 1, 1), Rom("o2", 2, 2)}), Set("parent", {Rom("p.bin", 4, 0x11)})};
  list.games[0].samples = {{"s"}};
  list.resources = {Set("bios", {Rom("bios.rom", 8, 0x22)})};
  return list;
}

// beforeLink names targets on the clone before LinkSets, afterLink plants a pointer LinkSets would
// not make, link reads the pointer back, and target is the name it must lead to.
struct CopyCase {
  const char* kind;
  void (*beforeLink)(SetRecord& clone);
  void (*afterLink)(SetList& list);  // may be null
  const std::string* (*link)(const SetList& list);
  const char* target;
};

const CopyCase kCopyCases[] = {
    {"cloneOf", [](SetRecord& c) { c.cloneOfName = "parent"; }, nullptr,
     [](const SetList& l) { return NameOf(l.games[0].cloneOf); }, "parent"},
    {"romOf a game", [](SetRecord& c) { c.romOfName = "other"; }, nullptr,
     [](const SetList& l) { return NameOf(l.games[0].romOf); }, "other"},
    {"romOf a resource", [](SetRecord& c) { c.romOfName = "bios"; }, nullptr,
     [](const SetList& l) { return NameOf(l.games[0].romOf); }, "bios"},
    {"sampleOf", [](SetRecord& c) { c.sampleOfName = "parent"; }, nullptr,
     [](const SetList& l) { return NameOf(l.games[0].sampleOf); }, "parent"},
    {"merge from the clone parent",
     [](SetRecord& c) {
       c.cloneOfName = "parent";
       c.roms[0].mergeName = "p.bin";
     },
     nullptr, [](const SetList& l) { return NameOf(l.games[0].roms[0].merge); }, "p.bin"},
    {"merge from a resource as ROM parent",
     [](SetRecord& c) {
       c.cloneOfName = "parent";
       c.romOfName = "bios";
       c.roms[1].mergeName = "bios.rom";
     },
     nullptr, [](const SetList& l) { return NameOf(l.games[0].roms[1].merge); }, "bios.rom"},
    // As FillInRom leaves a merge it took over from a ROM of another set.
    {"merge outside the parents", [](SetRecord&) {}, [](SetList& l) { l.games[0].roms[0].merge = &l.games[1].roms[1]; },
     [](const SetList& l) { return NameOf(l.games[0].roms[0].merge); }, "o2"},
};

}  // namespace

TEST(SetList, CopyOutlivesTheOriginal) {
  test::TempDir dir;
  for (const CopyCase& row : kCopyCases) {
    for (const bool assign : {false, true}) {
      SCOPED_TRACE(std::string(row.kind) + (assign ? " (assigned)" : " (constructed)"));
      // Kept on the heap so that reset below frees it, and any link the copy still shares with it
      // dangles.
      auto original = std::make_unique<SetList>(CopyFixture());
      row.beforeLink(original->games[0]);
      original->LinkSets(test::Silent());
      if (row.afterLink != nullptr) row.afterLink(*original);
      const std::string* linked = row.link(*original);
      ASSERT_NE(linked, nullptr);
      ASSERT_EQ(*linked, row.target);
      ASSERT_EQ(WriteClrMameProDat(*original, dir.File("original.dat"), test::Silent()), Result::Done);

      std::optional<SetList> copy;
      if (assign) {
        // The assignment target first gets links of its own ("other" as a clone of "parent"), and
        // the assignment must replace them.
        copy.emplace(CopyFixture());  // links of its own, to be replaced
        copy->games[1].cloneOfName = "parent";
        copy->LinkSets(test::Silent());
        *copy = *original;
      } else {
        copy.emplace(*original);
      }
      original.reset();

      ExpectSelfContained(*copy);
      linked = row.link(*copy);
      ASSERT_NE(linked, nullptr);
      EXPECT_EQ(*linked, row.target);
      ASSERT_EQ(WriteClrMameProDat(*copy, dir.File("copy.dat"), test::Silent()), Result::Done);
      EXPECT_EQ(test::ReadFile(dir.File("copy.dat")), test::ReadFile(dir.File("original.dat")));
    }
  }
}

TEST(SetList, CopyDropsLinksThatPointOutsideTheSource) {
  const SetList foreign = CopyFixture();
  SetList original = CopyFixture();
  // These two lead into a separate list, so the copy nulls them; sampleOf lies inside the source
  // and is rebased to the copy's own set.
  original.games[0].cloneOf = const_cast<SetRecord*>(&foreign.games[2]);
  original.games[0].roms[0].merge = const_cast<RomRecord*>(&foreign.games[2].roms[0]);
  original.games[0].sampleOf = &original.games[2];  // stays

  const SetList copy(original);
  EXPECT_EQ(copy.games[0].cloneOf, nullptr);
  EXPECT_EQ(copy.games[0].roms[0].merge, nullptr);
  EXPECT_EQ(copy.games[0].sampleOf, &copy.games[2]);
}

}  // namespace quorvane
