#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// What the scan-log and GoodTools have/miss readers share: lines searched for
// upper-case markers, with the fields between them cut out in their own case.

// Pseudo end markers of ExtractField: the field ends before " - PARENT: " or
// else " - SAMPLES: " when one follows, else at the end of the line without
// a final "]" (kCutBeforeParent); the field ends at the end of the line
// without a final "]" (kCutToBracket).
inline constexpr std::string_view kCutBeforeParent = "cmlog-01";
inline constexpr std::string_view kCutToBracket = "cmlog-02";

// A line together with its upper-cased copy: markers are searched in the
// copy and fields are cut from the line at the same positions, so markers
// match in any letter case while names keep theirs.
class MarkedLine {
 public:
  explicit MarkedLine(std::string_view line);

  // Finds `marker` (upper case; empty = position 0) and the field behind it:
  // up to `endMarker` searched from the field's start (to the end of the
  // line when absent), to the end of the line for an empty end marker, or by
  // the rule of a pseudo end marker. False when the marker is absent.
  bool Extract(std::string_view marker, std::string_view endMarker, size_t& start, size_t& length) const;
  // The field of Extract with one leading and one trailing double quote
  // removed; false (and `text` unchanged) when the marker is absent.
  bool Field(std::string_view marker, std::string_view endMarker, std::string_view& text) const;
  // Position of an upper-case marker, or npos.
  size_t Find(std::string_view marker) const { return upper_.find(marker); }
  bool Contains(std::string_view marker) const { return Find(marker) != std::string::npos; }

  std::string_view Text() const { return line_; }
  const std::string& Upper() const { return upper_; }

 private:
  size_t EndWithoutBracket() const;

  std::string_view line_;
  std::string upper_;
};

// Extract on a single line: start and length of the field behind `marker`.
bool ExtractField(std::string_view line, std::string_view marker, std::string_view endMarker, size_t& start,
                  size_t& length);

// The number of a field: trimmed, decimal; false when nothing is left.
bool ReadFieldCount(std::string_view text, uint32_t& count);

}  // namespace quorvane
