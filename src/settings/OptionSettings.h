#pragma once

#include <cstdint>
#include <string>

#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// SOFTWARE\Quorvane\Options: the user's name, how lists are sent to the IRC
// client, and the option that makes a GoodTools program print its CRC
// database.
inline constexpr Setting<std::string> kUserName{kRegOptions, "Prefix", ""};
inline constexpr Setting<bool> kExtraBar{kRegOptions, "ExtraBar", true};
inline constexpr Setting<bool> kFloodProtection{kRegOptions, "FloodProtection", false};
inline constexpr Setting<int32_t> kFloodLines{kRegOptions, "Lines", 10};
inline constexpr Setting<int32_t> kFloodDelay{kRegOptions, "Delay", 10000};
inline constexpr Setting<std::string> kGoodToolsOption{kRegOptions, "GoodToolsOption", ""};
// The IRC client's remote-control pipe; empty: the running client's pipe is
// looked for.
inline constexpr Setting<std::string> kIrcFifo{kRegOptions, "IrcFifo", ""};

}  // namespace settings

struct OptionSettings {
  std::string userName = settings::kUserName.defaultValue;
  bool extraBar = settings::kExtraBar.defaultValue;
  bool floodProtection = settings::kFloodProtection.defaultValue;
  int32_t lines = settings::kFloodLines.defaultValue;  // sent without a pause
  int32_t delay = settings::kFloodDelay.defaultValue;  // the pause, in milliseconds
  std::string goodToolsOption = settings::kGoodToolsOption.defaultValue;
  std::string ircFifo = settings::kIrcFifo.defaultValue;

  bool operator==(const OptionSettings&) const = default;
};

OptionSettings LoadOptionSettings();
void StoreOptionSettings(const OptionSettings& options);

}  // namespace quorvane
