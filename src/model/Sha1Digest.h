#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane {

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
    uint8_t parsed[kBytes];
    for (size_t i = 0; i < kBytes; ++i) {
      const int high = HexValue(text[2 * i]);
      const int low = HexValue(text[2 * i + 1]);
      if (high < 0 || low < 0) return false;
      parsed[i] = static_cast<uint8_t>(high << 4 | low);
    }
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
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  uint8_t bytes_[kBytes] = {};
};

}  // namespace quorvane
