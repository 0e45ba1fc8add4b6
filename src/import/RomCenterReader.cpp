#include "import/RomCenterReader.h"

#include <array>
#include <string_view>

#include "import/ListSource.h"
#include "import/ReaderFrame.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

enum class Section { None, Credits, Dat, Emulator, Games };

// The nine fields of a game line:
// parent ¬ parent description ¬ set ¬ description ¬ ROM ¬ CRC ¬ size ¬ rom-of ¬ merge.
using GameFields = std::array<std::string_view, 9>;

// Field k lies between the k-th and the (k+1)-th separator; a field whose
// closing separator is missing is empty, and so is every field after it. A
// line that does not start with a separator has nine empty fields.
GameFields SplitGameLine(std::string_view line) {
  GameFields fields{};
  if (line.empty() || line.front() != kRomCenterSeparator) return fields;
  size_t begin = 1;
  for (std::string_view& field : fields) {
    const size_t end = line.find(kRomCenterSeparator, begin);
    if (end == std::string_view::npos) break;
    field = line.substr(begin, end - begin);
    begin = end + 1;
  }
  return fields;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

class RomCenterReader {
 public:
  RomCenterReader(SetList& list, TextFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context) {}

  void ReadAll() {
    std::string_view raw;
    while (file_.ReadLine(raw)) {
      context_.PollCancel();
      ReadLine(StripQuotes(Trim(raw)));
      context_.ReportFileProgress(file_.Position(), file_.Length());
    }
    FinishSet();
  }

 private:
  void ReadLine(std::string_view line) {
    if (EqualsNoCase(line, "[CREDITS]")) {
      section_ = Section::Credits;
    } else if (EqualsNoCase(line, "[DAT]")) {
      section_ = Section::Dat;
    } else if (EqualsNoCase(line, "[EMULATOR]")) {
      section_ = Section::Emulator;
    } else if (EqualsNoCase(line, "[GAMES]")) {
      section_ = Section::Games;
      ReadGameLine(GameFields{});  // a game line of nine empty fields: ends any open set
    } else if (section_ == Section::Credits || section_ == Section::Emulator) {
      ReadKeyLine(line);
    } else if (section_ == Section::Games) {
      ReadGameLine(SplitGameLine(line));
    }
  }

  // Keys are prefixes of the line, in any letter case ("Authors=x" sets the
  // author); the value is what follows the first "=", trimmed and unquoted.
  void ReadKeyLine(std::string_view line) {
    const size_t equals = line.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : StripQuotes(Trim(line.substr(equals + 1)));
    DatHeader& header = list_.header;
    if (section_ == Section::Credits) {
      if (StartsWithNoCase(line, "AUTHOR")) header.author = value;
      if (StartsWithNoCase(line, "VERSION")) header.version = value;
      if (StartsWithNoCase(line, "COMMENT")) header.category = value;
    } else {
      if (StartsWithNoCase(line, "REFNAME")) header.name = value;
      if (StartsWithNoCase(line, "VERSION")) header.description = value;
    }
  }

  // One line per ROM; consecutive lines of the same set name build one set.
  // Any line of another set name, an empty line included, ends the set.
  void ReadGameLine(const GameFields& f) {
    if (!set_.name.empty() && set_.name != f[2]) {
      FinishSet();
      set_.Blank();
    }
    if (f[0] != f[2]) set_.cloneOfName = f[0];
    set_.name = f[2];
    set_.description = f[3];
    RomRecord rom;
    rom.name = f[4];
    rom.crc = ParseUnsigned(f[5], 16);
    rom.size = ParseSize(f[6]);
    if (f[7] != f[2]) set_.romOfName = f[7];
    rom.mergeName = f[8];
    if (!rom.name.empty()) set_.roms.push_back(std::move(rom));
  }

  void FinishSet() {
    if (set_.name.empty()) return;
    set_.SortRoms();
    list_.games.push_back(std::move(set_));
  }

  SetList& list_;
  TextFile& file_;
  OperationContext& context_;
  Section section_ = Section::None;
  SetRecord set_;
};

}  // namespace

Result ReadRomCenterDat(SetList& list, const ListSource& source, OperationContext& context) {
  return ReadListText(list, source, context, [&](TextFile& file) { RomCenterReader(list, file, context).ReadAll(); });
}

}  // namespace quorvane
