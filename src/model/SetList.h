#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ListStatistics.h"
#include "model/OperationContext.h"
#include "model/Records.h"
#include "model/Result.h"

namespace quorvane {

// What a list holds; SetList adds the copying that keeps its links right.
struct SetListData {
  std::string filePath;
  DatHeader header;
  std::vector<SetRecord> games;
  std::vector<SetRecord> resources;
  // What a scan log or have/miss list says about the collection.
  ListStatistics statistics;
  // The address the link list puts before each set's file name.
  std::string linkBase;
};

// The whole list: header, games and resources. Readers, the scanner and the
// list operations fill it; writers only read it. Links (cloneOf, romOf,
// sampleOf, merge) point into this list's own arrays and are valid only
// between a LinkSets run and the next change of the arrays.
class SetList : public SetListData {
 public:
  SetList() = default;
  // A copy is self-contained: its links point into its own arrays (a link
  // that pointed outside the source's arrays becomes null), so the source
  // may go away.
  SetList(const SetList& other);
  SetList& operator=(const SetList& other);
  // Moving hands the arrays over whole, so the links stay valid as they are.
  SetList(SetList&&) = default;
  SetList& operator=(SetList&&) = default;

  // What every reader does first.
  void Reset(const std::string& path);
  // Reset, but for a cancelled reader: the path is emptied too.
  void Clear();

  size_t SetCount() const { return games.size() + resources.size(); }
  size_t RomCount() const;
  size_t SampleCount() const;
  // Extended precision, so the total of many large ROMs does not wrap.
  long double TotalSize() const;

  void SortGames();
  void SortResources();
  SetRecord* FindGame(std::string_view name);
  SetRecord* FindResource(std::string_view name);

  // Maintenance: fold duplicates, link clones and merges, remove blanks.
  // Each ends a cancel itself and then gives Result::Cancelled.
  struct FoldResult {
    Result result = Result::Done;
    int romsAdded = 0;
  };
  // Folds the ROMs and samples of `source` into `target`.
  FoldResult FoldSet(SetRecord& target, const SetRecord& source, OperationContext& context) const;
  struct CompactResult {
    Result result = Result::Done;  // Empty when no set is left
    int setsRemoved = 0;
    int romsRemoved = 0;
    int samplesRemoved = 0;
  };
  // Removes blanked ROMs and samples, and the sets left without either.
  CompactResult Compact(OperationContext& context);
  Result FoldDuplicates(OperationContext& context);
  Result LinkSets(OperationContext& context);
};

// True when the two ROMs are the same: strict needs equal names and no
// conflicting size, MD5 or CRC; a loose match lets a known MD5 or CRC decide
// and falls back to the names only when neither is known.
bool RomsMatch(const RomRecord& a, const RomRecord& b, bool strict);
// Completes ROM a from ROM b; b is not changed.
void FillInRom(RomRecord& a, const RomRecord& b);

}  // namespace quorvane
