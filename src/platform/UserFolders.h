#pragma once

#include <string>

namespace quorvane {

// The user's home folder: $HOME, else the one of the user's account entry;
// empty when neither is known.
std::string HomeFolder();

// An XDG base folder: the environment variable `variable` when it names an
// absolute path, else `homeDefault` below the home folder ("~/.cache");
// empty when there is no home folder either.
std::string XdgBaseFolder(const char* variable, const char* homeDefault);

}  // namespace quorvane
