#include "import/ExecutableImport.h"

#include <functional>
#include <optional>

#include "import/ClrMameProReader.h"
#include "import/CrcFileReader.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "platform/ChildProcess.h"
#include "platform/StringTable.h"
#include "util/DateText.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

constexpr ProgramRow kPrograms[] = {
    {"PINMAME", "PinMAME", "Pinball's Multiple Arcade Machine Emulator", "PinMAME v", "PinMAME v", true},
    {"MAME", "MAME", "Multi Game Arcade Emulator", "M.A.M.E. v", "MAME v", true},
    {"SNAME", "SNAME", "Simulation and Non-Arcade Machine Emulator", "S.N.A.M.E. v", "SNAME v", true},
    {"RAINE", "RAINE", "Multi Game Arcade Emulator", "RAINE (680x0 Arcade Emulation) ", "RAINE v", true},
    {"MESS", "MESS", "Multi Emulator Super System", "M.E.S.S. v", "MESS v", true},
    {"GOOD", "GoodTool", "Tallowin's GoodTools", "", "", false},
};

// RAINE prints its banner at the top of its -listinfo output.
constexpr std::string_view kRaineBanner = "RAINE (680x0 Arcade Emulation)";

// A month by its first three letters: the English abbreviations (those of
// compilers' build dates, "Dec" among them) and the German "DEZ", "MAI" and
// "OKT".
struct MonthName {
  const char* letters;
  const char* number;
};
constexpr MonthName kMonths[] = {{"JAN", "01"}, {"FEB", "02"}, {"MAR", "03"}, {"APR", "04"}, {"MAY", "05"},
                                 {"JUN", "06"}, {"JUL", "07"}, {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"},
                                 {"NOV", "11"}, {"DEZ", "12"}, {"DEC", "12"}, {"MAI", "05"}, {"OKT", "10"}};

std::string MonthNumber(const std::string& month) {
  for (const MonthName& entry : kMonths) {
    if (month.compare(0, 3, entry.letters) == 0) return entry.number;
  }
  return month;
}

// Today's MAME prints its whole machine list (hundreds of megabytes) with
// -listxml; that takes far longer than the -listinfo of old did.
constexpr int kListXmlTimeFactor = 5;

// Runs the program into a fresh capture file.
Result RunProgram(const std::vector<std::string>& arguments, CaptureFile& output, const ChildLimits& limits,
                  OperationContext& context) {
  if (!output.Create()) return Result::Failed;
  return RunCaptured(arguments, output, limits, context);
}

// Calls `take` with each line of the captured output until it returns true.
void ReadOutputLines(const CaptureFile& output, const std::function<bool(std::string_view)>& take) {
  TextFile file;
  if (!file.Open(output.ReadPath())) return;
  std::string_view line;
  while (file.ReadLine(line)) {
    if (take(line)) return;
  }
}

// The first line the program prints when run without options; empty when the
// run fails or prints nothing. A cancel is passed on.
Result FirstOutputLine(const std::string& path, const ReadOptions& options, OperationContext& context,
                       std::string& line) {
  line.clear();
  CaptureFile output;
  const Result run = RunProgram({path}, output, options.childLimits, context);
  if (run == Result::Done) {
    ReadOutputLines(output, [&](std::string_view text) {
      line = text;
      return true;
    });
  }
  return run;
}

// The version from the banner the emulator prints when run without options;
// nothing when the run fails. A cancel is passed on.
Result ReadEmulatorBanner(SetList& list, const ProgramRow& program, const std::string& path, const ReadOptions& options,
                          OperationContext& context) {
  CaptureFile output;
  const Result run = RunProgram({path}, output, options.childLimits, context);
  if (run != Result::Done) return run;
  std::string version;
  ReadOutputLines(output, [&](std::string_view line) { return BannerVersion(line, program.bannerMarker, version); });
  if (version.empty()) return run;
  list.header.version = version;
  list.header.description = program.descriptionPrefix + version;
  return run;
}

// A cancel after the list was read: it goes as a cancelled reader leaves it.
Result CancelledAfterReading(SetList& list) {
  list.Clear();
  return Result::Cancelled;
}

bool IsRaine(const ProgramRow& program) { return std::string_view(program.pathPart) == "RAINE"; }

// RAINE's version from the banner in its -listinfo output, with the program
// file's date; nothing when the output has no banner.
std::optional<std::string> RaineBannerVersion(const CaptureFile& output, const ProgramRow& program,
                                              const std::string& path) {
  std::optional<std::string> version;
  ReadOutputLines(output, [&](std::string_view line) {
    if (!Contains(line, kRaineBanner)) return false;
    version.emplace();
    const std::string_view marker = program.bannerMarker;
    if (const size_t start = line.find(marker); start != std::string_view::npos) {
      const std::string_view rest = line.substr(start + marker.size());
      *version = Trim(rest.substr(0, rest.find(' ')));
    }
    return true;
  });
  const std::string date = ModificationDateText(path);
  if (version && !date.empty()) *version += " (" + date + ")";
  return version;
}

// Today's MAME knows "-listxml" only: its output is read as whatever list
// format detection finds in it.
Result ReadListXmlOutput(SetList& list, const std::string& path, const ReadOptions& options,
                         OperationContext& context) {
  ChildLimits limits = options.childLimits;
  limits.timeoutMs *= kListXmlTimeFactor;
  CaptureFile output;
  const Result run = RunProgram({path, "-listxml"}, output, limits, context);
  if (run != Result::Done) return run;
  context.ShowStatus(kStrStatusLoading);
  context.ResetProgress(false);
  const ListSource source = ListSource::File(output.ReadPath());
  const FileKind kind = DetectFileKind(source);
  const InputFormat* format = FindInputFormat(kind);
  // Only list formats: output that looked like a folder or a program must
  // start neither a scan nor another run.
  if (format == nullptr || format->read == nullptr || kind == FileKind::Folder || kind == FileKind::Executable) {
    return Result::Failed;
  }
  return format->read(list, source, options, context).result;
}

Result ImportEmulator(SetList& list, const ProgramRow& program, const std::string& path, const ReadOptions& options,
                      OperationContext& context) {
  bool fromListXml = false;
  std::optional<std::string> raineVersion;
  Result result = Result::Failed;
  {
    CaptureFile output;
    const Result run = RunProgram({path, "-listinfo"}, output, options.childLimits, context);
    if (run != Result::Done) return run;
    context.ShowStatus(kStrStatusLoading);
    context.ResetProgress(false);
    result = ReadClrMameProDat(list, ListSource::File(output.ReadPath()), context);
    if (result == Result::Done && list.SetCount() == 0) {
      fromListXml = true;
    } else if (result == Result::Done && IsRaine(program)) {
      raineVersion = RaineBannerVersion(output, program, path);
    }
  }
  if (fromListXml) result = ReadListXmlOutput(list, path, options, context);
  if (result != Result::Done) return result;

  DatHeader& header = list.header;
  list.filePath = path;
  header.name = program.name;
  header.description = program.name;
  header.category = program.category;
  header.author = options.userName;
  if (fromListXml) {
    // The list names its own version (MAME's build).
    if (!header.version.empty()) header.description = program.descriptionPrefix + header.version;
  } else if (IsRaine(program)) {
    if (raineVersion) {
      header.version = *raineVersion;
      header.description = program.descriptionPrefix + header.version;
    }
  } else if (ReadEmulatorBanner(list, program, path, options, context) == Result::Cancelled) {
    return CancelledAfterReading(list);
  }
  return result;
}

// "GoodNES V3.14 ..." gives the name "GoodNES" and the version "3.14"; the
// program file's date is added to the version and the description.
void ReadGoodToolsBanner(DatHeader& header, std::string_view line, const std::string& path) {
  const size_t colon = line.find(':', 1);
  if (colon != std::string_view::npos) {
    header.name = line.substr(0, colon);
    header.description = header.name;
    const size_t v = line.find(" V ");
    if (v != std::string_view::npos) {
      header.version = Trim(line.substr(v + 3));
      header.description = header.name + " v" + header.version;
    }
  }
  const std::string date = ModificationDateText(path);
  if (date.empty()) return;
  header.version = header.version.empty() ? date : header.version + " (" + date + ")";
  header.description += " (" + date + ")";
}

Result ImportGoodTools(SetList& list, const ProgramRow& program, const std::string& path, const ReadOptions& options,
                       OperationContext& context) {
  std::string line;
  const Result banner = FirstOutputLine(path, options, context, line);
  if (banner == Result::Cancelled) return banner;
  const std::string upper = ToUpperAscii(Trim(line));
  if (banner != Result::Done || !StartsWith(upper, "GOOD") || !Contains(upper, "TALLOWIN")) return Result::Failed;
  if (options.goodToolsOption.empty()) {
    context.Tell(kStrGoodToolsOptionMissing, kStrCaptionWarning, MessageIcon::Exclamation);
    return Result::Failed;
  }

  Result result = Result::Failed;
  {
    CaptureFile output;
    const Result run = RunProgram({path, options.goodToolsOption}, output, options.childLimits, context);
    if (run != Result::Done) return run;
    context.ShowStatus(kStrStatusLoading);
    context.ResetProgress(false);
    result = ReadCrcFile(list, ListSource::File(output.ReadPath()), FileTitle(path), options.userName, context);
  }
  if (result != Result::Done) return result;
  DatHeader& header = list.header;
  list.filePath = path;
  header.name = program.name;
  header.description = program.name;
  header.category = program.category;
  header.author = options.userName;

  if (FirstOutputLine(path, options, context, line) == Result::Cancelled) return CancelledAfterReading(list);
  ReadGoodToolsBanner(header, line, path);
  if (context.Interactive()) context.Tell(kStrGoodToolsCrcWarning, kStrCaptionWarning, MessageIcon::Exclamation);
  return result;
}

}  // namespace

const ProgramRow* FindProgram(std::string_view path) {
  const std::string upper = ToUpperAscii(path);
  for (const ProgramRow& program : kPrograms) {
    if (Contains(upper, program.pathPart)) return &program;
  }
  return nullptr;
}

bool BannerVersion(std::string_view line, std::string_view marker, std::string& version) {
  const size_t found = line.find(marker);
  if (found == std::string_view::npos) return false;
  const size_t start = found + marker.size();
  const size_t open = line.find('(', start);
  const size_t close = open == std::string_view::npos ? open : line.find(')', open + 1);
  const size_t blank = close == std::string_view::npos ? close : line.find(' ', open + 1);
  if (blank == std::string_view::npos || blank > close) {
    // No date in parentheses: the version is all there is.
    version = Trim(line.substr(start, open == std::string_view::npos ? open : open - start));
    return true;
  }
  const size_t monthStart = open + 1;
  const size_t dayStart = blank + 1;
  const size_t lastBlank = line.rfind(' ', close - 1);
  const size_t yearStart = lastBlank + 1;
  const std::string month = ToUpperAscii(Trim(line.substr(monthStart, dayStart - monthStart)));
  std::string day(lastBlank > dayStart ? Trim(line.substr(dayStart, lastBlank - dayStart)) : std::string_view());
  std::string year(Trim(line.substr(yearStart, close - yearStart)));
  if (day.size() == 1) day.insert(0, "0");
  if (year.size() == 2) year.insert(0, "20");
  version = std::string(Trim(line.substr(start, open - start)));
  version += " (" + year + "-" + MonthNumber(month) + "-" + day + ")";
  return true;
}

Result ImportExecutable(SetList& list, const std::string& path, const ReadOptions& options, OperationContext& context) {
  const ProgramRow* program = FindProgram(path);
  if (program == nullptr) return Result::Failed;
  return program->emulator ? ImportEmulator(list, *program, path, options, context)
                           : ImportGoodTools(list, *program, path, options, context);
}

}  // namespace quorvane
