/*
 * Builds the registry key path of one remembered server entry.
 */
#include "settings/ServerEntrySettings.h"

#include <cstdio>

namespace quorvane::settings {

std::string ServerEntryKey(int index) {
  char name[16];
  // The width is a minimum, so 123 gives "URL123".
  std::snprintf(name, sizeof name, "URL%02d", index);
  return std::string(kRegUrls) + "\\" + name;
}

}  // namespace quorvane::settings
