#include "import/ClrMameProReader.h"

#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

std::string_view StripQuotes(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x01') {
      // The placeholder byte of an escaped backslash pair becomes a backslash
      // too, as the escapes are replaced one kind after the other.
      out += '\\';
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    switch (text[i + 1]) {
      case '\\': out += '\\'; break;
      case '\'': out += '\''; break;
      case '?': out += '?'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: out += c; continue;
    }
    ++i;
  }
  return out;
}

bool ClrMameProTokenizer::NextToken(std::string_view& token, bool splitParens) {
  while (pending_.empty()) {
    std::string_view line;
    if (!file_.ReadLine(line)) return false;
    pending_ = Trim(line);
  }
  if (splitParens && (pending_.front() == '(' || pending_.front() == ')')) {
    token = pending_.substr(0, 1);
    pending_ = TrimLeft(pending_.substr(1));
    return true;
  }

  size_t length = pending_.size();
  if (pending_.front() == '"' && pending_.size() >= 2) {
    // The closing quote: an escaped backslash pair is two ordinary bytes, a
    // quote right behind a single backslash is escaped.
    bool escaped = false;  // the previous byte is a lone backslash
    for (size_t i = 1; i < pending_.size(); ++i) {
      const char c = pending_[i];
      if (c == '\\' && i + 1 < pending_.size() && pending_[i + 1] == '\\') {
        ++i;
        escaped = false;
      } else if (c == '"' && !escaped) {
        length = i + 1;
        break;
      } else {
        escaped = c == '\\';
      }
    }
  } else {
    for (size_t i = 1; i < pending_.size(); ++i) {
      const char c = pending_[i];
      if (c == ' ' || c == '\t' || (splitParens && (c == '(' || c == ')'))) {
        length = i;
        break;
      }
    }
  }

  const std::string_view raw = StripQuotes(pending_.substr(0, length));
  pending_ = TrimLeft(pending_.substr(length));
  if (raw.find('\\') == std::string_view::npos && raw.find('\x01') == std::string_view::npos) {
    token = raw;
  } else {
    unescaped_ = Unescape(raw);
    token = unescaped_;
  }
  return true;
}

namespace {

enum class BlockKind { Game, Resource };

// One reader per file: a small function per block of the grammar.
class ClrMameProReader {
 public:
  ClrMameProReader(SetList& list, TextFile& file) : list_(list), file_(file), tokens_(file) {}

  void ReadTopLevel() {
    std::string_view token;
    while (tokens_.NextToken(token, true)) {
      list_.PollCancel();
      if (EqualsNoCase(token, "CLRMAMEPRO")) {
        ReadHeaderBlock();
      } else if (EqualsNoCase(token, "EMULATOR")) {
        ReadEmulatorBlock();
      } else if (EqualsNoCase(token, "GAME") || EqualsNoCase(token, "MACHINE")) {
        ReadSetBlock(BlockKind::Game);
      } else if (EqualsNoCase(token, "RESOURCE")) {
        ReadSetBlock(BlockKind::Resource);
      } else if (token == "(") {
        SkipGroup();
      }
      list_.ReportFileProgress(file_.Position(), file_.Length());
    }
  }

 private:
  // Every block starts with the tokens up to its "(". False at end of file.
  bool OpenBlock() {
    std::string_view token;
    while (tokens_.NextToken(token, true)) {
      if (token == "(") return true;
    }
    return false;
  }

  // The next key of a block; false when the block ends (")" or end of file).
  // A "(" that is not a key starts a skip group; unknown tokens are returned
  // and ignored by the caller's key table.
  bool NextKey(std::string_view& key) {
    for (;;) {
      list_.PollCancel();
      if (!tokens_.NextToken(key, true) || key == ")") return false;
      if (key != "(") return true;
      SkipGroup();
    }
  }

  // Reads the value of a known key into `field`; at the end of the file the
  // field stays unchanged.
  void ReadValue(std::string& field, bool splitParens) {
    list_.PollCancel();
    std::string_view value;
    if (tokens_.NextToken(value, splitParens)) field.assign(value);
  }

  bool ReadWord(std::string_view& value) {
    list_.PollCancel();
    return tokens_.NextToken(value, true);
  }

  void SkipGroup() {
    std::string_view token;
    for (;;) {
      list_.PollCancel();
      if (!tokens_.NextToken(token, true) || token == ")") return;
    }
  }

  void ReadHeaderBlock() {
    list_.header.Clear();
    if (!OpenBlock()) return;
    std::string_view key;
    while (NextKey(key)) {
      if (EqualsNoCase(key, "NAME")) ReadValue(list_.header.name, false);
      else if (EqualsNoCase(key, "DESCRIPTION")) ReadValue(list_.header.description, false);
      else if (EqualsNoCase(key, "CATEGORY")) ReadValue(list_.header.category, false);
      else if (EqualsNoCase(key, "VERSION")) ReadValue(list_.header.version, false);
      else if (EqualsNoCase(key, "AUTHOR")) ReadValue(list_.header.author, false);
    }
  }

  void ReadEmulatorBlock() {
    list_.header.Clear();
    if (!OpenBlock()) return;
    std::string_view key;
    while (NextKey(key)) {
      if (EqualsNoCase(key, "VERSION")) ReadValue(list_.header.version, true);
    }
  }

  void ReadSetBlock(BlockKind kind) {
    const bool game = kind == BlockKind::Game;
    SetRecord set;
    if (OpenBlock()) {
      std::string_view key;
      while (NextKey(key)) {
        if (EqualsNoCase(key, "NAME")) ReadValue(set.name, false);
        else if (EqualsNoCase(key, "DESCRIPTION")) ReadValue(set.description, false);
        else if (EqualsNoCase(key, "YEAR")) ReadValue(set.year, true);
        else if (EqualsNoCase(key, "MANUFACTURER")) ReadValue(set.manufacturer, false);
        else if (game && EqualsNoCase(key, "CLONEOF")) ReadValue(set.cloneOfName, false);
        else if (game && EqualsNoCase(key, "ROMOF")) ReadValue(set.romOfName, false);
        else if (game && EqualsNoCase(key, "SAMPLEOF")) ReadValue(set.sampleOfName, false);
        else if (EqualsNoCase(key, "ROM") || (game && EqualsNoCase(key, "DISK"))) ReadRomBlock(set, game);
        else if (EqualsNoCase(key, "SAMPLE")) ReadSample(set);
        else if (EqualsNoCase(key, "REBUILDTO")) ReadValue(set.rebuildTo, false);
      }
    }
    // A block cut off by the end of the file is kept like a closed one.
    if (set.name.empty()) return;
    set.SortRoms();
    set.SortSamples();
    (game ? list_.games : list_.resources).push_back(std::move(set));
  }

  void ReadSample(SetRecord& set) {
    std::string name;
    ReadValue(name, false);
    if (!name.empty()) set.samples.push_back(SampleRecord{std::move(name)});
  }

  void ReadRomBlock(SetRecord& set, bool game) {
    RomRecord rom;
    if (OpenBlock()) {
      std::string_view key;
      std::string_view value;
      while (NextKey(key)) {
        if (EqualsNoCase(key, "NAME")) {
          ReadValue(rom.name, false);
        } else if (game && EqualsNoCase(key, "MERGE")) {
          ReadValue(rom.mergeName, false);
        } else if (EqualsNoCase(key, "SIZE")) {
          if (ReadWord(value)) rom.size = ParseUnsigned(value, 10);
        } else if (EqualsNoCase(key, "CRC") || EqualsNoCase(key, "CRC32")) {
          if (ReadWord(value)) rom.crc = ParseUnsigned(value, 16);
        } else if (EqualsNoCase(key, "MD5")) {
          if (ReadWord(value) && value.size() == 32) rom.md5 = ToLowerAscii(value);
        }
      }
    }
    if (!rom.name.empty()) set.roms.push_back(std::move(rom));
  }

  SetList& list_;
  TextFile& file_;
  ClrMameProTokenizer tokens_;
};

}  // namespace

int ReadClrMameProDat(SetList& list, const std::string& path) {
  list.Reset(path);
  list.ResetProgress(false);
  TextFile file;
  if (!file.Open(path)) return kResultFailed;
  try {
    ClrMameProReader reader(list, file);
    reader.ReadTopLevel();
  } catch (const ExCancel&) {
    file.Close();
    list.Clear();
    return kResultCancelled;
  }
  file.Close();
  list.ResetProgress(true);
  list.SortGames();
  list.SortResources();
  return kResultDone;
}

}  // namespace quorvane
