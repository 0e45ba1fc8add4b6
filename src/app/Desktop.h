#pragma once

#include <string>

namespace quorvane {

// Switches the interface to the language file for the user's language, if
// one of the right version is found (German is built in, English the
// fallback). Returns the id of the language now shown.
int ChooseLanguage(const std::string& programFolder, int languageId);

// Dialog mode: the main window, until it is closed. Returns the exit status.
int RunDesktop(int argc, char** argv);

}  // namespace quorvane
