/*
 * Byte-string helpers: ASCII case folding and comparison, trimming, prefix and suffix tests,
 * lenient number parsing that clamps rather than fails, and decimal and hex appending. Parsing
 * skips leading blanks and a sign, plus a "0x" in base 16, and stops at the first byte that is no
 * digit of the radix.
 */
#include "util/TextUtil.h"

#include <charconv>
#include <cstring>

namespace quorvane {

int CompareNoCaseSlow(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  // Equal bytes fold equal: skip identical 8-byte words before folding.
  while (i + 8 <= common) {
    uint64_t wordA;
    uint64_t wordB;
    std::memcpy(&wordA, a.data() + i, 8);
    std::memcpy(&wordB, b.data() + i, 8);
    // On the first differing word, the byte loop restarts at that word's start and finds the exact
    // position.
    if (wordA != wordB) break;
    i += 8;
  }
  for (; i < common; ++i) {
    // Only differing bytes are folded; the first pair that still differs after folding decides the
    // order by unsigned value.
    if (a[i] == b[i]) continue;
    const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // A text that equals the other's start, ignoring case, sorts first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    // u - 'a' wraps below 'a' to a large byte, so the test holds only for 'a' to 'z', which lose
    // 32; 'q' (113) becomes 'Q' (81).
    c = static_cast<char>(u - ((static_cast<unsigned char>(u - 'a') < 26) << 5));
  }
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    // By the same wrap, only 'A' to 'Z' gain 32.
    c = static_cast<char>(u + ((static_cast<unsigned char>(u - 'A') < 26) << 5));
  }
  return out;
}

std::string_view TrimLeft(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) ++begin;
  return text.substr(begin);
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

namespace {

// Digit values 0-35 of 0-9, a-z, A-Z; 0xFF for every other byte.
struct DigitTable {
  uint8_t of[256];
  constexpr DigitTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = 0xFF;
    for (int c = '0'; c <= '9'; ++c) of[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'z'; ++c) of[c] = static_cast<uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = static_cast<uint8_t>(c - 'A' + 10);
  }
};
constexpr DigitTable kDigits;

inline unsigned DigitValue(char c) { return kDigits.of[static_cast<unsigned char>(c)]; }

}  // namespace

uint32_t ParseUnsigned(std::string_view text, int base) {
  const unsigned radix = static_cast<unsigned>(base);
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The prefix is skipped only when a hex digit follows, so "0x" alone parses as 0 and stops at
  // "x".
  if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      DigitValue(text[i + 2]) < 16) {
    i += 2;
  }
  // Once the value passes 2^32 it stays clamped; the remaining digits are
  // still consumed.
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = DigitValue(text[i]);
    if (digit >= radix) break;
    value = value * radix + digit;
    // Clamping to 2^32 keeps value * radix within 64 bits for any radix up to 36; "99999999999" in
    // base 10 ends as 0xFFFFFFFF.
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;
  }
  if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  const uint32_t result = static_cast<uint32_t>(value);
  // The minus sign negates modulo 2^32 after the clamp check, so "-1" gives 0xFFFFFFFF and "-5"
  // gives 0xFFFFFFFB.
  return negative ? static_cast<uint32_t>(0u - result) : result;
}

uint64_t ParseSize(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  // A negative size goes through the 32-bit parser, so "-1" gives 0xFFFFFFFF rather than a 64-bit
  // value.
  if (i < text.size() && text[i] == '-') return ParseUnsigned(text, 10);
  if (i < text.size() && text[i] == '+') ++i;
  uint64_t value = 0;
  // For whole numbers, the later test value > (UINT64_MAX - digit) / 10 holds exactly when value *
  // 10 + digit would pass UINT64_MAX, so the check itself never overflows.
  for (; i < text.size(); ++i) {
    const unsigned digit = DigitValue(text[i]);
    if (digit >= 10) break;
    // Saturates; the remaining digits are still consumed.
    if (value > (UINT64_MAX - digit) / 10) {
      value = UINT64_MAX;
    } else {
      value = value * 10 + digit;
    }
  }
  return value;
}

void AppendUnsigned(std::string& out, uint64_t value) {
  char buffer[24];
  // 24 bytes hold the 20 digits of UINT64_MAX, or 19 digits plus a minus sign for int64; to_chars
  // always has room, and result.ptr ends the digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendDecimal(std::string& out, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendHex8(std::string& out, uint32_t value) {
  static const char kDigits[] = "0123456789abcdef";
  char buffer[8];
  // The loop fills from the right with the lowest nibble last, always giving eight lower-case
  // digits; 0xAB gives "000000ab".
  for (int i = 7; i >= 0; --i) {
    buffer[i] = kDigits[value & 0xF];
    value >>= 4;
  }
  out.append(buffer, 8);
}

}  // namespace quorvane
