/*
 * Reads the five remembered file chooser folders from one snapshot; a lacking value comes back as
 * the declared empty default.
 */
#include "settings/PathSettings.h"

namespace quorvane {

PathSettings LoadPathSettings() {
  const SettingsReader stored;
  PathSettings paths;
  paths.loadPath = stored.Get(settings::kLoadPath);
  paths.savePath = stored.Get(settings::kSavePath);
  paths.scanPath = stored.Get(settings::kScanPath);
  paths.mergePath = stored.Get(settings::kMergePath);
  paths.removePath = stored.Get(settings::kRemovePath);
  return paths;
}

}  // namespace quorvane
