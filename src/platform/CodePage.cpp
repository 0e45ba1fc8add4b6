#include "platform/CodePage.h"

#include <iconv.h>

namespace quorvane {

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
  Cp437Decoder() : descriptor_(iconv_open("UTF-8", "CP437")) {}
  ~Cp437Decoder() {
    if (Usable()) iconv_close(descriptor_);
  }
  Cp437Decoder(const Cp437Decoder&) = delete;
  Cp437Decoder& operator=(const Cp437Decoder&) = delete;

  bool Usable() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // Every byte has a character in code page 437 and none takes more than
  // three bytes in UTF-8, so one pass into a buffer three times the size
  // always completes.
  bool Decode(std::string_view text, std::string& out) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // fresh state
    out.resize(text.size() * 3);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outNext = out.data();
    size_t outLeft = out.size();
    if (iconv(descriptor_, &in, &inLeft, &outNext, &outLeft) == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - outLeft);
    return true;
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  thread_local Cp437Decoder decoder;
  std::string out;
  if (decoder.Usable() && decoder.Decode(text, out)) return out;
  // Without the conversion module the bytes are kept as they are; names then
  // read as Windows-1252 further on.
  return std::string(text);
}

}  // namespace quorvane
