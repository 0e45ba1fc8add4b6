#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane {

// The MD5 text of a ROM whose MD5 is not known.
inline constexpr std::string_view kNoMd5 = "00000000000000000000000000000000";

// A ROM's MD5 as text. The usual 32 hexadecimal digits are kept inline, so
// the hundreds of thousands of ROMs of a large list need no heap block each;
// a text of another length (a scan log may give one) is kept as it is on the
// heap. The whole is 32 bytes without alignment, so it packs tightly into a
// ROM record. Reads as a string_view; a new one holds the 32 zeros of "no
// MD5".
class Md5Text {
 public:
  Md5Text() { std::memcpy(bytes_, kNoMd5.data(), kDigits); }
  ~Md5Text() { delete Other(); }
  Md5Text(const Md5Text& other) : Md5Text() { *this = std::string_view(other); }
  Md5Text(Md5Text&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, kDigits);
    std::memcpy(other.bytes_, kNoMd5.data(), kDigits);
  }
  Md5Text& operator=(const Md5Text& other) {
    if (this != &other) *this = std::string_view(other);
    return *this;
  }
  Md5Text& operator=(Md5Text&& other) noexcept {
    if (this != &other) {
      delete Other();
      std::memcpy(bytes_, other.bytes_, kDigits);
      std::memcpy(other.bytes_, kNoMd5.data(), kDigits);
    }
    return *this;
  }

  Md5Text& operator=(std::string_view text) {
    if (text.size() == kDigits && text[0] != kOtherMark) {
      char digits[kDigits];
      std::memcpy(digits, text.data(), kDigits);  // `text` may lie in the text replaced
      delete Other();
      std::memcpy(bytes_, digits, kDigits);
    } else {
      std::string* kept = new std::string(text);
      delete Other();
      bytes_[0] = kOtherMark;
      std::memcpy(bytes_ + kPointerAt, &kept, sizeof kept);
    }
    return *this;
  }

  operator std::string_view() const {
    const std::string* other = Other();
    return other != nullptr ? std::string_view(*other) : std::string_view(bytes_, kDigits);
  }
  size_t size() const { return std::string_view(*this).size(); }
  std::string str() const { return std::string(std::string_view(*this)); }

  friend bool operator==(const Md5Text& a, const Md5Text& b) { return std::string_view(a) == std::string_view(b); }
  friend bool operator==(const Md5Text& a, std::string_view b) { return std::string_view(a) == b; }
  friend std::ostream& operator<<(std::ostream& out, const Md5Text& md5) { return out << std::string_view(md5); }

 private:
  static constexpr size_t kDigits = 32;
  // A first byte of NUL marks a text kept on the heap (a 32-byte text that
  // starts with NUL is kept there too); its address follows at kPointerAt.
  static constexpr char kOtherMark = '\0';
  static constexpr size_t kPointerAt = 8;

  std::string* Other() const {
    if (bytes_[0] != kOtherMark) return nullptr;
    std::string* other;
    std::memcpy(&other, bytes_ + kPointerAt, sizeof other);
    return other;
  }

  char bytes_[kDigits];
};

}  // namespace quorvane
