#include <string>
#include <string_view>

#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "model/SetList.h"
#include "platform/CodePage.h"
#include "platform/StringTable.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Opens a game line and closes each of its nine fields.
constexpr char kSeparator = '\xAC';

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

class RomCenterWriter {
 public:
  RomCenterWriter(const SetList& list, OutputFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context) {}

  void Write() {
    total_ = static_cast<double>(list_.RomCount());
    WriteHeader();
    for (const SetRecord& set : list_.games) WriteSet(set, true);
    for (const SetRecord& set : list_.resources) WriteSet(set, false);
  }

  // How many values had characters replaced.
  int ChangedFields() const { return changedFields_; }

 private:
  void WriteHeader() {
    const DatHeader& header = list_.header;
    std::string out = "[CREDITS]\n";
    AppendKeyLine(out, "Author=", header.author);
    AppendKeyLine(out, "Version=", header.version);
    AppendKeyLine(out, "Comment=", header.category);
    out += "[DAT]\nversion=2.00\n[EMULATOR]\n";
    AppendKeyLine(out, "refname=", header.name);
    AppendKeyLine(out, "version=", header.description);
    out += "[GAMES]\n";
    file_.Write(out);
  }

  // A header value with a line break would start a line of its own (a key
  // or even a section on reading), so line breaks become "?".
  void AppendKeyLine(std::string& out, std::string_view key, std::string_view value) {
    if (value.empty()) return;
    out += key;
    bool changed = false;
    for (char c : value) {
      changed = changed || IsLineBreak(c);
      out += IsLineBreak(c) ? '?' : c;
    }
    if (changed) ++changedFields_;
    out += '\n';
  }

  // One field of a game line, opened by the separator. The separator byte
  // and line breaks inside a value would shift the fields of the line (and
  // so corrupt CRCs and sizes on reading): each becomes "?", and a UTF-8
  // character one of whose bytes is the separator becomes one "?".
  void AppendField(std::string_view value) {
    line_ += kSeparator;
    if (value.find_first_of("\xAC\r\n") == std::string_view::npos) {
      line_ += value;
      return;
    }
    ++changedFields_;
    for (size_t i = 0; i < value.size();) {
      const size_t length = Utf8SequenceLength(value, i);
      if (length > 1) {
        const std::string_view character = value.substr(i, length);
        line_ += character.find(kSeparator) == std::string_view::npos ? character : std::string_view("?");
        i += length;
        continue;
      }
      const char c = value[i];
      line_ += (c == kSeparator || IsLineBreak(c)) ? '?' : c;
      ++i;
    }
  }

  static const std::string& DescriptionOrName(const SetRecord& set) {
    return set.description.empty() ? set.name : set.description;
  }

  void WriteSet(const SetRecord& set, bool game) {
    context_.PollCancel();
    if (set.name.empty() || set.roms.empty()) return;
    // A resource is always its own parent; a game names its linked parent.
    const SetRecord& parent = game && set.cloneOf != nullptr ? *set.cloneOf : set;
    line_.clear();
    for (const RomRecord& rom : set.roms) {
      context_.PollCancel();
      if (!rom.name.empty()) {
        AppendField(parent.name);
        AppendField(DescriptionOrName(parent));
        AppendField(set.name);
        AppendField(DescriptionOrName(set));
        AppendField(rom.name);
        line_ += kSeparator;
        if (rom.crc != 0 || rom.size != 0) AppendHex8(line_, rom.crc);
        line_ += kSeparator;
        // Unsigned, so sizes of 2 GiB and more stay what they are.
        if (rom.size != 0) AppendUnsigned(line_, rom.size);
        AppendField(game && set.romOf != nullptr ? std::string_view(set.romOf->name) : std::string_view());
        AppendField(game && rom.merge != nullptr ? std::string_view(rom.merge->name) : std::string_view());
        line_ += kSeparator;
        line_ += '\n';
      }
      done_ += 1;
      context_.ReportProgress(done_, total_);
    }
    file_.Write(line_);
  }

  const SetList& list_;
  OutputFile& file_;
  OperationContext& context_;
  std::string line_;
  double total_ = 0;
  double done_ = 0;
  int changedFields_ = 0;
};

}  // namespace

Result WriteRomCenterDat(const SetList& list, const std::string& path, OperationContext& context) {
  int changedFields = 0;
  const Result result = WriteListFile(list, path, OutputKind::RomCenterDat, context, [&](OutputFile& file) {
    RomCenterWriter writer(list, file, context);
    writer.Write();
    changedFields = writer.ChangedFields();
  });
  // Not a result count: it tells what the file lacks, so every caller shows
  // it, the command line too.
  if (result == Result::Done && changedFields > 0) {
    context.Tell(kStrRomCenterFieldsChanged, kStrCaptionInfo, MessageIcon::Information,
                 {std::to_string(changedFields)});
  }
  return result;
}

}  // namespace quorvane
