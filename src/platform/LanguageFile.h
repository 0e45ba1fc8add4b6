#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A language file replaces the built-in German interface texts. It is UTF-8
// text named after the language's primary id ("09.lng" English, "0c.lng"
// French):
//
//   ProductVersion=1.0.0          first line; must equal the program's version
//   ; comment                     (also "#"); blank lines are ignored
//   [Strings]
//   126=Operation cancelled.      string-table text by id
//   [Dialog 102]
//   Caption=Quorvane              the dialog's window title
//   1021=Load                     a control's text, by the control's name
//
// In texts "\n" is a line break, "\t" a tab and "\\" a backslash.

struct LanguageTexts {
  std::map<int, std::string> strings;
  // Dialog id -> control name ("Caption" for the title) -> text.
  std::map<int, std::map<std::string, std::string>> dialogs;
};

inline constexpr int kLanguageGerman = 0x07;
inline constexpr int kLanguageEnglish = 0x09;

// The user's locale name: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
std::string UserLocaleName();

// The primary language id of a locale name ("de_DE.UTF-8" -> 0x07,
// "fr" -> 0x0c); 0 when the language is unknown, also for "C" and "POSIX".
int PrimaryLanguageId(std::string_view localeName);

// The two-letter language code of a primary id ("de" for 0x07); "" when
// unknown.
std::string LanguageCode(int languageId);

// "%02x.lng" of the id.
std::string LanguageFileName(int languageId);

// The files to try, best first: the user's language, then English, each in
// the program's folder and then in "../share/quorvane/" beside it (a
// system-wide install). Empty for German, which is built in.
// `programFolder` ends in "/".
std::vector<std::string> LanguageFileCandidates(const std::string& programFolder, int languageId);

// Reads a language file. False when it is missing, unreadable, damaged or
// made for another product version (exact comparison); `texts` is then
// unchanged.
bool ReadLanguageFile(const std::string& path, std::string_view productVersion, LanguageTexts& texts);

// Reads the first candidate that loads; its path, or "" when none does.
std::string LoadLanguageFile(const std::vector<std::string>& candidates, std::string_view productVersion,
                             LanguageTexts& texts);

}  // namespace quorvane
