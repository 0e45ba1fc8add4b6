/*
 * Implements marker search on a line paired with its upper-cased copy. Positions found in the copy
 * are used to cut from the original, so fields keep their case. Field and ExtractField build on
 * Extract.
 */
#include "import/MarkedLine.h"

#include "util/TextUtil.h"

namespace quorvane {

MarkedLine::MarkedLine(std::string_view line) : line_(line), upper_(ToUpperAscii(line)) {}

size_t MarkedLine::EndWithoutBracket() const {
  return !line_.empty() && line_.back() == ']' ? line_.size() - 1 : line_.size();
}

bool MarkedLine::Extract(std::string_view marker, std::string_view endMarker, size_t& start, size_t& length) const {
  // An empty marker means the field starts at position 0, and it is never reported absent.
  const size_t position = marker.empty() ? 0 : upper_.find(marker);
  if (position == std::string::npos) return false;
  start = position + marker.size();
  size_t end;
  if (endMarker == kCutBeforeParent) {
    end = upper_.find(" - PARENT: ", start);
    if (end == std::string::npos) end = upper_.find(" - SAMPLES: ", start);
    if (end == std::string::npos) end = EndWithoutBracket();
  } else if (endMarker == kCutToBracket) {
    end = EndWithoutBracket();
  } else if (endMarker.empty()) {
    end = line_.size();
  } else {
    end = upper_.find(endMarker, start);
    // A missing end marker is not an error: the field runs to the end of the line.
    if (end == std::string::npos) end = line_.size();
  }
  // A marker that ends on the line's final "]" leaves nothing behind it.
  length = end > start ? end - start : 0;
  return true;
}

bool MarkedLine::Field(std::string_view marker, std::string_view endMarker, std::string_view& text) const {
  size_t start = 0;
  size_t length = 0;
  if (!Extract(marker, endMarker, start, length)) return false;
  text = StripQuotes(line_.substr(start, length));
  return true;
}

bool ExtractField(std::string_view line, std::string_view marker, std::string_view endMarker, size_t& start,
                  size_t& length) {
  return MarkedLine(line).Extract(marker, endMarker, start, length);
}

bool ReadFieldCount(std::string_view text, uint32_t& count) {
  // Whitespace-only text counts as empty and leaves count untouched. Other text is parsed as base
  // 10.
  text = Trim(text);
  if (text.empty()) return false;
  count = ParseUnsigned(text, 10);
  return true;
}

}  // namespace quorvane
