/*
 * A pull parser for XML: each call to Next returns one event (a start tag, an end tag, the end of
 * the document, or Malformed) and passes over the text, comments, CDATA sections, processing
 * instructions and DOCTYPE between them. Input is either the source's bytes in memory or a regular
 * file read in blocks into an owned buffer. Every Scan routine works on offsets into data_ and
 * moves pos_ only on success. When a construct is cut by the buffer end it reports NeedMore, so
 * Next refills, sliding the unread tail to the front, and scans that construct again from its
 * start. Open element names are kept back to back in openNames_, with their end offsets in
 * openEnds_, to match end tags and bound depth. Once failed_ is set, every later Next returns
 * Malformed.
 */
#include "import/XmlScanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "import/ListSource.h"
#include "platform/CodePage.h"
#include "scanner/FileHash.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Bytes asked for per read and the first buffer size; a grown buffer is capped at kMaxMarkup +
// kBlock.
constexpr size_t kBlock = 1u << 20;
// The longest reference worth looking at: "&#x0010FFFF;" and a little more.
constexpr size_t kMaxReference = 32;

// Bit flags, so a single table lookup tests any class; one byte may carry several.
enum : uint8_t {
  kWhite = 1,      // blank, tab, CR, LF
  kNameStart = 2,  // may begin a name (bytes of multi-byte characters too)
  kNameChar = 4,   // may continue a name
  kValueStop = 8,  // ends the plain run of an attribute value: quotes, '<', '&', tab, CR, LF
};

// Built at compile time. Bytes 0x80 to 0xFF count as name bytes, so names in UTF-8 or a
// single-byte encoding pass without being decoded; digits, '-' and '.' may continue a name but not
// begin one.
struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (const char c : {' ', '\t', '\r', '\n'}) of[static_cast<unsigned char>(c)] |= kWhite;
    for (int c = 'a'; c <= 'z'; ++c) of[c] |= kNameStart | kNameChar;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] |= kNameStart | kNameChar;
    for (int c = 0x80; c <= 0xFF; ++c) of[c] |= kNameStart | kNameChar;
    of[static_cast<unsigned char>('_')] |= kNameStart | kNameChar;
    of[static_cast<unsigned char>(':')] |= kNameStart | kNameChar;
    for (int c = '0'; c <= '9'; ++c) of[c] |= kNameChar;
    of[static_cast<unsigned char>('-')] |= kNameChar;
    of[static_cast<unsigned char>('.')] |= kNameChar;
    for (const char c : {'"', '\'', '<', '&', '\t', '\r', '\n'}) of[static_cast<unsigned char>(c)] |= kValueStop;
  }
};
constexpr ByteClasses kClasses;

// The cast to unsigned char keeps bytes above 0x7F at indexes 128 to 255 instead of negative ones.
inline uint8_t ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// The XML Char rule: of the control codes only tab, LF and CR; no surrogates, no U+FFFE or U+FFFF,
// nothing above U+10FFFF. So "&#xD800;" is refused.
bool IsXmlChar(uint32_t code) {
  if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  if (code == 0xFFFE || code == 0xFFFF) return false;
  return code <= 0x10FFFF;
}

// The value of the pseudo-attribute `key` in an XML declaration.
std::string_view DeclarationValue(std::string_view declaration, std::string_view key) {
  // The first occurrence of `key` anywhere is taken. For "version='1.0' encoding=\"UTF-8\"" and
  // "encoding" it skips blanks, '=' and blanks, then returns the text up to the matching quote,
  // "UTF-8". Any other shape gives an empty view.
  const size_t at = declaration.find(key);
  if (at == std::string_view::npos) return {};
  size_t i = at + key.size();
  while (i < declaration.size() && (ClassOf(declaration[i]) & kWhite)) ++i;
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() && (ClassOf(declaration[i]) & kWhite)) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const size_t close = declaration.find(declaration[i], i + 1);
  if (close == std::string_view::npos) return {};
  return declaration.substr(i + 1, close - i - 1);
}

}  // namespace

XmlScanner::XmlScanner() = default;

XmlScanner::~XmlScanner() {
  if (fd_ >= 0) close(fd_);
}

// Memory bytes are scanned in place, not copied, so they must stay alive and unchanged while
// scanning; atEnd_ stops Refill from ever reading. A NUL still lets Open succeed, but the first
// Next reports Malformed.
bool XmlScanner::Open(const ListSource& source) {
  if (source.InMemory()) {
    data_ = source.bytes->data();
    len_ = source.bytes->size();
    length_ = len_;
    atEnd_ = true;
    // A NUL byte is no character of any XML document.
    if (std::memchr(data_, '\0', len_) != nullptr) failed_ = true;
    return true;
  }
  // The buffer starts empty (len_ is 0), so the first Next begins with a Refill.
  fd_ = OpenRegularFile(source.path, &length_);
  if (fd_ < 0) return false;
  posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  capacity_ = kBlock;
  owned_ = std::make_unique<char[]>(capacity_);
  data_ = owned_.get();
  return true;
}

// Drops the consumed bytes before `keep`, moves the rest to the front and reads after them. False
// at the end of input, after a failure, or when the kept construct has already reached kMaxMarkup
// bytes, so an endless tag or comment ends as Malformed instead of growing the buffer.
bool XmlScanner::Refill(size_t keep) {
  if (atEnd_ || failed_) return false;
  const size_t kept = len_ - keep;
  if (kept >= kMaxMarkup) return false;
  // Grows when the kept bytes plus half a block would not fit. Example: with a 1 MiB buffer, 700
  // KiB kept plus 512 KiB is too much, so the buffer doubles to 2 MiB.
  if (kept + kBlock / 2 > capacity_) {
    // One construct fills the buffer: it grows, up to the bound.
    const size_t grown = std::min(capacity_ * 2, kMaxMarkup + kBlock);
    auto larger = std::make_unique<char[]>(grown);
    std::memcpy(larger.get(), data_ + keep, kept);
    owned_ = std::move(larger);
    capacity_ = grown;
  } else if (keep > 0) {
    std::memmove(owned_.get(), data_ + keep, kept);
  }
  data_ = owned_.get();
  // consumedBefore_ adds up the dropped bytes, so file offsets stay known after pos_ and the
  // buffer are shifted.
  consumedBefore_ += keep;
  pos_ -= keep;
  len_ = kept;
  for (;;) {
    // Retried only on EINTR; one short read is enough to return true.
    const ssize_t n = read(fd_, owned_.get() + len_, capacity_ - len_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read error ends the input as the end of the file does; the
      // document is then cut off and found malformed.
      atEnd_ = true;
      return false;
    }
    // Only the newly read bytes need checking; earlier ones were checked when they came in.
    if (std::memchr(owned_.get() + len_, '\0', static_cast<size_t>(n)) != nullptr) {
      failed_ = true;
      return false;
    }
    len_ += static_cast<size_t>(n);
    return true;
  }
}

XmlScanner::Event XmlScanner::Fail() {
  failed_ = true;
  return Event::Malformed;
}

// The first attribute with that name, or an empty view, which a caller cannot tell from an empty
// value. The views point into the buffer or decoded_, so they hold only until the next Next.
std::string_view XmlScanner::Attribute(std::string_view name) const {
  for (const XmlAttribute& attribute : attributes_) {
    if (attribute.name == name) return attribute.value;
  }
  return {};
}

// Remembers the current depth: only text standing directly in that element is gathered, not text
// of elements nested in it. text_ is cleared both when collecting starts and when it stops.
void XmlScanner::CollectText(bool on) {
  collecting_ = on;
  collectDepth_ = openEnds_.size();
  lastWasCr_ = false;
  text_.clear();
}

// For a document declared in a single-byte encoding, a reference becomes the byte that encodes it,
// so it matches the document's raw bytes. Code points at their own byte come first; the characters
// windows-1252 puts at 0x80 to 0x9F are looked up by byte; anything else falls back to UTF-8.
void XmlScanner::AppendCodePoint(uint32_t code, std::string& out) const {
  if (singleByte_ && code >= 0x80) {
    // A list in a single-byte encoding keeps its characters as its bytes.
    if (code <= 0xFF && Cp1252Character(static_cast<unsigned char>(code)) == code) {
      out += static_cast<char>(code);
      return;
    }
    for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
      if (Cp1252Character(static_cast<unsigned char>(byte)) == code) {
        out += static_cast<char>(byte);
        return;
      }
    }
  }
  AppendUtf8(code, out);
}

// Text as gathered: CR LF and a lone CR become LF, also across blocks.
void XmlScanner::AppendText(const char* begin, const char* end) {
  // Once text_ reaches kMaxMarkup, further text is dropped without error. lastWasCr_ survives
  // between calls, so a CR at the end of one block and an LF at the start of the next give one LF.
  if (text_.size() >= kMaxMarkup) return;
  for (const char* p = begin; p < end; ++p) {
    const char c = *p;
    if (c == '\r') {
      text_ += '\n';
      lastWasCr_ = true;
      continue;
    }
    if (c == '\n' && lastWasCr_) {
      lastWasCr_ = false;
      continue;
    }
    lastWasCr_ = false;
    text_ += c;
  }
}

// `at` is the '&'. The ';' must come within kMaxReference bytes. Without it, the result is
// NeedMore when the window was cut by the buffer end and more input may come, otherwise Bad. On
// Done, `end` is just past the ';'; a null `out` only validates.
XmlScanner::Step XmlScanner::ScanReference(size_t at, size_t& end, std::string* out) {
  const size_t limit = std::min(len_, at + kMaxReference);
  const void* semicolon = std::memchr(data_ + at, ';', limit - at);
  if (semicolon == nullptr) return (limit == len_ && !atEnd_) ? Step::NeedMore : Step::Bad;
  end = static_cast<size_t>(static_cast<const char*>(semicolon) - data_) + 1;
  const std::string_view body(data_ + at + 1, end - at - 2);
  char named = 0;
  if (body == "lt")
    named = '<';
  else if (body == "gt")
    named = '>';
  else if (body == "amp")
    named = '&';
  else if (body == "quot")
    named = '"';
  else if (body == "apos")
    named = '\'';
  if (named != 0) {
    if (out != nullptr) *out += named;
    return Step::Done;
  }
  // A lone "#" and any name other than the five predefined ones are refused here.
  if (body.size() < 2 || body[0] != '#') return Step::Bad;  // unknown or declared entity: never expanded
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return Step::Bad;
  uint32_t code = 0;
  for (const char c : digits) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return Step::Bad;
    // Checked after each digit, so the value never overflows 32 bits. Example: "&#x41;" gives the
    // body "#x41" and the digits "41", so code 0x41 appends 'A'. An uppercase 'X' is refused.
    code = code * (hex ? 16 : 10) + digit;
    if (code > 0x10FFFF) return Step::Bad;
  }
  if (!IsXmlChar(code)) return Step::Bad;
  if (out != nullptr) AppendCodePoint(code, *out);
  return Step::Done;
}

// Scans up to the next '<' or the buffer end and returns Done at the buffer end, so the following
// Next refills.
XmlScanner::Step XmlScanner::ScanText() {
  const void* lt = std::memchr(data_ + pos_, '<', len_ - pos_);
  const size_t end = lt != nullptr ? static_cast<size_t>(static_cast<const char*>(lt) - data_) : len_;
  if (openEnds_.empty()) {
    // Outside the root element only white space may stand.
    for (size_t i = pos_; i < end; ++i) {
      if (!(ClassOf(data_[i]) & kWhite)) return Step::Bad;
    }
    pos_ = end;
    return Step::Done;
  }
  // Only while collecting, and only at the remembered depth.
  const bool collecting = collecting_ && openEnds_.size() == collectDepth_;
  size_t from = pos_;
  while (from < end) {
    const void* amp = std::memchr(data_ + from, '&', end - from);
    const size_t stop = amp != nullptr ? static_cast<size_t>(static_cast<const char*>(amp) - data_) : end;
    if (collecting) AppendText(data_ + from, data_ + stop);
    if (amp == nullptr) break;
    size_t after = 0;
    std::string reference;
    const Step step = ScanReference(stop, after, collecting ? &reference : nullptr);
    if (step != Step::Done) {
      // Text before the '&' is already appended and pos_ stays at the '&', so nothing is gathered
      // twice.
      pos_ = stop;  // a reference cut by the block end is read again after a refill
      return step;
    }
    if (collecting && text_.size() < kMaxMarkup) {
      text_ += reference;
      lastWasCr_ = false;
    }
    from = after;
  }
  pos_ = end;
  return Step::Done;
}

// Replaces references and turns each tab, CR, LF (CR LF as one) into a blank,
// as attribute values are normalized.
void XmlScanner::DecodeValue(std::string_view raw, std::string& out) {
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '&') {
      size_t end = 0;
      const size_t at = static_cast<size_t>(raw.data() + i - data_);
      ScanReference(at, end, &out);  // checked while scanning the tag
      // `end` is an offset into data_; subtracting the raw view's own offset gives an index into
      // `raw`, and the loop's ++i then lands just past ';'. Example: raw begins at 100 with '&' at
      // i = 3, so at = 103; "&amp;" gives end = 108, and i = 108 - 100 - 1 = 7.
      i = end - (at - i) - 1;
    } else if (c == '\r') {
      out += ' ';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (c == '\t' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
}

// Refuses a second root and nesting at kMaxDepth. The whole tag is first scanned by offsets only,
// so a NeedMore partway changes nothing but raw_, and the scan starts over from pos_.
XmlScanner::Step XmlScanner::ScanStartTag() {
  if (rootClosed_ || openEnds_.size() >= kMaxDepth) return Step::Bad;
  const char* const data = data_;
  size_t i = pos_ + 1;
  if (i >= len_) return Step::NeedMore;
  if (!(ClassOf(data[i]) & kNameStart)) return Step::Bad;
  const size_t nameAt = i;
  while (i < len_ && (ClassOf(data[i]) & kNameChar)) ++i;
  const size_t nameSize = i - nameAt;
  raw_.clear();
  bool empty = false;
  for (;;) {
    const size_t before = i;
    while (i < len_ && (ClassOf(data[i]) & kWhite)) ++i;
    if (i >= len_) return Step::NeedMore;
    const char c = data[i];
    if (c == '>') {
      ++i;
      break;
    }
    if (c == '/') {
      if (i + 1 >= len_) return Step::NeedMore;
      if (data[i + 1] != '>') return Step::Bad;
      empty = true;
      i += 2;
      break;
    }
    // Attributes stand apart from the name and from each other.
    if (i == before || !(ClassOf(c) & kNameStart)) return Step::Bad;
    // Filled in place: the vector keeps its room from tag to tag.
    RawAttribute& attribute = raw_.emplace_back();
    attribute.nameAt = i;
    while (i < len_ && (ClassOf(data[i]) & kNameChar)) ++i;
    attribute.nameSize = i - attribute.nameAt;
    while (i < len_ && (ClassOf(data[i]) & kWhite)) ++i;
    if (i >= len_) return Step::NeedMore;
    if (data[i] != '=') return Step::Bad;
    ++i;
    while (i < len_ && (ClassOf(data[i]) & kWhite)) ++i;
    if (i >= len_) return Step::NeedMore;
    const char quote = data[i];
    if (quote != '"' && quote != '\'') return Step::Bad;
    ++i;
    attribute.valueAt = i;
    attribute.plain = true;
    for (;;) {
      while (i < len_ && !(ClassOf(data[i]) & kValueStop)) ++i;
      if (i >= len_) return Step::NeedMore;
      const char v = data[i];
      if (v == quote) break;
      if (v == '<') return Step::Bad;
      if (v == '&') {
        size_t end = 0;
        const Step step = ScanReference(i, end, nullptr);
        if (step != Step::Done) return step;
        attribute.plain = false;
        i = end;
        continue;
      }
      // A tab, CR or LF needs normalizing; the quote character not in use passes as an ordinary
      // byte.
      if (v != '"' && v != '\'') attribute.plain = false;  // white space to normalize
      ++i;
    }
    attribute.valueSize = i - attribute.valueAt;
    ++i;
  }

  name_.assign(data + nameAt, nameSize);
  emptyElement_ = empty;
  decoded_.clear();
  // All values are decoded before any view is taken, because decoded_ may reallocate as it grows
  // and would leave earlier views dangling.
  std::vector<std::pair<size_t, size_t>> decodedSpans;
  for (const RawAttribute& attribute : raw_) {
    if (attribute.plain) continue;
    const size_t begin = decoded_.size();
    DecodeValue(std::string_view(data + attribute.valueAt, attribute.valueSize), decoded_);
    decodedSpans.emplace_back(begin, decoded_.size() - begin);
  }
  attributes_.clear();
  size_t span = 0;
  for (const RawAttribute& attribute : raw_) {
    XmlAttribute out;
    out.name = std::string_view(data + attribute.nameAt, attribute.nameSize);
    if (attribute.plain) {
      out.value = std::string_view(data + attribute.valueAt, attribute.valueSize);
    } else {
      out.value = std::string_view(decoded_).substr(decodedSpans[span].first, decodedSpans[span].second);
      ++span;
    }
    attributes_.push_back(out);
  }
  // sawRoot_ makes a later DOCTYPE invalid. An empty root element closes the document at once.
  if (openEnds_.empty()) sawRoot_ = true;
  if (!empty) {
    openNames_ += name_;
    openEnds_.push_back(openNames_.size());
  } else if (openEnds_.empty()) {
    rootClosed_ = true;
  }
  atStart_ = false;
  pos_ = i;
  return Step::Done;
}

// Example: after "datafile" and "game" are open, openNames_ is "datafilegame" and openEnds_ is {8,
// 12}, so "</game>" is compared with the substring from 8 of length 4.
XmlScanner::Step XmlScanner::ScanEndTag() {
  size_t i = pos_ + 2;
  if (i >= len_) return Step::NeedMore;
  if (!(ClassOf(data_[i]) & kNameStart)) return Step::Bad;
  const size_t nameAt = i;
  while (i < len_ && (ClassOf(data_[i]) & kNameChar)) ++i;
  const size_t nameSize = i - nameAt;
  while (i < len_ && (ClassOf(data_[i]) & kWhite)) ++i;
  if (i >= len_) return Step::NeedMore;
  if (data_[i] != '>' || openEnds_.empty()) return Step::Bad;
  const size_t end = openEnds_.back();
  const size_t begin = openEnds_.size() > 1 ? openEnds_[openEnds_.size() - 2] : 0;
  if (std::string_view(data_ + nameAt, nameSize) != std::string_view(openNames_).substr(begin, end - begin)) {
    return Step::Bad;
  }
  name_.assign(data_ + nameAt, nameSize);
  emptyElement_ = false;
  attributes_.clear();
  openEnds_.pop_back();
  openNames_.resize(begin);
  if (openEnds_.empty()) rootClosed_ = true;
  pos_ = i + 1;
  return Step::Done;
}

// "<!DOCTYPE" up to its closing '>': quoted literals, and an internal subset
// in brackets with its own literals and comments, are passed over unread.
XmlScanner::Step XmlScanner::ScanDoctype() {
  // A DOCTYPE after the root is refused; scanning starts just past "<!DOCTYPE".
  if (sawRoot_) return Step::Bad;
  size_t i = pos_ + 9;
  bool inSubset = false;
  while (i < len_) {
    const char c = data_[i];
    if (c == '"' || c == '\'') {
      const void* close = std::memchr(data_ + i + 1, c, len_ - i - 1);
      if (close == nullptr) return Step::NeedMore;
      i = static_cast<size_t>(static_cast<const char*>(close) - data_) + 1;
      continue;
    }
    if (inSubset && c == '<' && len_ - i >= 4 && std::memcmp(data_ + i, "<!--", 4) == 0) {
      const char* close = static_cast<const char*>(memmem(data_ + i + 4, len_ - i - 4, "-->", 3));
      if (close == nullptr) return Step::NeedMore;
      i = static_cast<size_t>(close - data_) + 3;
      continue;
    }
    // A '<' within four bytes of the buffer end might begin a comment, so more bytes are waited
    // for.
    if (inSubset && c == '<' && len_ - i < 4) return Step::NeedMore;
    if (!inSubset && c == '[')
      inSubset = true;
    else if (inSubset && c == ']')
      inSubset = false;
    else if (!inSubset && c == '>') {
      pos_ = i + 1;
      atStart_ = false;
      return Step::Done;
    }
    ++i;
  }
  return Step::NeedMore;
}

// Only an XML declaration is examined: "xml" in any case, followed by white space or nothing.
// Other instructions are passed over. An encoding other than the four single-byte names is read as
// UTF-8.
XmlScanner::Step XmlScanner::ScanProcessingInstruction() {
  const char* close = static_cast<const char*>(memmem(data_ + pos_ + 2, len_ - pos_ - 2, "?>", 2));
  if (close == nullptr) return Step::NeedMore;
  const std::string_view body(data_ + pos_ + 2, static_cast<size_t>(close - data_) - pos_ - 2);
  const bool declaration =
      body.size() >= 3 && EqualsNoCase(body.substr(0, 3), "xml") && (body.size() == 3 || (ClassOf(body[3]) & kWhite));
  if (declaration) {
    // The declaration stands first or not at all.
    if (!atStart_) return Step::Bad;
    const std::string_view encoding = DeclarationValue(body, "encoding");
    singleByte_ = EqualsNoCase(encoding, "ISO-8859-1") || EqualsNoCase(encoding, "latin1") ||
                  EqualsNoCase(encoding, "windows-1252") || EqualsNoCase(encoding, "cp1252");
  }
  // Any instruction clears atStart_, so a declaration after one is refused.
  atStart_ = false;
  pos_ = static_cast<size_t>(close - data_) + 2;
  return Step::Done;
}

// Passes up to and past `terminator`, appending the skipped bytes as text when `asText` is set and
// text is being collected at this depth. False when the input ends first.
bool XmlScanner::SkipPast(std::string_view terminator, bool asText) {
  for (;;) {
    const char* found =
        static_cast<const char*>(memmem(data_ + pos_, len_ - pos_, terminator.data(), terminator.size()));
    if (found != nullptr) {
      if (asText && collecting_ && openEnds_.size() == collectDepth_) AppendText(data_ + pos_, found);
      pos_ = static_cast<size_t>(found - data_) + terminator.size();
      return true;
    }
    // Keep what may be the start of the terminator; the rest is passed.
    const size_t keep = std::max(pos_, len_ - std::min(len_, terminator.size() - 1));
    if (asText && collecting_ && openEnds_.size() == collectDepth_) AppendText(data_ + pos_, data_ + keep);
    pos_ = keep;
    if (!Refill(pos_)) return false;
  }
}

XmlScanner::Event XmlScanner::Next() {
  if (failed_) return Event::Malformed;
  for (;;) {
    if (pos_ >= len_) {
      if (Refill(pos_)) continue;
      // Running out of input is fine only after the root element has closed.
      if (failed_ || !rootClosed_) return Fail();
      return Event::EndOfDocument;
    }
    // A byte-order mark is skipped only at file offset 0, before any markup.
    if (atStart_ && Position() == 0 && len_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
      pos_ = 3;  // a UTF-8 byte-order mark
      continue;
    }
    if (data_[pos_] != '<') {
      const Step step = ScanText();
      if (step == Step::Bad) return Fail();
      if (step == Step::NeedMore && !Refill(pos_)) return Fail();
      continue;
    }
    // With fewer than nine bytes left, a refill comes first; if none arrives, the remaining bytes
    // are scanned as they are.
    if (len_ - pos_ < 9 && !atEnd_) {
      // Room to tell "<!DOCTYPE" and "<![CDATA[" from other markup.
      if (!Refill(pos_) && failed_) return Fail();
      continue;
    }
    const std::string_view ahead(data_ + pos_, std::min<size_t>(len_ - pos_, 9));
    Step step;
    Event event = Event::StartTag;
    if (ahead.size() >= 2 && ahead[1] == '/') {
      step = ScanEndTag();
      event = Event::EndTag;
    } else if (ahead.size() >= 2 && ahead[1] == '?') {
      step = ScanProcessingInstruction();
      if (step == Step::Done) continue;
    } else if (StartsWith(ahead, "<!--")) {
      pos_ += 4;
      if (!SkipPast("-->", false)) return Fail();
      atStart_ = false;
      continue;
    } else if (StartsWith(ahead, "<![CDATA[")) {
      if (openEnds_.empty()) return Fail();
      pos_ += 9;
      if (!SkipPast("]]>", true)) return Fail();
      // Cleared so that a CR closing the CDATA section does not swallow an LF of the text after
      // it.
      lastWasCr_ = false;
      continue;
    } else if (StartsWith(ahead, "<!DOCTYPE")) {
      step = ScanDoctype();
      if (step == Step::Done) continue;
    } else if (ahead.size() >= 2 && ahead[1] == '!') {
      return Fail();
    } else {
      step = ScanStartTag();
    }
    if (step == Step::Done) return event;
    // NeedMore leaves pos_ at the construct's start, so after the refill the loop scans that
    // construct again whole.
    if (step == Step::Bad || !Refill(pos_)) return Fail();
  }
}

}  // namespace quorvane
