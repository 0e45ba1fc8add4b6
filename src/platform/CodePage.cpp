#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace quorvane {

size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;  // allowed range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

namespace {

// Releases the descriptor however the conversion ends.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (ok()) iconv_close(handle_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Utf8ToCp850(std::string_view text) {
  const bool utf8 = IsValidUtf8(text);
  IconvHandle converter("CP850", utf8 ? "UTF-8" : "WINDOWS-1252");
  std::string out;
  if (!converter.ok()) {
    // No converter installed: keep ASCII, mark everything else unknown.
    for (char c : text) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
  }
  // Every character becomes at most one byte.
  out.resize(text.size());
  char* input = const_cast<char*>(text.data());
  size_t inputLeft = text.size();
  char* output = out.data();
  size_t outputLeft = out.size();
  while (inputLeft > 0) {
    if (iconv(converter.get(), &input, &inputLeft, &output, &outputLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // A character without a place in code page 850: one "?" for the whole
    // character, so the name keeps its length.
    const size_t offset = static_cast<size_t>(input - text.data());
    size_t skip = utf8 ? Utf8SequenceLength(text, offset) : 1;
    if (skip == 0 || skip > inputLeft) skip = inputLeft;
    if (outputLeft == 0) break;
    *output++ = '?';
    --outputLeft;
    input += skip;
    inputLeft -= skip;
  }
  out.resize(out.size() - outputLeft);
  return out;
}

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// One conversion descriptor per thread, opened on first use: a scan decodes
// thousands of names and opening a descriptor costs far more than a name.
class Cp437Decoder {
 public:
  // Every byte has a character in code page 437 and none takes more than
  // three bytes in UTF-8, so one pass into a buffer three times the size
  // always completes.
  bool Decode(std::string_view text, std::string& out) {
    if (!handle_.ok()) return false;
    iconv(handle_.get(), nullptr, nullptr, nullptr, nullptr);  // fresh state
    out.resize(text.size() * 3);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outNext = out.data();
    size_t outLeft = out.size();
    if (iconv(handle_.get(), &in, &inLeft, &outNext, &outLeft) == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - outLeft);
    return true;
  }

 private:
  IconvHandle handle_{"UTF-8", "CP437"};
};

}  // namespace

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

uint32_t Cp1252Character(unsigned char byte) {
  // The characters of the bytes 0x80-0x9F; the other bytes are ISO-8859-1.
  static constexpr uint16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                         0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (const char c : text) AppendUtf8(Cp1252Character(static_cast<unsigned char>(c)), out);
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  thread_local Cp437Decoder decoder;
  std::string out;
  if (decoder.Decode(text, out)) return out;
  // Without the conversion module the bytes are kept as they are; names then
  // read as Windows-1252 further on.
  return std::string(text);
}

}  // namespace quorvane
