#include "import/ClrMameProLogReader.h"

#include "import/ClrMameProReader.h"
#include "import/TextFile.h"
#include "import/UserNamePrefix.h"
#include "mirc/StatusBar.h"
#include "import/ReaderFrame.h"
#include "model/SetList.h"
#include "platform/Registry.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

MarkedLine::MarkedLine(std::string_view line) : line_(line), upper_(ToUpperAscii(line)) {}

size_t MarkedLine::EndWithoutBracket() const {
  return !line_.empty() && line_.back() == ']' ? line_.size() - 1 : line_.size();
}

bool MarkedLine::Extract(std::string_view marker, std::string_view endMarker, size_t& start, size_t& length) const {
  const size_t position = marker.empty() ? 0 : upper_.find(marker);
  if (position == std::string::npos) return false;
  start = position + marker.size();
  size_t end;
  if (endMarker == kCutBeforeParent) {
    end = upper_.find(" - PARENT: ", start);
    if (end == std::string::npos) end = upper_.find(" - SAMPLES: ", start);
    if (end == std::string::npos) end = EndWithoutBracket();
  } else if (endMarker == kCutToBracket) {
    end = EndWithoutBracket();
  } else if (endMarker.empty()) {
    end = line_.size();
  } else {
    end = upper_.find(endMarker, start);
    if (end == std::string::npos) end = line_.size();
  }
  // A marker that ends on the line's final "]" leaves nothing behind it.
  length = end > start ? end - start : 0;
  return true;
}

bool MarkedLine::Field(std::string_view marker, std::string_view endMarker, std::string_view& text) const {
  size_t start = 0;
  size_t length = 0;
  if (!Extract(marker, endMarker, start, length)) return false;
  text = StripQuotes(line_.substr(start, length));
  return true;
}

bool ExtractField(std::string_view line, std::string_view marker, std::string_view endMarker, size_t& start,
                  size_t& length) {
  return MarkedLine(line).Extract(marker, endMarker, start, length);
}

namespace {

enum class Mode { BeforeSets, Game, Resource };

// A number text of a summary line, trimmed: false when nothing is left.
bool ReadCount(std::string_view text, uint32_t& count) {
  text = Trim(text);
  if (text.empty()) return false;
  count = ParseUnsigned(text, 10);
  return true;
}

// Counts are printed like C's "%d": 32-bit, wrapped.
std::string Number(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

class ClrMameProLogReader {
 public:
  ClrMameProLogReader(SetList& list, TextFile& file) : list_(list), file_(file) {}

  void ReadAll() {
    std::string_view raw;
    while (file_.ReadLine(raw)) {
      list_.PollCancel();
      ReadLine(MarkedLine(raw));
      list_.ReportFileProgress(file_.Position(), file_.Length());
    }
    FinishSet(game_, list_.games);
    FinishSet(resource_, list_.resources);
    list_.ResetProgress(true);
    WriteStatistics();
  }

 private:
  // Every rule looks at every line; more than one may apply.
  void ReadLine(const MarkedLine& line) {
    RomRecord rom;
    if (mode_ == Mode::Game) ReadRomLines(line, rom, game_, "MISSING ROM: ", true);
    if (mode_ == Mode::Resource) ReadRomLines(line, rom, resource_, "MISSING BIOS ROM: ", false);

    std::string_view text;
    // Before the first set header a missing sample goes to the first game.
    if (line.Field("MISSING SAMPLE: ", "", text) && !text.empty()) {
      game_.samples.push_back(SampleRecord{std::string(text)});
    }

    ReadGameHeader(line);
    ReadResourceHeader(line);
    ReadSummary(line);
  }

  void ReadRomLines(const MarkedLine& line, RomRecord& rom, SetRecord& set, std::string_view missingMarker,
                    bool disks) {
    std::string_view text;
    if (disks && line.Field("MISSING DISKIMAGE: ", " [CHD-MD5: ", text)) {
      rom.name = text;
      // An empty MD5 text leaves the ROM without MD5.
      if (line.Field(" [CHD-MD5: ", "]", text) && !text.empty()) rom.md5 = text;
      AddRom(set, rom);
    }
    if (line.Field(missingMarker, " [SIZE: ", text)) {
      rom.name = text;
      if (line.Field(" [SIZE: ", "] [CRC32: ", text)) rom.size = ParseUnsigned(text, 10);
      if (line.Field("] [CRC32: ", kCutToBracket, text)) rom.crc = ParseUnsigned(text, 16);
      AddRom(set, rom);
    }
    if (line.Field("WRONG CRC32: ", " [WRONG: ", text)) {
      rom.name = text;
      if (line.Field("] [RIGHT: ", kCutToBracket, text)) {
        if (text.size() > 8) text.remove_prefix(2);  // a "0x" in front of the digits
        rom.crc = ParseUnsigned(text, 16);
      }
      rom.size = 0;
      AddRom(set, rom);
    }
    // A wrong size counts only when the scanner could not fix it.
    if (line.Text().size() >= 11 && EndsWith(line.Upper(), "[NOT FIXED]") &&
        line.Field("WRONG SIZE: ", " [WRONG: ", text)) {
      rom.name = text;
      if (line.Field("] [RIGHT: ", "] [CRC32: ", text)) rom.size = ParseUnsigned(text, 10);
      if (line.Field("] [CRC32: ", "", text)) rom.crc = ParseUnsigned(text, 16);
      AddRom(set, rom);
    }
  }

  static void AddRom(SetRecord& set, const RomRecord& rom) {
    if (!rom.name.empty()) set.roms.push_back(rom);
  }

  // "Description [FOLDER: name - PARENT: parent - SAMPLES: samples]"
  void ReadGameHeader(const MarkedLine& line) {
    std::string_view text;
    if (!line.Field(" [FOLDER: ", kCutBeforeParent, text)) return;
    mode_ = Mode::Game;
    if (!game_.name.empty()) {
      FinishSet(game_, list_.games);
      game_.Blank();
    }
    game_.description = StripQuotes(line.Text().substr(0, line.Find(" [FOLDER: ")));
    game_.name = text;
    if (line.Field(" - PARENT: ", kCutBeforeParent, text)) game_.cloneOfName = text;
    if (line.Field(" - SAMPLES: ", kCutBeforeParent, text)) game_.sampleOfName = text;
  }

  // "Missing or no BIOS file(s) in: name (.zip) [description]"
  void ReadResourceHeader(const MarkedLine& line) {
    if (!line.Contains("MISSING OR NO BIOS FILE(S) IN: ") || !line.Contains("(.ZIP) [")) return;
    mode_ = Mode::Resource;
    if (!resource_.name.empty()) {
      FinishSet(resource_, list_.resources);
      resource_.Blank();
    }
    std::string_view text;
    // The name keeps the blank before "(.zip)".
    if (line.Field("MISSING OR NO BIOS FILE(S) IN: ", "(.ZIP) [", text)) resource_.name = text;
    if (line.Field("(.ZIP) [", kCutToBracket, text)) resource_.description = text;
  }

  void ReadSummary(const MarkedLine& line) {
    const std::string& upper = line.Upper();
    std::string_view text;
    if (StartsWith(upper, "MISSING ROMS:")) {
      if (line.Field("MISSING ROMS:", " OF ", text)) ReadCount(text, miss_);
      if (line.Field(" OF ", "", text)) ReadCount(text, max_);
    }
    if (StartsWith(upper, "WRONG CRC32S:") && line.Field("WRONG CRC32S:", "", text)) {
      wrong_ += ParseUnsigned(text, 10);
    }
    if (StartsWith(upper, "WRONG SIZED ROMS:")) {
      uint32_t sized = 0;
      uint32_t fixed = 0;
      if (line.Field("WRONG SIZED ROMS:", "[", text)) ReadCount(text, sized);
      if (line.Field("[", " FIXED]", text)) ReadCount(text, fixed);
      wrong_ += sized - fixed;
    }
  }

  static void FinishSet(SetRecord& set, std::vector<SetRecord>& sets) {
    if (set.name.empty()) return;
    set.SortRoms();
    set.SortSamples();
    sets.push_back(std::move(set));
    set.Blank();
  }

  void WriteStatistics() {
    const uint32_t have = max_ - wrong_ - miss_;
    list_.extraInfo =
        "Max " + Number(max_) + " - Have " + Number(have) + " - Wrong " + Number(wrong_) + " - Miss " + Number(miss_);
    list_.ircStatsText = "- " + list_.header.name + " stats:\n- Max^b " + Number(max_) + " ^b- Have^b " + Number(have) +
                         " ^b- Wrong^b " + Number(wrong_) + " ^b- Miss^b " + Number(miss_) + " ^b\n- " +
                         BuildStatusBar(static_cast<int32_t>(max_), 0, static_cast<int32_t>(have), 40);
  }

  SetList& list_;
  TextFile& file_;
  Mode mode_ = Mode::BeforeSets;
  SetRecord game_;
  SetRecord resource_;
  // Summary counts; unsigned so that damaged numbers wrap like C's int.
  uint32_t max_ = 0;
  uint32_t miss_ = 0;
  uint32_t wrong_ = 0;
};

}  // namespace

int ReadClrMameProLog(SetList& list, const std::string& path) {
  list.Reset(path);
  DatHeader& header = list.header;
  header.name = FileTitle(path);
  header.description = header.name;
  header.category = "FIXDATFILE";
  header.author = GetUserPrefix();
  header.namePrefix = UserNamePrefix(header.author, "missing ");
  list.ResetProgress(false);
  TextFile file;
  if (!file.Open(path)) return kResultFailed;
  const bool read = ReadUntilCancel(list, file, [&] {
    ClrMameProLogReader(list, file).ReadAll();
  });
  if (!read) return kResultCancelled;
  list.SortGames();
  list.SortResources();
  return kResultDone;
}

}  // namespace quorvane
