#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// How the folder scan names its sets, ROMs and samples.

// The letter-case modes of the scan options "GameCase" and "RomCase".
enum LetterCase : uint32_t {
  kCaseUnchanged = 0,
  kCaseUpper = 1,
  kCaseLower = 2,
  kCaseWords = 3,  // every word starts with a capital letter
};

// The ROM or sample name of a file below `root` or of an archive member:
// with `stripPaths` only the last component; otherwise the path below the
// root, and below a set folder (depth > 0) without that folder's own name.
// "\" counts as "/" in both. The root is removed only where a "/" follows
// it, so a member "gx.bin" keeps its name when the root is "g".
std::string MakeEntryName(std::string path, std::string root, int depth, bool stripPaths);

// Applies a letter-case mode. Letters are the ASCII ones and the Latin-1
// letters U+00C0 to U+00FE (ß has no capital and stays); a text that is not
// valid UTF-8 is taken as Windows-1252 bytes and mapped the same way. Mode
// kCaseWords lowers the text, then raises its first character and every
// character after a separator: anything but ASCII letters and digits, the
// apostrophe, the full stop, the grave and acute accents and the German,
// French and Italian vowels with accents (so "ñ" does separate). Any other
// mode leaves the text unchanged.
std::string ConvertCase(std::string_view text, uint32_t mode);

}  // namespace quorvane
