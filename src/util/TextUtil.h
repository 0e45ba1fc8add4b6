#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// Case folding touches the ASCII letters only: every other byte, including
// each byte of a UTF-8 character, keeps its value.
inline constexpr unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// <0, 0, >0 like the C runtime's case-insensitive compare: A-Z fold to a-z,
// so "_" sorts before the letters; a prefix sorts first.
int CompareNoCaseSlow(std::string_view a, std::string_view b);
inline int CompareNoCase(std::string_view a, std::string_view b) {
  // Most names already differ in their first byte.
  if (!a.empty() && !b.empty()) {
    const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[0]));
    const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[0]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return CompareNoCaseSlow(a, b);
}
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The order of set, ROM and sample names: case-insensitive first, then the
// exact bytes, so equal names in different case have a fixed order and exact
// duplicates stand next to each other.
inline bool NameLess(std::string_view a, std::string_view b) {
  const int folded = CompareNoCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Blank, tab, CR, LF, vertical tab and form feed.
inline constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);

// Removes one leading double quote, then one trailing double quote. Inline:
// the DAT reader calls it for every token.
inline std::string_view StripQuotes(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);

// Reads an unsigned number the way list files write them: leading white
// space and one sign are skipped, digits are taken up to the first other
// byte; a value above 4294967295 gives 4294967295, a minus sign negates the
// result modulo 2^32, and text without digits gives 0. With base 16 a
// leading "0x" is skipped.
uint32_t ParseUnsigned(std::string_view text, int base);

// Reads a size in bytes: like ParseUnsigned with base 10, but without a
// minus sign the value may reach 2^64 - 1 (larger values give 2^64 - 1). With
// a minus sign it reads as ParseUnsigned does, so the negative sizes older
// writers printed for 2 to 4 GiB still read back as what they meant.
uint64_t ParseSize(std::string_view text);

// Appends the decimal / fixed-width hexadecimal form of a number.
void AppendDecimal(std::string& out, int64_t value);
void AppendUnsigned(std::string& out, uint64_t value);
void AppendHex8(std::string& out, uint32_t value);

}  // namespace quorvane
