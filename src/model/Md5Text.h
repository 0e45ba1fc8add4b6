#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane {

// The MD5 text of a ROM whose MD5 is not known.
inline constexpr std::string_view kNoMd5 = "00000000000000000000000000000000";

// A ROM's MD5 as text. The usual 32 hexadecimal digits are kept inline, so
// the hundreds of thousands of ROMs of a large list need no heap block each;
// a text of another length (a scan log may give one) is kept as it is.
// Reads as a string_view; a new one holds the 32 zeros of "no MD5".
class Md5Text {
 public:
  Md5Text() { std::memcpy(digits_, kNoMd5.data(), kDigits); }
  Md5Text(const Md5Text& other) { *this = std::string_view(other); }
  Md5Text(Md5Text&& other) noexcept = default;
  Md5Text& operator=(const Md5Text& other) { return *this = std::string_view(other); }
  Md5Text& operator=(Md5Text&& other) noexcept = default;

  Md5Text& operator=(std::string_view text) {
    if (text.size() == kDigits) {
      std::memmove(digits_, text.data(), kDigits);
      other_.reset();
    } else {
      other_ = std::make_unique<std::string>(text);
    }
    return *this;
  }

  operator std::string_view() const { return other_ ? std::string_view(*other_) : std::string_view(digits_, kDigits); }
  size_t size() const { return std::string_view(*this).size(); }
  std::string str() const { return std::string(std::string_view(*this)); }

  friend bool operator==(const Md5Text& a, const Md5Text& b) { return std::string_view(a) == std::string_view(b); }
  friend bool operator==(const Md5Text& a, std::string_view b) { return std::string_view(a) == b; }
  friend std::ostream& operator<<(std::ostream& out, const Md5Text& md5) { return out << std::string_view(md5); }

 private:
  static constexpr size_t kDigits = 32;
  char digits_[kDigits];
  std::unique_ptr<std::string> other_;  // set only for a text that is not 32 bytes long
};

}  // namespace quorvane
