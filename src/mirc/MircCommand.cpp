#include "mirc/MircCommand.h"

namespace quorvane {

namespace {

// The control bytes that format IRC text and so may stay in a line.
bool IsFormattingByte(unsigned char byte) {
  return byte == 0x02 || byte == 0x03 || byte == 0x0F || byte == 0x16 || byte == 0x1D || byte == 0x1F;
}

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of `text` cut to `limit` bytes without splitting a UTF-8
// character: a cut that would fall on a continuation byte moves back to the
// character's first byte. Text that is not UTF-8 (an old list in
// Windows-1252) loses at most three bytes more than the limit asks.
size_t CutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t cut = limit;
  for (int steps = 0; steps < 3 && cut > 0 && IsContinuationByte(static_cast<unsigned char>(text[cut])); ++steps) {
    --cut;
  }
  return IsContinuationByte(static_cast<unsigned char>(text[cut])) ? limit : cut;
}

}  // namespace

std::string ConvertMircTags(std::string_view text) {
  std::string converted;
  converted.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size()) {
      const char tag = text[i + 1];
      char control = 0;
      if (tag == 'b' || tag == 'B') control = 0x02;
      if (tag == 'k' || tag == 'K') control = 0x03;
      if (tag == 'u' || tag == 'U') control = 0x1F;
      if (control != 0) {
        converted += control;
        ++i;
        continue;
      }
    }
    converted += text[i];
  }
  return converted;
}

std::string PrepareMircCommand(std::string_view command) {
  std::string prepared = ConvertMircTags(command);
  prepared.resize(CutLength(prepared, kMaxCommandBytes));
  for (char& c : prepared) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 || byte == 0x7F) && !IsFormattingByte(byte)) c = ' ';
  }
  return prepared;
}

bool SendToMirc(IrcTransport& transport, std::string_view command) {
  return transport.DeliverLine(PrepareMircCommand(command));
}

}  // namespace quorvane
