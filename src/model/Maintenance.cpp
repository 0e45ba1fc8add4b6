// Duplicate folding, clone/parent linking and ROM matching: what brings a
// freshly read list into the shape writers and list operations expect.
#include <algorithm>
#include <numeric>

#include "model/SetList.h"
#include "platform/StringTable.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

enum class Match { Conflict, Equal, Unknown };

Match CompareSize(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return Match::Unknown;
  return a == b ? Match::Equal : Match::Conflict;
}

Match CompareCrc(uint32_t a, uint32_t b) {
  if (a == 0 || b == 0) return Match::Unknown;
  return (a == b || a == ~b) ? Match::Equal : Match::Conflict;
}

Match CompareMd5(const RomRecord& a, const RomRecord& b) {
  const bool aKnown = a.HasMd5();
  const bool bKnown = b.HasMd5();
  if (std::string_view(a.md5) == std::string_view(b.md5) || EqualsNoCase(a.md5, b.md5)) {
    return aKnown ? Match::Equal : Match::Unknown;
  }
  if (!aKnown || !bKnown) return Match::Unknown;
  return Match::Conflict;
}

bool NamesMatch(const RomRecord& a, const RomRecord& b) {
  if (a.extensionCut && !b.extensionCut) return EqualsNoCase(a.name, FileTitle(b.name));
  if (b.extensionCut && !a.extensionCut) return EqualsNoCase(b.name, FileTitle(a.name));
  return EqualsNoCase(a.name, b.name);
}

// The ROM of `parent` named `key` when its size and CRC (or the CRC's
// complement) agree with `rom`'s, else null.
RomRecord* MergeCandidate(SetRecord* parent, const std::string& key, const RomRecord& rom) {
  if (parent == nullptr) return nullptr;
  RomRecord* candidate = parent->FindRom(key);
  if (candidate == nullptr || candidate->size != rom.size) return nullptr;
  return (candidate->crc == rom.crc || candidate->crc == ~rom.crc) ? candidate : nullptr;
}

}  // namespace

bool RomsMatch(const RomRecord& a, const RomRecord& b, bool strict) {
  const Match size = CompareSize(a.size, b.size);
  const Match md5 = CompareMd5(a, b);
  const Match crc = CompareCrc(a.crc, b.crc);
  if (strict) {
    return size != Match::Conflict && md5 != Match::Conflict && crc != Match::Conflict && NamesMatch(a, b);
  }
  if (size == Match::Conflict) return false;
  if (md5 != Match::Unknown) return md5 == Match::Equal;
  if (crc != Match::Unknown) return crc == Match::Equal;
  return NamesMatch(a, b);
}

void FillInRom(RomRecord& a, const RomRecord& b) {
  // A merge that linking found by the ROM's own name has a link but no merge
  // name; it must survive, or merging a list with itself loses it.
  if (a.mergeName.empty() && a.merge == nullptr) {
    a.mergeName = b.mergeName;
    a.merge = b.merge;
  }
  if (a.extensionCut && !b.extensionCut) {
    a.extensionCut = false;
    a.name += '.';
    a.name += FileExtension(b.name);
  }
  if (a.size == 0) a.size = b.size;
  if (a.crc == 0) a.crc = b.crc;
  if (!a.HasMd5()) a.md5 = b.md5;
  if (!a.HasSha1()) a.sha1 = b.sha1;
  // A status belongs to the list's entry, not to its bytes: a ROM of another
  // name with the same checksums keeps its own.
  if (a.status == DumpStatus::Good && EqualsNoCase(a.name, b.name)) a.status = b.status;
}

namespace {

// The ROMs and samples of `source` into `target`; how many ROMs were added.
// A cancel passes through to the operation's own frame.
int FoldInto(SetRecord& target, const SetRecord& source, OperationContext& context) {
  int romsAdded = 0;
  const size_t romsBefore = target.roms.size();
  for (const RomRecord& b : source.roms) {
    context.PollCancel();
    RomRecord* match = nullptr;
    for (RomRecord& a : target.roms) {
      context.PollCancel();
      if (RomsMatch(a, b, false)) {
        match = &a;
        break;
      }
    }
    if (match != nullptr) {
      FillInRom(*match, b);
    } else {
      target.roms.push_back(b);
      ++romsAdded;
    }
  }
  // Samples appended here are not searched again before the sort below.
  const size_t samplesBefore = target.samples.size();
  for (const SampleRecord& sample : source.samples) {
    context.PollCancel();
    const auto sortedEnd = target.samples.begin() + static_cast<std::ptrdiff_t>(samplesBefore);
    const auto it =
        std::lower_bound(target.samples.begin(), sortedEnd, sample.name,
                         [](const SampleRecord& s, const std::string& key) { return CompareNoCase(s.name, key) < 0; });
    const bool found = it != sortedEnd && CompareNoCase(it->name, sample.name) == 0;
    if (!found) target.samples.push_back(sample);
  }
  if (target.roms.size() != romsBefore) target.SortRoms();
  if (target.samples.size() != samplesBefore) target.SortSamples();
  return romsAdded;
}

void CompactSets(SetList& list, OperationContext& context, SetList::CompactResult& counts) {
  context.ShowStatus(kStrStatusRemoving);
  context.ResetProgress(false);
  const double total = static_cast<double>(list.SetCount());
  double done = 0;
  for (auto* sets : {&list.games, &list.resources}) {
    for (SetRecord& set : *sets) {
      context.PollCancel();
      if (!set.roms.empty()) {
        set.SortRoms();  // blanked ROMs, with their empty names, come first
        const auto firstNamed =
            std::find_if(set.roms.begin(), set.roms.end(), [](const RomRecord& r) { return !r.name.empty(); });
        counts.romsRemoved += static_cast<int>(firstNamed - set.roms.begin());
        set.roms.erase(set.roms.begin(), firstNamed);
      }
      if (!set.samples.empty()) {
        set.SortSamples();
        const auto firstNamed =
            std::find_if(set.samples.begin(), set.samples.end(), [](const SampleRecord& s) { return !s.name.empty(); });
        counts.samplesRemoved += static_cast<int>(firstNamed - set.samples.begin());
        set.samples.erase(set.samples.begin(), firstNamed);
      }
      if (set.roms.empty() && set.samples.empty()) set.Blank();
      done += 1;
      context.ReportProgress(done, total);
    }
  }
  // Removing the nameless sets and then sorting gives the same order as
  // sorting first (the nameless ones sort to the front) and cutting them.
  for (auto* sets : {&list.games, &list.resources}) {
    const auto kept =
        std::stable_partition(sets->begin(), sets->end(), [](const SetRecord& s) { return !s.name.empty(); });
    counts.setsRemoved += static_cast<int>(sets->end() - kept);
    sets->erase(kept, sets->end());
  }
  list.SortGames();
  list.SortResources();
  context.ResetProgress(true);
  counts.result = list.games.empty() && list.resources.empty() ? Result::Empty : Result::Done;
}

// Folds each run of sets with exactly the same name into its first set. The
// sort puts exact duplicates next to each other, so neighbours suffice; the
// array is compacted in one pass instead of erasing one set at a time.
void FoldDuplicateSets(std::vector<SetRecord>& sets, size_t& compared, size_t total, bool& found,
                       OperationContext& context) {
  if (sets.size() < 2) return;
  // Closes the gaps left by the folded sets however the loop ends; after a
  // cancel the sets not yet compared stay, so the list stays as far as it got.
  struct CloseGaps {
    std::vector<SetRecord>& sets;
    size_t current = 0;
    size_t next = 1;
    ~CloseGaps() {
      for (; next < sets.size(); ++next) {
        ++current;
        if (current != next) sets[current] = std::move(sets[next]);
      }
      sets.resize(current + 1);
    }
  } gaps{sets};
  for (; gaps.next < sets.size(); ++gaps.next) {
    context.PollCancel();
    SetRecord& current = sets[gaps.current];
    SetRecord& next = sets[gaps.next];
    if (current.name == next.name) {
      FoldInto(current, next, context);
      found = true;
    } else {
      ++gaps.current;
      if (gaps.current != gaps.next) sets[gaps.current] = std::move(next);
    }
    ++compared;
    context.ReportProgress(static_cast<double>(compared), static_cast<double>(total));
  }
}

// Strictly matching ROMs inside one set are folded into the first of them
// and the later ones blanked; samples of exactly the same name likewise.
void FoldDuplicateRoms(SetRecord& set, bool& found, OperationContext& context) {
  std::vector<RomRecord>& roms = set.roms;
  const bool anyCut = std::any_of(roms.begin(), roms.end(), [](const RomRecord& r) { return r.extensionCut; });
  const auto foldPair = [&](size_t i, size_t j) {
    if (!roms[j].name.empty() && RomsMatch(roms[i], roms[j], true)) {
      FillInRom(roms[i], roms[j]);
      roms[j].Blank();
      found = true;
    }
  };
  if (anyCut) {
    // A name without extension can match names that do not sort next to it,
    // and completing it renames it: compare every pair in array order.
    for (size_t i = 0; i < roms.size(); ++i) {
      context.PollCancel();
      if (roms[i].name.empty()) continue;
      for (size_t j = i + 1; j < roms.size() && !roms[i].name.empty(); ++j) foldPair(i, j);
    }
  } else {
    // A strict match needs names equal without regard to case, so only ROMs
    // in the same case-insensitive group can fold; within a group the pairs
    // are taken in array order, which gives the same result as comparing
    // every pair of the set.
    const auto sameName = [&](size_t a, size_t b) { return CompareNoCase(roms[a].name, roms[b].name) == 0; };
    const auto foldGroup = [&](const auto& indexAt, size_t begin, size_t end) {
      for (size_t a = begin; a + 1 < end; ++a) {
        context.PollCancel();
        const size_t i = indexAt(a);
        if (roms[i].name.empty()) continue;
        for (size_t b = a + 1; b < end; ++b) foldPair(i, indexAt(b));
      }
    };
    bool sorted = true;
    for (size_t i = 1; i < roms.size() && sorted; ++i) sorted = CompareNoCase(roms[i - 1].name, roms[i].name) <= 0;
    if (sorted) {
      // The usual case: a reader sorted the ROMs, so each group is a run.
      const auto same = [](size_t a) { return a; };
      for (size_t begin = 0; begin < roms.size();) {
        size_t end = begin + 1;
        while (end < roms.size() && sameName(begin, end)) ++end;
        if (end - begin > 1) foldGroup(same, begin, end);
        begin = end;
      }
    } else {
      std::vector<size_t> order(roms.size());
      std::iota(order.begin(), order.end(), size_t{0});
      std::stable_sort(order.begin(), order.end(),
                       [&](size_t a, size_t b) { return CompareNoCase(roms[a].name, roms[b].name) < 0; });
      const auto ordered = [&](size_t a) { return order[a]; };
      for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && sameName(order[begin], order[end])) ++end;
        if (end - begin > 1) foldGroup(ordered, begin, end);
        begin = end;
      }
    }
  }

  std::vector<SampleRecord>& samples = set.samples;
  const bool sorted = std::is_sorted(samples.begin(), samples.end(), [](const SampleRecord& a, const SampleRecord& b) {
    return NameLess(a.name, b.name);
  });
  if (sorted) {
    // Exact duplicates are neighbours in the sorted order: blank every
    // sample that repeats the first of its run.
    size_t first = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
      if (!samples[i].name.empty() && samples[i].name == samples[first].name) {
        samples[i].name.clear();
        found = true;
      } else {
        first = i;
      }
    }
  } else {
    for (size_t i = 0; i < samples.size(); ++i) {
      context.PollCancel();
      if (samples[i].name.empty()) continue;
      for (size_t j = i + 1; j < samples.size(); ++j) {
        if (!samples[j].name.empty() && samples[i].name == samples[j].name) {
          samples[j].name.clear();
          found = true;
        }
      }
    }
  }
}

}  // namespace

SetList::FoldResult SetList::FoldSet(SetRecord& target, const SetRecord& source, OperationContext& context) const {
  FoldResult folded;
  try {
    folded.romsAdded = FoldInto(target, source, context);
  } catch (const ExCancel&) {
    folded.result = Result::Cancelled;
  }
  return folded;
}

SetList::CompactResult SetList::Compact(OperationContext& context) {
  CompactResult counts;
  try {
    CompactSets(*this, context, counts);
  } catch (const ExCancel&) {
    counts.result = Result::Cancelled;
  }
  return counts;
}

Result SetList::FoldDuplicates(OperationContext& context) {
  bool found = false;
  CompactResult compacted;
  try {
    context.ShowStatus(kStrStatusCleaning, " 1/2");
    context.ResetProgress(false);
    const size_t total = SetCount() > 0 ? SetCount() - 1 : 0;
    size_t compared = 0;
    for (auto* sets : {&games, &resources}) FoldDuplicateSets(*sets, compared, total, found, context);

    context.ShowStatus(kStrStatusCleaning, " 2/2");
    context.ResetProgress(false);
    const double setTotal = static_cast<double>(SetCount());
    double done = 0;
    for (auto* sets : {&games, &resources}) {
      for (SetRecord& set : *sets) {
        context.PollCancel();
        FoldDuplicateRoms(set, found, context);
        done += 1;
        context.ReportProgress(done, setTotal);
      }
    }
    context.ResetProgress(true);
    CompactSets(*this, context, compacted);
  } catch (const ExCancel&) {
    return Result::Cancelled;
  }
  if (found) context.Inform(kStrDuplicatesFolded);
  return compacted.result;
}

Result SetList::LinkSets(OperationContext& context) {
  try {
    context.ShowStatus(kStrStatusLinking);
    context.ResetProgress(false);
    const double total = static_cast<double>(SetCount());
    double done = 0;
    bool corrected = false;
    for (SetRecord& set : games) {
      context.PollCancel();
      set.cloneOf = set.romOf = set.sampleOf = nullptr;
      if (!set.cloneOfName.empty()) {
        set.cloneOf = FindGame(set.cloneOfName);
        if (set.cloneOf == nullptr) set.cloneOf = FindResource(set.cloneOfName);
        if (set.cloneOf == nullptr) corrected = true;
      }
      if (!set.romOfName.empty()) {
        set.romOf = FindResource(set.romOfName);
        if (set.romOf == nullptr) set.romOf = FindGame(set.romOfName);
        if (set.romOf == nullptr) corrected = true;
      }
      if (!set.sampleOfName.empty()) {
        set.sampleOf = FindGame(set.sampleOfName);
        if (set.sampleOf == nullptr) set.sampleOf = FindResource(set.sampleOfName);
        if (set.sampleOf == nullptr) corrected = true;
      }
      for (RomRecord& rom : set.roms) {
        context.PollCancel();
        const std::string& key = rom.mergeName.empty() ? rom.name : rom.mergeName;
        // A hit in the ROM parent replaces one in the clone parent; when both
        // are the same set (the usual case) one lookup answers for both.
        rom.merge = MergeCandidate(set.cloneOf, key, rom);
        if (set.romOf != set.cloneOf) {
          if (RomRecord* candidate = MergeCandidate(set.romOf, key, rom)) rom.merge = candidate;
        }
        // A stated merge that does not hold is dropped, one the input did not
        // state is added: both are corrections.
        if (rom.mergeName.empty() != (rom.merge == nullptr)) corrected = true;
      }
      done += 1;
      context.ReportProgress(done, total);
    }
    context.ResetProgress(true);
    if (corrected) context.Inform(kStrLinkCorrected);
    return Result::Done;
  } catch (const ExCancel&) {
    return Result::Cancelled;
  }
}

}  // namespace quorvane
