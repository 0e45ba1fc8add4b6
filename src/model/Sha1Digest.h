#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane {

namespace sha1_detail {

// The value of each hexadecimal digit; kNoDigit for any other byte.
inline constexpr uint8_t kNoDigit = 0x10;
struct HexDigits {
  uint8_t value[256] = {};
  constexpr HexDigits() {
    for (uint8_t& v : value) v = kNoDigit;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<uint8_t>(c - 'A' + 10);
  }
};
inline constexpr HexDigits kHexDigits{};

}  // namespace sha1_detail

// A ROM's SHA-1: its 20 bytes kept inline, so a list of hundreds of
// thousands of ROMs needs no heap block for them. All zeros means that no
// SHA-1 is known (the text of 40 zeros reads as none too).
class Sha1Digest {
 public:
  static constexpr size_t kBytes = 20;
  static constexpr size_t kDigits = 2 * kBytes;

  bool Known() const {
    for (const uint8_t byte : bytes_) {
      if (byte != 0) return true;
    }
    return false;
  }

  // Takes `text` when it is exactly 40 hexadecimal digits (either case);
  // otherwise the digest stays as it was and false is returned.
  bool Parse(std::string_view text) {
    if (text.size() != kDigits) return false;
    // Every ROM of a modern list has one: a table lookup per digit, and one
    // test for a bad digit at the end.
    uint8_t parsed[kBytes];
    uint8_t bad = 0;
    for (size_t i = 0; i < kBytes; ++i) {
      const uint8_t high = sha1_detail::kHexDigits.value[static_cast<unsigned char>(text[2 * i])];
      const uint8_t low = sha1_detail::kHexDigits.value[static_cast<unsigned char>(text[2 * i + 1])];
      bad |= high | low;
      parsed[i] = static_cast<uint8_t>(high << 4 | low);
    }
    if (bad & sha1_detail::kNoDigit) return false;
    std::memcpy(bytes_, parsed, kBytes);
    return true;
  }

  // The 40 lower-case hexadecimal digits.
  void AppendHex(std::string& out) const {
    static const char kHex[] = "0123456789abcdef";
    char text[kDigits];
    for (size_t i = 0; i < kBytes; ++i) {
      text[2 * i] = kHex[bytes_[i] >> 4];
      text[2 * i + 1] = kHex[bytes_[i] & 0xF];
    }
    out.append(text, kDigits);
  }
  std::string Hex() const {
    std::string text;
    AppendHex(text);
    return text;
  }

  friend bool operator==(const Sha1Digest& a, const Sha1Digest& b) {
    return std::memcmp(a.bytes_, b.bytes_, kBytes) == 0;
  }
  friend std::ostream& operator<<(std::ostream& out, const Sha1Digest& sha1) { return out << sha1.Hex(); }

 private:
  uint8_t bytes_[kBytes] = {};
};

}  // namespace quorvane
