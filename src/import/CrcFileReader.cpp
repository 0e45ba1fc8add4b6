#include "import/CrcFileReader.h"

#include "import/GoodExtension.h"
#include "import/ListSource.h"
#include "import/ReaderFrame.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// What a GoodTools program prints instead of its database when it finds none.
bool IsGoodToolsError(std::string_view line) {
  const std::string upper = ToUpperAscii(line.substr(0, 19));
  return StartsWith(upper, "NODB SPECIFIED") || StartsWith(upper, "UNABLE TO OPEN GOOD");
}

// The next "|"-separated field of `rest`, trimmed; `rest` loses it and its
// separator. Missing fields are empty.
std::string_view NextField(std::string_view& rest) {
  const size_t bar = rest.find('|');
  const std::string_view field = rest.substr(0, bar);
  rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  return Trim(field);
}

// "Some Game (Europe)" with year 1990 and maker "Maker" becomes
// "Some Game (1990) (Maker) (Europe)"; a name without "(" or "[" gets the
// additions at its end after a blank.
std::string NameWithAdditions(std::string_view name, std::string_view year, std::string_view manufacturer) {
  std::string extra;
  if (!year.empty()) extra.append("(").append(year).append(") ");
  if (!manufacturer.empty()) extra.append("(").append(manufacturer).append(") ");
  std::string result(name);
  if (extra.empty()) return result;
  const size_t bracket = name.find_first_of("([");
  if (bracket != std::string_view::npos) return result.insert(bracket, extra);
  extra.pop_back();
  return result.append(" ").append(extra);
}

void ReadCrcLine(SetList& list, std::string_view line, std::string_view systemName) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view crcText = Trim(line.substr(0, equals));
  std::string_view fields = line.substr(equals + 1);
  const std::string_view name = NextField(fields);
  const std::string_view year = NextField(fields);
  const std::string_view manufacturer = NextField(fields);
  // A set without a name could be neither found nor written.
  if (name.empty()) return;

  SetRecord set;
  set.name = NameWithAdditions(name, year, manufacturer);
  set.description = set.name;
  set.year = year;
  set.manufacturer = manufacturer;
  const std::string extension = GoodExtension(systemName, set.name);
  RomRecord rom;
  rom.name = set.name + extension;
  rom.crc = ParseUnsigned(crcText, 16);
  rom.extensionCut = extension.empty();
  set.roms.push_back(std::move(rom));
  list.games.push_back(std::move(set));
}

}  // namespace

Result ReadCrcFile(SetList& list, const ListSource& source, std::string_view systemName, const std::string& userName,
                   OperationContext& context) {
  GoodExtension({}, {});
  return ReadListText(list, source, context, [&](TextFile& file) {
    DatHeader& header = list.header;
    header.name = FileTitle(list.filePath);
    header.description = header.name;
    header.category = "MESS CRC file";
    header.author = userName;
    std::string_view text;
    while (file.ReadLine(text)) {
      context.PollCancel();
      const std::string_view line = Trim(text);
      if (!line.empty() && line.front() != '#' && line.front() != '[' && !IsGoodToolsError(line)) {
        ReadCrcLine(list, line, systemName);
      }
      context.ReportFileProgress(file.Position(), file.Length());
    }
  });
}

}  // namespace quorvane
