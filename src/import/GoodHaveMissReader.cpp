#include "import/GoodHaveMissReader.h"

#include "import/ClrMameProLogReader.h"
#include "import/ClrMameProReader.h"
#include "import/TextFile.h"
#include "import/UserNamePrefix.h"
#include "mirc/StatusBar.h"
#include "import/ReaderFrame.h"
#include "model/SetList.h"
#include "platform/Registry.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// A count of the summary line: trimmed, decimal; an absent or empty text
// gives 0. Counts wrap like C's int.
uint32_t Count(const MarkedLine& line, std::string_view marker, std::string_view endMarker) {
  std::string_view text;
  if (!line.Field(marker, endMarker, text)) return 0;
  return ParseUnsigned(Trim(text), 10);
}

std::string Number(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

// Line 1, e.g. "You have 60 of 100 known Some System (1.00) roms" or
// "You are missing 30 of 100 known Some System (1.00) roms (5 excluded)".
void ReadSummaryLine(SetList& list, std::string_view text) {
  const MarkedLine line(text);
  size_t nameStart = 0;
  size_t nameLength = 0;
  if (!line.Extract(" KNOWN ", " (", nameStart, nameLength)) return;
  DatHeader& header = list.header;
  header.name = StripQuotes(text.substr(nameStart, nameLength));

  const size_t open = line.Find(" (");
  if (open != std::string::npos && line.Upper().find(')', open + 2) != std::string::npos) {
    std::string_view version;
    line.Field(" (", ")", version);
    header.version = version;
    header.description = header.name + " v" + header.version;
  }

  header.author = GetUserPrefix();
  const bool haveList = Contains(line.Upper().substr(0, nameStart), "HAVE");
  header.namePrefix = UserNamePrefix(header.author, haveList ? "available " : "missing ");

  const uint32_t max = Count(line, " OF ", " KNOWN ");
  const uint32_t excluded = Count(line, " ROMS (", ")");
  size_t start = 0;
  size_t length = 0;
  list.extraInfo.clear();
  list.ircStatsText.clear();
  const std::string stats = "- " + header.name + " (" + header.version + ") stats:\n- Max^b ";
  if (line.Extract(" HAVE ", " OF ", start, length)) {
    const uint32_t have = Count(line, " HAVE ", " OF ");
    const uint32_t miss = max - have;
    list.extraInfo = "Max " + Number(max) + " - Have " + Number(have) + " - Miss " + Number(miss);
    list.ircStatsText = stats + Number(max) + " ^b- Have^b " + Number(have) + " ^b- Miss^b " + Number(miss) +
                        " ^b\n- " + BuildStatusBar(static_cast<int32_t>(max), 0, static_cast<int32_t>(have), 40);
  }
  // A miss list: its numbers replace those of the have rule.
  if (line.Extract(" MISSING ", " OF ", start, length)) {
    const uint32_t miss = Count(line, " MISSING ", " OF ");
    const uint32_t have = max - miss;
    const uint32_t total = max + excluded;
    list.extraInfo = "Max " + Number(total) + " - Excluded " + Number(excluded) + " - Collected " + Number(max) +
                     " - Have " + Number(have) + " - Miss " + Number(miss);
    list.ircStatsText =
        stats + Number(total) + " ^b- Excluded^b " + Number(excluded) + " ^b- Collected^b " + Number(max) +
        " ^b- Have^b " + Number(have) + " ^b- Miss^b " + Number(miss) + " ^b\n- " +
        BuildStatusBar(static_cast<int32_t>(total), static_cast<int32_t>(excluded), static_cast<int32_t>(have), 40);
  }
}

void ReadNames(SetList& list, TextFile& file) {
  std::string_view text;
  while (file.ReadLine(text)) {
    list.PollCancel();
    const std::string_view name = StripQuotes(text);  // blanks around a name stay
    if (!name.empty()) {
      SetRecord set;
      set.name = name;
      set.description = name;
      RomRecord rom;
      rom.name = name;
      set.roms.push_back(std::move(rom));
      list.games.push_back(std::move(set));
    }
    list.ReportFileProgress(file.Position(), file.Length());
  }
}

}  // namespace

int ReadGoodHaveMiss(SetList& list, const std::string& path) {
  list.Reset(path);
  list.ResetProgress(false);
  TextFile file;
  if (!file.Open(path)) return kResultFailed;
  const bool read = ReadUntilCancel(list, file, [&] {
    std::string_view line;
    if (file.ReadLine(line)) ReadSummaryLine(list, line);
    file.ReadLine(line);  // line 2 belongs to the summary and names no ROM
    ReadNames(list, file);
  });
  if (!read) return kResultCancelled;
  list.ResetProgress(true);
  list.SortGames();
  return kResultDone;
}

}  // namespace quorvane
