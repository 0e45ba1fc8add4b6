#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mirc/IrcTransport.h"

namespace quorvane {

// The command prefixes of the two kinds of line the program sends.
inline constexpr std::string_view kMessagePrefix = "//msg $active ";
inline constexpr std::string_view kActionPrefix = "//describe $active ";

// The longest command handed to the client, in bytes.
inline constexpr size_t kMaxCommandBytes = 1023;

// The formatting tags as control bytes: "^b"/"^B" bold (0x02), "^k"/"^K"
// colour (0x03; the colour digits that follow stay), "^u"/"^U" underline
// (0x1F).
std::string ConvertMircTags(std::string_view text);

// A command as the client gets it: tags converted, cut to kMaxCommandBytes
// (never inside a UTF-8 character), and every CR, LF and other control byte
// but the formatting bytes (bold, colour, reset, reverse, italic,
// underline) replaced by a blank. Text from a list file may hold line
// breaks; the client reads one command per line, so a name such as
// "x\n/quit" must not become a second command.
std::string PrepareMircCommand(std::string_view command);

// Prepares `command` and hands it to the client; true when it was accepted.
bool SendToMirc(IrcTransport& transport, std::string_view command);

}  // namespace quorvane
