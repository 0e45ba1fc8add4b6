#include "import/ClrMameProLogReader.h"

#include "import/ListSource.h"
#include "import/MarkedLine.h"
#include "import/ReaderFrame.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "util/AuthorName.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

enum class Mode { BeforeSets, Game, Resource };

class ClrMameProLogReader {
 public:
  ClrMameProLogReader(SetList& list, TextFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context) {}

  void ReadAll() {
    std::string_view raw;
    while (file_.ReadLine(raw)) {
      context_.PollCancel();
      ReadLine(MarkedLine(raw));
      context_.ReportFileProgress(file_.Position(), file_.Length());
    }
    FinishSet(game_, list_.games);
    FinishSet(resource_, list_.resources);
    context_.ResetProgress(true);
    CountStatistics();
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
      if (line.Field(" [SIZE: ", "] [CRC32: ", text)) rom.size = ParseSize(text);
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
      if (line.Field("] [RIGHT: ", "] [CRC32: ", text)) rom.size = ParseSize(text);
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
      if (line.Field("MISSING ROMS:", " OF ", text)) ReadFieldCount(text, miss_);
      if (line.Field(" OF ", "", text)) ReadFieldCount(text, max_);
    }
    if (StartsWith(upper, "WRONG CRC32S:") && line.Field("WRONG CRC32S:", "", text)) {
      wrong_ += ParseUnsigned(text, 10);
    }
    if (StartsWith(upper, "WRONG SIZED ROMS:")) {
      uint32_t sized = 0;
      uint32_t fixed = 0;
      if (line.Field("WRONG SIZED ROMS:", "[", text)) ReadFieldCount(text, sized);
      if (line.Field("[", " FIXED]", text)) ReadFieldCount(text, fixed);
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

  void CountStatistics() {
    ListStatistics& statistics = list_.statistics;
    statistics.kind = ListStatistics::Kind::ScanLog;
    statistics.name = list_.header.name;
    statistics.max = max_;
    statistics.have = max_ - wrong_ - miss_;
    statistics.wrong = wrong_;
    statistics.miss = miss_;
  }

  SetList& list_;
  TextFile& file_;
  OperationContext& context_;
  Mode mode_ = Mode::BeforeSets;
  SetRecord game_;
  SetRecord resource_;
  // Summary counts; unsigned so that damaged numbers wrap like C's int.
  uint32_t max_ = 0;
  uint32_t miss_ = 0;
  uint32_t wrong_ = 0;
};

}  // namespace

Result ReadClrMameProLog(SetList& list, const ListSource& source, const std::string& userName,
                         OperationContext& context) {
  return ReadListText(list, source, context, [&](TextFile& file) {
    DatHeader& header = list.header;
    header.name = FileTitle(source.path);
    header.description = header.name;
    header.category = "FIXDATFILE";
    header.author = userName;
    header.namePrefix = UserNamePrefix(userName, "missing ");
    ClrMameProLogReader(list, file, context).ReadAll();
  });
}

}  // namespace quorvane
