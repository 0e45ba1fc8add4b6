#include "import/ClrMameProReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "import/ListSource.h"
#include "import/ReaderFrame.h"
#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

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

namespace {

// Byte classes of the token grammar, looked up once per byte.
enum : uint8_t {
  kSpace = 1,      // white space trimmed around tokens (blank, tab, CR, LF, VT, FF)
  kSeparator = 2,  // ends an unquoted token: blank or tab
  kParen = 4,      // "(" or ")"
  kEscape = 8,     // a backslash or the byte 0x01: the token needs Unescape
};

struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (const char c : {' ', '\t', '\r', '\n', '\v', '\f'}) of[static_cast<unsigned char>(c)] |= kSpace;
    of[static_cast<unsigned char>(' ')] |= kSeparator;
    of[static_cast<unsigned char>('\t')] |= kSeparator;
    of[static_cast<unsigned char>('(')] |= kParen;
    of[static_cast<unsigned char>(')')] |= kParen;
    of[static_cast<unsigned char>('\\')] |= kEscape;
    of[0x01] |= kEscape;
  }
};
constexpr ByteClasses kClasses;

inline uint8_t ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

inline std::string_view SkipSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (ClassOf(text[i]) & kSpace)) ++i;
  return text.substr(i);
}

// The length of a quoted token at the start of `text` (at least 2 bytes):
// up to and including its closing quote, or the whole text without one. An
// escaped backslash pair is two ordinary bytes; a quote right behind a lone
// backslash is escaped.
size_t QuotedLength(std::string_view text) {
  const char* data = text.data();
  const void* quote = std::memchr(data + 1, '"', text.size() - 1);
  if (quote == nullptr) return text.size();
  const size_t first = static_cast<size_t>(static_cast<const char*>(quote) - data);
  if (std::memchr(data + 1, '\\', first - 1) == nullptr) return first + 1;  // no escapes before it
  bool escaped = false;                                                     // the previous byte is a lone backslash
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = data[i];
    if (c == '\\' && i + 1 < text.size() && data[i + 1] == '\\') {
      ++i;
      escaped = false;
    } else if (c == '"' && !escaped) {
      return i + 1;
    } else {
      escaped = c == '\\';
    }
  }
  return text.size();
}

// The length of an unquoted token at the start of `text`: up to the first
// blank or tab (or parenthesis with splitParens) from index 1 on. `escapes`
// tells whether a backslash or 0x01 byte lies inside. The scan takes 16
// bytes at a time while they lie inside the text.
size_t UnquotedLength(std::string_view text, bool splitParens, bool& escapes) {
  const char* data = text.data();
  const size_t size = text.size();
  size_t i = 1;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i open = _mm_set1_epi8(splitParens ? '(' : ' ');
  const __m128i close = _mm_set1_epi8(splitParens ? ')' : ' ');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i placeholder = _mm_set1_epi8('\x01');
  unsigned escapeMask = (ClassOf(data[0]) & kEscape) ? 1u : 0u;
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, blank), _mm_cmpeq_epi8(chunk, tab)),
                                       _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)));
    const unsigned stopMask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    const unsigned chunkEscapes = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, backslash), _mm_cmpeq_epi8(chunk, placeholder))));
    if (stopMask != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(stopMask));
      escapes = escapeMask != 0 || (chunkEscapes & ((1u << at) - 1)) != 0;
      return i + at;
    }
    escapeMask |= chunkEscapes;
  }
  uint8_t seen = escapeMask != 0 ? kEscape : 0;
#else
  uint8_t seen = ClassOf(data[0]);
#endif
  const uint8_t stop = splitParens ? (kSeparator | kParen) : kSeparator;
  for (; i < size; ++i) {
    const uint8_t cls = ClassOf(data[i]);
    if (cls & stop) break;
    seen |= cls;
  }
  escapes = (seen & kEscape) != 0;
  return i < size ? i : size;
}

}  // namespace

bool ClrMameProTokenizer::NextToken(std::string_view& token, bool splitParens) {
  while (pending_.empty()) {
    std::string_view line;
    if (!file_.ReadLine(line)) return false;
    pending_ = Trim(line);
  }
  const char first = pending_.front();
  if (splitParens && (first == '(' || first == ')')) {
    token = pending_.substr(0, 1);
    pending_ = SkipSpace(pending_.substr(1));
    return true;
  }

  size_t length = pending_.size();
  bool escapes;
  if (first == '"' && pending_.size() >= 2) {
    length = QuotedLength(pending_);
    escapes = std::memchr(pending_.data(), '\\', length) != nullptr ||
              std::memchr(pending_.data(), '\x01', length) != nullptr;
  } else {
    length = UnquotedLength(pending_, splitParens, escapes);
  }

  const std::string_view raw = StripQuotes(pending_.substr(0, length));
  pending_ = SkipSpace(pending_.substr(length));
  if (!escapes) {
    token = raw;
  } else {
    unescaped_ = Unescape(raw);
    token = unescaped_;
  }
  return true;
}

namespace {

enum class BlockKind { Game, Resource };

// The keys of all block kinds; each block's table decides which it takes.
enum class Key {
  Other,
  Name,
  Description,
  Category,
  Version,
  Author,
  Year,
  Manufacturer,
  CloneOf,
  RomOf,
  SampleOf,
  Rom,
  Disk,
  Sample,
  RebuildTo,
  Merge,
  Size,
  Crc,
  Md5,
  Sha1,
  Status,
};

// Keys are matched without regard to case; the length picks the few
// candidates worth comparing.
Key ClassifyKey(std::string_view token) {
  const auto is = [&](std::string_view word) { return EqualsNoCase(token, word); };
  switch (token.size()) {
    case 3:
      if (is("ROM")) return Key::Rom;
      if (is("CRC")) return Key::Crc;
      if (is("MD5")) return Key::Md5;
      break;
    case 4:
      if (is("NAME")) return Key::Name;
      if (is("SIZE")) return Key::Size;
      if (is("SHA1")) return Key::Sha1;
      if (is("YEAR")) return Key::Year;
      if (is("DISK")) return Key::Disk;
      break;
    case 5:
      if (is("CRC32")) return Key::Crc;
      if (is("MERGE")) return Key::Merge;
      if (is("ROMOF")) return Key::RomOf;
      if (is("FLAGS")) return Key::Status;
      break;
    case 6:
      if (is("SAMPLE")) return Key::Sample;
      if (is("AUTHOR")) return Key::Author;
      if (is("STATUS")) return Key::Status;
      break;
    case 7:
      if (is("CLONEOF")) return Key::CloneOf;
      if (is("VERSION")) return Key::Version;
      break;
    case 8:
      if (is("SAMPLEOF")) return Key::SampleOf;
      if (is("CATEGORY")) return Key::Category;
      break;
    case 9:
      if (is("REBUILDTO")) return Key::RebuildTo;
      break;
    case 11:
      if (is("DESCRIPTION")) return Key::Description;
      break;
    case 12:
      if (is("MANUFACTURER")) return Key::Manufacturer;
      break;
    default: break;
  }
  return Key::Other;
}

// One reader per file: a small function per block of the grammar.
class ClrMameProReader {
 public:
  ClrMameProReader(SetList& list, TextFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context), tokens_(file) {}

  void ReadTopLevel() {
    std::string_view token;
    while (tokens_.NextToken(token, true)) {
      context_.PollCancel();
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
      context_.ReportFileProgress(file_.Position(), file_.Length());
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
      context_.PollCancel();
      if (!tokens_.NextToken(key, true) || key == ")") return false;
      if (key != "(") return true;
      SkipGroup();
    }
  }

  // Reads the value of a known key into `field`; at the end of the file the
  // field stays unchanged.
  void ReadValue(std::string& field, bool splitParens) {
    context_.PollCancel();
    std::string_view value;
    if (tokens_.NextToken(value, splitParens)) field.assign(value);
  }

  bool ReadWord(std::string_view& value) {
    context_.PollCancel();
    return tokens_.NextToken(value, true);
  }

  void SkipGroup() {
    std::string_view token;
    for (;;) {
      context_.PollCancel();
      if (!tokens_.NextToken(token, true) || token == ")") return;
    }
  }

  void ReadHeaderBlock() {
    DatHeader& header = list_.header;
    header.Clear();
    if (!OpenBlock()) return;
    std::string_view key;
    while (NextKey(key)) {
      switch (ClassifyKey(key)) {
        case Key::Name: ReadValue(header.name, false); break;
        case Key::Description: ReadValue(header.description, false); break;
        case Key::Category: ReadValue(header.category, false); break;
        case Key::Version: ReadValue(header.version, false); break;
        case Key::Author: ReadValue(header.author, false); break;
        default: break;  // unknown keys are skipped; their values read as keys
      }
    }
  }

  void ReadEmulatorBlock() {
    list_.header.Clear();
    if (!OpenBlock()) return;
    std::string_view key;
    while (NextKey(key)) {
      if (ClassifyKey(key) == Key::Version) ReadValue(list_.header.version, true);
    }
  }

  void ReadSetBlock(BlockKind kind) {
    const bool game = kind == BlockKind::Game;
    SetRecord set;
    roms_.clear();
    if (OpenBlock()) {
      std::string_view key;
      while (NextKey(key)) {
        switch (ClassifyKey(key)) {
          case Key::Name: ReadValue(set.name, false); break;
          case Key::Description: ReadValue(set.description, false); break;
          case Key::Year: ReadValue(set.year, true); break;
          case Key::Manufacturer: ReadValue(set.manufacturer, false); break;
          case Key::CloneOf:
            if (game) ReadValue(set.cloneOfName, false);
            break;
          case Key::RomOf:
            if (game) ReadValue(set.romOfName, false);
            break;
          case Key::SampleOf:
            if (game) ReadValue(set.sampleOfName, false);
            break;
          case Key::Rom: ReadRomBlock(game, false); break;
          case Key::Disk:
            if (game) ReadRomBlock(game, true);
            break;  // a disk is read like a ROM
          case Key::Sample: ReadSample(set); break;
          case Key::RebuildTo: ReadValue(set.rebuildTo, false); break;
          default: break;  // keys of other blocks count as unknown here
        }
      }
    }
    // A block cut off by the end of the file is kept like a closed one.
    if (set.name.empty()) return;
    // The ROMs were gathered in a reused array; the set gets them in one
    // allocation of the exact size.
    set.roms.assign(std::make_move_iterator(roms_.begin()), std::make_move_iterator(roms_.end()));
    set.SortRoms();
    set.SortSamples();
    (game ? list_.games : list_.resources).push_back(std::move(set));
  }

  void ReadSample(SetRecord& set) {
    std::string name;
    ReadValue(name, false);
    if (!name.empty()) set.samples.push_back(SampleRecord{std::move(name)});
  }

  void ReadRomBlock(bool game, bool disk) {
    RomRecord rom;
    rom.disk = disk;
    if (OpenBlock()) {
      std::string_view key;
      std::string_view value;
      while (NextKey(key)) {
        switch (ClassifyKey(key)) {
          case Key::Name: ReadValue(rom.name, false); break;
          case Key::Merge:
            if (game) ReadValue(rom.mergeName, false);
            break;  // resources merge nothing
          case Key::Size:
            if (ReadWord(value)) rom.size = ParseSize(value);
            break;
          case Key::Crc:
            if (ReadWord(value)) rom.crc = ParseUnsigned(value, 16);
            break;
          case Key::Md5:
            if (ReadWord(value) && value.size() == 32) {
              char lower[32];
              for (size_t i = 0; i < 32; ++i)
                lower[i] = static_cast<char>(FoldAscii(static_cast<unsigned char>(value[i])));
              rom.md5 = std::string_view(lower, 32);
            }
            break;
          case Key::Sha1:
            // Anything but 40 hexadecimal digits is ignored.
            if (ReadWord(value)) rom.sha1.Parse(value);
            break;
          case Key::Status:
            // "good" clears the status; words it does not know change nothing.
            if (ReadWord(value)) ParseDumpStatus(value, rom.status);
            break;
          default: break;
        }
      }
    }
    if (!rom.name.empty()) roms_.push_back(std::move(rom));
  }

  SetList& list_;
  TextFile& file_;
  OperationContext& context_;
  ClrMameProTokenizer tokens_;
  std::vector<RomRecord> roms_;  // the ROMs of the set being read
};

}  // namespace

Result ReadClrMameProDat(SetList& list, const ListSource& source, OperationContext& context) {
  return ReadListText(list, source, context,
                      [&](TextFile& file) { ClrMameProReader(list, file, context).ReadTopLevel(); });
}

}  // namespace quorvane
