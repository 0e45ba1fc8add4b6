#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileError.h"
#include "model/Messenger.h"
#include "model/ProgressSink.h"
#include "model/Records.h"
#include "model/ResultCode.h"

namespace quorvane {

// The whole list: header, games and resources. Readers, the scanner and the
// list operations fill it; writers only read it. Links (cloneOf, romOf,
// sampleOf, merge) point into this list's own arrays and are valid only
// between a LinkSets run and the next change of the arrays.
class SetList {
 public:
  SetList() = default;
  // A copy is self-contained: its links point into its own arrays (a link
  // that pointed outside the source's arrays becomes null), so the source
  // may go away. A member added below must be added to the copy constructor
  // (SetListCopy.cpp) too.
  SetList(const SetList& other);
  SetList& operator=(const SetList& other);
  // Moving hands the arrays over whole, so the links stay valid as they are.
  SetList(SetList&&) = default;
  SetList& operator=(SetList&&) = default;

  // Handed to the rename-log reader: true = old names, false = new names.
  bool useOldNames = true;
  std::string filePath;
  std::string extraInfo;
  std::string ircStatsText;
  DatHeader header;
  std::vector<SetRecord> games;
  std::vector<SetRecord> resources;
  std::string linkBase;
  // Why the last load failed, when a file or folder could not be read (the
  // folder scan); empty otherwise. Reset clears it.
  FileError fileError;
  // Both are owned by the command that runs the operation; null on the
  // command line, where nothing reports progress and nothing is shown.
  ProgressSink* progress = nullptr;
  Messenger* messenger = nullptr;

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

  // Progress and cancel hooks: all do nothing while `progress` is null.
  void ShowStatus(int textId, std::string_view suffix = {}) const;
  void ReportProgress(double done, double total) const;
  void ReportFileProgress(uint64_t position, uint64_t length) const;
  void ResetProgress(bool full) const;
  // Throws ExCancel when the user asked to cancel.
  void PollCancel() const {
    if (progress != nullptr && progress->CheckCancel()) throw ExCancel();
  }
  // An information box of the maintenance and list operations: shown only
  // while a progress sink is attached (so never on the command line).
  void ShowInfo(int textId, const std::vector<std::string>& args = {}) const;

  // Maintenance: fold duplicates, link clones and merges, remove blanks.
  int FoldSet(SetRecord& target, const SetRecord& source, int& romsAdded) const;
  int Compact(int& setsRemoved, int& romsRemoved, int& samplesRemoved);
  int FoldDuplicates();
  int LinkSets();

 private:
  int FoldDuplicateSets(std::vector<SetRecord>& sets, size_t& compared, size_t total, bool& found);
  void FoldDuplicateRoms(SetRecord& set, bool& found) const;
};

// True when the two ROMs are the same: strict needs equal names and no
// conflicting size, MD5 or CRC; a loose match lets a known MD5 or CRC decide
// and falls back to the names only when neither is known.
bool RomsMatch(const RomRecord& a, const RomRecord& b, bool strict);
// Completes ROM a from ROM b; b is not changed.
void FillInRom(RomRecord& a, const RomRecord& b);

}  // namespace quorvane
