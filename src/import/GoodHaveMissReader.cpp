#include "import/GoodHaveMissReader.h"

#include "import/ListSource.h"
#include "import/MarkedLine.h"
#include "import/ReaderFrame.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "util/AuthorName.h"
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

// Line 1, e.g. "You have 60 of 100 known Some System (1.00) roms" or
// "You are missing 30 of 100 known Some System (1.00) roms (5 excluded)".
void ReadSummaryLine(SetList& list, std::string_view text, const std::string& userName) {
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

  header.author = userName;
  const bool haveList = Contains(line.Upper().substr(0, nameStart), "HAVE");
  header.namePrefix = UserNamePrefix(userName, haveList ? "available " : "missing ");

  ListStatistics& statistics = list.statistics;
  statistics = ListStatistics();
  statistics.name = header.name;
  statistics.version = header.version;
  statistics.max = Count(line, " OF ", " KNOWN ");
  size_t start = 0;
  size_t length = 0;
  if (line.Extract(" HAVE ", " OF ", start, length)) {
    statistics.kind = ListStatistics::Kind::HaveList;
    statistics.have = Count(line, " HAVE ", " OF ");
    statistics.miss = statistics.max - statistics.have;
  }
  // A miss list: its numbers replace those of the have rule.
  if (line.Extract(" MISSING ", " OF ", start, length)) {
    statistics.kind = ListStatistics::Kind::MissList;
    statistics.excluded = Count(line, " ROMS (", ")");
    statistics.miss = Count(line, " MISSING ", " OF ");
    statistics.have = statistics.max - statistics.miss;
  }
}

void ReadNames(SetList& list, TextFile& file, OperationContext& context) {
  std::string_view text;
  while (file.ReadLine(text)) {
    context.PollCancel();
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
    context.ReportFileProgress(file.Position(), file.Length());
  }
}

}  // namespace

Result ReadGoodHaveMiss(SetList& list, const ListSource& source, const std::string& userName,
                        OperationContext& context) {
  return ReadListText(list, source, context, [&](TextFile& file) {
    std::string_view line;
    if (file.ReadLine(line)) ReadSummaryLine(list, line, userName);
    file.ReadLine(line);  // line 2 belongs to the summary and names no ROM
    ReadNames(list, file, context);
  });
}

}  // namespace quorvane
