/*
 * Reads and writes the program options: the user's name, the flood pause settings, and the
 * GoodTools and IRC pipe texts. Reading goes through one snapshot and writing through one commit.
 */
#include "settings/OptionSettings.h"

namespace quorvane {

OptionSettings LoadOptionSettings() {
  const SettingsReader stored;
  // Get returns the declared default for a lacking value, so every field is set from the snapshot
  // or its default either way.
  OptionSettings options;
  options.userName = stored.Get(settings::kUserName);
  options.extraBar = stored.Get(settings::kExtraBar);
  options.floodProtection = stored.Get(settings::kFloodProtection);
  options.lines = stored.Get(settings::kFloodLines);
  options.delay = stored.Get(settings::kFloodDelay);
  options.goodToolsOption = stored.Get(settings::kGoodToolsOption);
  options.ircFifo = stored.Get(settings::kIrcFifo);
  return options;
}

void StoreOptionSettings(const OptionSettings& options) {
  SettingsWriter writer;
  writer.Set(settings::kUserName, options.userName);
  writer.Set(settings::kExtraBar, options.extraBar);
  writer.Set(settings::kFloodProtection, options.floodProtection);
  writer.Set(settings::kFloodLines, options.lines);
  writer.Set(settings::kFloodDelay, options.delay);
  writer.Set(settings::kGoodToolsOption, options.goodToolsOption);
  writer.Set(settings::kIrcFifo, options.ircFifo);
  writer.Commit();
}

}  // namespace quorvane
