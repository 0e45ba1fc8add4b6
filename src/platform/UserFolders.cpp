/*
 * Finds the user's home folder and XDG base folders from the environment, falling back to the
 * account database for the home folder.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvane {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return std::string();
}

std::string XdgBaseFolder(const char* variable, const char* homeDefault) {
  // A relative value is ignored and the home default used instead.
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + homeDefault;
}

}  // namespace quorvane
