#include "scanner/ScanNames.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace quorvane {

std::string MakeEntryName(std::string path, std::string root, int depth, bool stripPaths) {
  std::replace(path.begin(), path.end(), '\\', '/');
  std::replace(root.begin(), root.end(), '\\', '/');
  if (stripPaths) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
    path.erase(0, root.size() + 1);
  }
  if (depth > 0) {
    // The set folder's own name is the set's name, not part of the entry's.
    const size_t slash = path.find('/');
    if (slash != std::string::npos) path.erase(0, slash + 1);
  }
  return path;
}

namespace {

// Latin-1 code points (equal to the Windows-1252 bytes of these letters).
bool IsUpperLatin(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsLowerLatin(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
uint32_t ToUpper(uint32_t c) { return IsLowerLatin(c) ? c - 0x20 : c; }
uint32_t ToLower(uint32_t c) { return IsUpperLatin(c) ? c + 0x20 : c; }

bool IsWordCharacter(uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // clang-format off
  switch (c) {
    case '\'': case '.': case '`': case 0xB4:
    case 0xC0: case 0xC1: case 0xC4: case 0xC8: case 0xC9: case 0xCC: case 0xCD: case 0xD2: case 0xD3:
    case 0xD6: case 0xD9: case 0xDA: case 0xDC: case 0xDF: case 0xE0: case 0xE1: case 0xE4: case 0xE8:
    case 0xE9: case 0xEC: case 0xED: case 0xF2: case 0xF3: case 0xF6: case 0xF9: case 0xFA: case 0xFC:
      return true;
    default:
      return false;
  }
  // clang-format on
}

// The code point of the well-formed UTF-8 sequence of `length` bytes that
// starts at `i`.
uint32_t CodePointAt(std::string_view text, size_t i, size_t length) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t c = static_cast<unsigned char>(text[i]) & kLeadBits[length];
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

uint32_t MapCharacter(uint32_t c, uint32_t mode, bool& atWordStart) {
  if (mode == kCaseUpper) return ToUpper(c);
  if (mode == kCaseLower) return ToLower(c);
  c = atWordStart ? ToUpper(ToLower(c)) : ToLower(c);
  atWordStart = !IsWordCharacter(c);
  return c;
}

}  // namespace

std::string ConvertCase(std::string_view text, uint32_t mode) {
  std::string out(text);
  if (mode != kCaseUpper && mode != kCaseLower && mode != kCaseWords) return out;
  bool atWordStart = true;
  if (IsValidUtf8(text)) {
    // The letters that change all lie in U+00C0..U+00FE, whose UTF-8 form
    // is C3 80..C3 BE: case changes only touch the second byte, so every
    // character keeps its length.
    for (size_t i = 0; i < out.size();) {
      const size_t length = Utf8SequenceLength(out, i);
      const uint32_t c = CodePointAt(out, i, length);
      const uint32_t mapped = MapCharacter(c, mode, atWordStart);
      if (mapped != c) {
        if (length == 1)
          out[i] = static_cast<char>(mapped);
        else
          out[i + 1] = static_cast<char>(0x80 | (mapped & 0x3F));
      }
      i += length;
    }
  } else {
    for (char& byte : out) byte = static_cast<char>(MapCharacter(static_cast<unsigned char>(byte), mode, atWordStart));
  }
  return out;
}

}  // namespace quorvane
