// Duplicate folding, clone/parent linking and ROM matching: what brings a
// freshly read list into the shape writers and list operations expect.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>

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

// Folds the ROMs of one or more sources into a target, one source after the
// other, with the same result as comparing each source ROM with every target
// ROM in array order: the first match takes it (FillInRom), else it is
// appended, and the target is sorted again after each source that added ROMs.
// A large target is searched through an index of the keys a match needs
// (MD5, CRC or name, by which of them both ROMs know) instead of one by one;
// the ROMs stay in place while their array order is kept as a list of
// positions, so a run of many sets of one name costs a merge per set, not a
// copy and a sort. The target's ROMs stand in that order once the folder is
// finished or destroyed (also when a cancel passes through); ROMs that did
// not move keep their addresses, which merges of linked clones point to.
class RomFolder {
 public:
  explicit RomFolder(SetRecord& target) : target_(target), roms_(target.roms) {
    order_.resize(roms_.size());
    std::iota(order_.begin(), order_.end(), uint32_t{0});
    position_ = order_;
  }
  RomFolder(const RomFolder&) = delete;
  RomFolder& operator=(const RomFolder&) = delete;
  ~RomFolder() { Finish(); }

  int Fold(const SetRecord& source, OperationContext& context) {
    int romsAdded = 0;
    const size_t romsBefore = order_.size();
    for (const RomRecord& b : source.roms) {
      context.PollCancel();
      const uint32_t match = FindMatch(b);
      if (match != kNone) {
        RomRecord& a = roms_[match];
        const Keys before = KeysOf(a);
        FillInRom(a, b);
        if (!(KeysOf(a) == before)) {
          // A completed name can move in the next sort; new keys must be
          // found by later source ROMs.
          if (before.cut && !a.extensionCut) sorted_ = false;
          if (indexed_) Index(match);
        }
      } else {
        const auto id = static_cast<uint32_t>(roms_.size());
        roms_.push_back(b);
        position_.push_back(static_cast<uint32_t>(order_.size()));
        order_.push_back(id);
        if (indexed_) Index(id);
        ++romsAdded;
      }
    }
    // Samples appended here are not searched again before the sort below.
    std::vector<SampleRecord>& samples = target_.samples;
    const size_t samplesBefore = samples.size();
    for (const SampleRecord& sample : source.samples) {
      context.PollCancel();
      const auto sortedEnd = samples.begin() + static_cast<std::ptrdiff_t>(samplesBefore);
      const auto it = std::lower_bound(
          samples.begin(), sortedEnd, sample.name,
          [](const SampleRecord& s, const std::string& key) { return CompareNoCase(s.name, key) < 0; });
      const bool found = it != sortedEnd && CompareNoCase(it->name, sample.name) == 0;
      if (!found) samples.push_back(sample);
    }
    if (order_.size() != romsBefore) SortOrder(romsBefore);
    if (samples.size() != samplesBefore) target_.SortSamples();
    return romsAdded;
  }

  // Puts the ROMs into their array order, cycle by cycle of the
  // permutation, without allocating (it runs during a cancel too).
  void Finish() {
    if (finished_) return;
    finished_ = true;
    for (uint32_t i = 0; i < order_.size(); ++i) {
      if (order_[i] == i) continue;
      RomRecord moving = std::move(roms_[i]);
      uint32_t at = i;
      while (order_[at] != i) {
        const uint32_t from = order_[at];
        roms_[at] = std::move(roms_[from]);
        order_[at] = at;
        at = from;
      }
      roms_[at] = std::move(moving);
      order_[at] = at;
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Below this many ROMs the target is searched one by one.
  static constexpr size_t kIndexFrom = 32;

  // What decides which index lists a ROM belongs to.
  struct Keys {
    bool md5 = false;
    bool crc = false;
    bool cut = false;
    bool operator==(const Keys&) const = default;
  };
  static Keys KeysOf(const RomRecord& rom) { return {rom.HasMd5(), rom.crc != 0, rom.extensionCut}; }

  // The four kinds of ROM by which of MD5 and CRC they know.
  static size_t KindOf(const RomRecord& rom) { return (rom.HasMd5() ? 2 : 0) + (rom.crc != 0 ? 1 : 0); }
  static constexpr size_t kMd5AndCrc = 3;
  static constexpr size_t kMd5Only = 2;
  static constexpr size_t kCrcOnly = 1;
  static constexpr size_t kNeither = 0;

  // Hashes of case-folded text; a collision only adds a candidate that the
  // full comparison then rejects.
  static uint64_t FoldedHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
      hash ^= FoldAscii(static_cast<unsigned char>(c));
      hash *= 1099511628211ULL;
    }
    return hash;
  }
  static uint64_t CrcKey(uint32_t crc) { return std::min(crc, ~crc); }

  using Buckets = std::unordered_map<uint64_t, std::vector<uint32_t>>;

  void Index(uint32_t id) {
    const RomRecord& rom = roms_[id];
    const size_t kind = KindOf(rom);
    if (rom.HasMd5()) md5_[FoldedHash(std::string_view(rom.md5))].push_back(id);
    if (rom.crc != 0) crc_[kind][CrcKey(rom.crc)].push_back(id);
    names_[kind][FoldedHash(rom.name)].push_back(id);
    if (!rom.extensionCut) titles_[kind][FoldedHash(FileTitle(rom.name))].push_back(id);
  }

  void BuildIndex() {
    indexed_ = true;
    for (const uint32_t id : order_) Index(id);
  }

  // Among the ROMs of one list, the matching one first in array order.
  void Consider(const Buckets& buckets, uint64_t key, const RomRecord& b, uint32_t& best) const {
    const auto it = buckets.find(key);
    if (it == buckets.end()) return;
    for (const uint32_t id : it->second) {
      if ((best == kNone || position_[id] < position_[best]) && RomsMatch(roms_[id], b, false)) best = id;
    }
  }

  // The ROMs of `kind` that can only match `b` by name.
  void ConsiderNames(size_t kind, const RomRecord& b, uint32_t& best) const {
    const uint64_t own = FoldedHash(b.name);
    Consider(names_[kind], own, b, best);
    if (b.extensionCut) {
      Consider(titles_[kind], own, b, best);
    } else {
      const uint64_t title = FoldedHash(FileTitle(b.name));
      if (title != own) Consider(names_[kind], title, b, best);
    }
  }

  uint32_t FindMatch(const RomRecord& b) {
    if (!indexed_) {
      if (order_.size() < kIndexFrom) {
        for (const uint32_t id : order_) {
          if (RomsMatch(roms_[id], b, false)) return id;
        }
        return kNone;
      }
      BuildIndex();
    }
    // Both MD5s known decide; else both CRCs known decide; else the names.
    uint32_t best = kNone;
    if (b.HasMd5()) {
      Consider(md5_, FoldedHash(std::string_view(b.md5)), b, best);
    } else {
      ConsiderNames(kMd5Only, b, best);
    }
    if (b.crc != 0) {
      if (!b.HasMd5()) Consider(crc_[kMd5AndCrc], CrcKey(b.crc), b, best);
      Consider(crc_[kCrcOnly], CrcKey(b.crc), b, best);
    } else {
      if (!b.HasMd5()) ConsiderNames(kMd5AndCrc, b, best);
      ConsiderNames(kCrcOnly, b, best);
    }
    ConsiderNames(kNeither, b, best);
    return best;
  }

  // Sorts the array order as SetRecord::SortRoms sorts the array (stable, by
  // name): a sorted part before `tail` needs only the new ROMs sorted and
  // merged in.
  void SortOrder(size_t tail) {
    const auto less = [this](uint32_t x, uint32_t y) { return NameLess(roms_[x].name, roms_[y].name); };
    const auto middle = order_.begin() + static_cast<std::ptrdiff_t>(tail);
    if (!sorted_) sorted_ = std::is_sorted(order_.begin(), middle, less);
    if (sorted_) {
      std::stable_sort(middle, order_.end(), less);
      std::inplace_merge(order_.begin(), middle, order_.end(), less);
    } else {
      std::stable_sort(order_.begin(), order_.end(), less);
    }
    sorted_ = true;
    for (size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = static_cast<uint32_t>(i);
  }

  SetRecord& target_;
  std::vector<RomRecord>& roms_;    // the target's, by id until finished
  std::vector<uint32_t> order_;     // ids in array order
  std::vector<uint32_t> position_;  // by id: its place in order_
  bool sorted_ = false;             // order_ known to be sorted by name
  bool indexed_ = false;
  bool finished_ = false;
  Buckets md5_;
  std::array<Buckets, 4> crc_;
  std::array<Buckets, 4> names_;
  std::array<Buckets, 4> titles_;
};

// The ROMs and samples of `source` into `target`; how many ROMs were added.
// A cancel passes through to the operation's own frame.
int FoldInto(SetRecord& target, const SetRecord& source, OperationContext& context) {
  RomFolder folder(target);
  return folder.Fold(source, context);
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
  // One folder serves a whole run of sets of one name; it is finished before
  // the gaps are closed.
  std::optional<RomFolder> folder;
  for (; gaps.next < sets.size(); ++gaps.next) {
    context.PollCancel();
    SetRecord& current = sets[gaps.current];
    SetRecord& next = sets[gaps.next];
    if (current.name == next.name) {
      if (!folder) folder.emplace(current);
      folder->Fold(next, context);
      found = true;
    } else {
      folder.reset();
      ++gaps.current;
      if (gaps.current != gaps.next) sets[gaps.current] = std::move(next);
    }
    ++compared;
    context.ReportProgress(static_cast<double>(compared), static_cast<double>(total));
  }
}

void FoldDuplicateSamples(SetRecord& set, bool& found, OperationContext& context);

bool NamesSorted(const std::vector<RomRecord>& roms) {
  for (size_t i = 1; i < roms.size(); ++i) {
    if (CompareNoCase(roms[i - 1].name, roms[i].name) > 0) return false;
  }
  return true;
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
  // Within a group of ROMs that may fold, the pairs are taken in array
  // order, which gives the same result as comparing every pair of the set.
  const auto foldPairs = [&](const auto& indexAt, size_t begin, size_t end) {
    for (size_t a = begin; a + 1 < end; ++a) {
      context.PollCancel();
      const size_t i = indexAt(a);
      if (roms[i].name.empty()) continue;
      for (size_t b = a + 1; b < end; ++b) foldPair(i, indexAt(b));
    }
  };
  std::vector<size_t> members;
  const auto foldGroup = [&](const auto& indexAt, size_t begin, size_t end) {
    bool allKnown = end - begin >= 8;
    for (size_t a = begin; a < end && allKnown; ++a) {
      allKnown = roms[indexAt(a)].size != 0 && roms[indexAt(a)].crc != 0;
    }
    if (!allKnown) {
      foldPairs(indexAt, begin, end);
      return;
    }
    // Sizes and CRCs that are all known never change in a fill, and only
    // equal ones (or complementary CRCs) can match: the pairs of each such
    // part, taken in array order, give the same result as all pairs.
    members.clear();
    for (size_t a = begin; a < end; ++a) members.push_back(indexAt(a));
    const auto partKey = [&](size_t i) { return std::pair(roms[i].size, std::min(roms[i].crc, ~roms[i].crc)); };
    std::stable_sort(members.begin(), members.end(), [&](size_t x, size_t y) { return partKey(x) < partKey(y); });
    const auto member = [&](size_t a) { return members[a]; };
    for (size_t partBegin = 0; partBegin < members.size();) {
      size_t partEnd = partBegin + 1;
      while (partEnd < members.size() && partKey(members[partEnd]) == partKey(members[partBegin])) ++partEnd;
      if (partEnd - partBegin > 1) foldPairs(member, partBegin, partEnd);
      partBegin = partEnd;
    }
  };
  // The groups in array order within each, by a key that any two strictly
  // matching ROMs share without regard to case.
  const auto foldGroupsBy = [&](const auto& keyOf) {
    std::vector<size_t> order(roms.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareNoCase(keyOf(a), keyOf(b)) < 0; });
    const auto ordered = [&](size_t a) { return order[a]; };
    for (size_t begin = 0; begin < order.size();) {
      size_t end = begin + 1;
      while (end < order.size() && CompareNoCase(keyOf(order[begin]), keyOf(order[end])) == 0) ++end;
      if (end - begin > 1) foldGroup(ordered, begin, end);
      begin = end;
    }
  };
  if (anyCut) {
    // A name without extension matches a full name by its title (the last
    // part without extension), and completing it keeps that title: group by
    // the cut name or the full name's title.
    std::vector<std::string> keys(roms.size());
    for (size_t i = 0; i < roms.size(); ++i) keys[i] = roms[i].extensionCut ? roms[i].name : FileTitle(roms[i].name);
    foldGroupsBy([&](size_t i) -> std::string_view { return keys[i]; });
  } else if (NamesSorted(roms)) {
    // Without such names a strict match needs names equal without regard to
    // case, and names do not change: the groups are by name. A reader sorted
    // the ROMs (the usual case), so each group is a run.
    const auto same = [](size_t a) { return a; };
    for (size_t begin = 0; begin < roms.size();) {
      size_t end = begin + 1;
      while (end < roms.size() && CompareNoCase(roms[begin].name, roms[end].name) == 0) ++end;
      if (end - begin > 1) foldGroup(same, begin, end);
      begin = end;
    }
  } else {
    foldGroupsBy([&](size_t i) -> std::string_view { return roms[i].name; });
  }
  FoldDuplicateSamples(set, found, context);
}

// Samples of exactly the same name inside one set: the later ones blanked.
void FoldDuplicateSamples(SetRecord& set, bool& found, OperationContext& context) {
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
