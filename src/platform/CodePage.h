#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Converts text to the OEM code page 850 of the Windows command interpreter
// (for batch files). Valid UTF-8 is converted as UTF-8; text that is not
// valid UTF-8 comes from a legacy single-byte list file and is taken as
// Windows-1252. A character code page 850 cannot hold becomes "?".
std::string Utf8ToCp850(std::string_view text);

// Length of the well-formed UTF-8 sequence that starts at byte `i` of
// `text` (1 for an ASCII byte), or 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of the character `code` (at most U+10FFFF).
void AppendUtf8(uint32_t code, std::string& out);
// The character the Windows-1252 byte `byte` stands for; the five bytes the
// code page leaves undefined stand for the control characters of the same
// number, as in ISO-8859-1.
uint32_t Cp1252Character(unsigned char byte);
// Decodes Windows-1252 into UTF-8; the five bytes the code page leaves
// undefined become the control characters of the same number, as in
// ISO-8859-1.
std::string Cp1252ToUtf8(std::string_view text);

// Decodes IBM code page 437 (the name encoding of ZIP archives that do not
// mark their names as UTF-8) into UTF-8. Plain ASCII comes back unchanged.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace quorvane
