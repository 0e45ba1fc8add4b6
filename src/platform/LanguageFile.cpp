/*
 * Turns the user's locale into a language file and loads its texts. UserLocaleName gives a locale
 * name, PrimaryLanguageId maps its language code to an id through kLanguages, and
 * LanguageFileCandidates builds the paths to try. LoadLanguageFile tries those paths in order
 * through ReadLanguageFile, which reads the whole file and hands it to ParseLanguageText. Parsing
 * fills a fresh LanguageTexts, which replaces the caller's only when the whole file parsed.
 */
#include "platform/LanguageFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "util/TextUtil.h"

namespace quorvane {

namespace {

struct LanguageCodeId {
  const char* code;
  int id;
};

// Two- and three-letter language codes and their primary language ids as
// the public table of language identifiers numbers them.
constexpr LanguageCodeId kLanguages[] = {
    {"ar", 0x01},  {"bg", 0x02},  {"ca", 0x03},  {"zh", 0x04},  {"cs", 0x05}, {"da", 0x06},  {"de", 0x07},
    {"el", 0x08},  {"en", 0x09},  {"es", 0x0a},  {"fi", 0x0b},  {"fr", 0x0c}, {"he", 0x0d},  {"hu", 0x0e},
    {"is", 0x0f},  {"it", 0x10},  {"ja", 0x11},  {"ko", 0x12},  {"nl", 0x13}, {"nb", 0x14},  {"nn", 0x14},
    {"no", 0x14},  {"pl", 0x15},  {"pt", 0x16},  {"rm", 0x17},  {"ro", 0x18}, {"ru", 0x19},  {"hr", 0x1a},
    {"sr", 0x1a},  {"bs", 0x1a},  {"sk", 0x1b},  {"sq", 0x1c},  {"sv", 0x1d}, {"th", 0x1e},  {"tr", 0x1f},
    {"ur", 0x20},  {"id", 0x21},  {"uk", 0x22},  {"be", 0x23},  {"sl", 0x24}, {"et", 0x25},  {"lv", 0x26},
    {"lt", 0x27},  {"tg", 0x28},  {"fa", 0x29},  {"vi", 0x2a},  {"hy", 0x2b}, {"az", 0x2c},  {"eu", 0x2d},
    {"hsb", 0x2e}, {"dsb", 0x2e}, {"mk", 0x2f},  {"tn", 0x32},  {"xh", 0x34}, {"zu", 0x35},  {"af", 0x36},
    {"ka", 0x37},  {"fo", 0x38},  {"hi", 0x39},  {"mt", 0x3a},  {"se", 0x3b}, {"ga", 0x3c},  {"ms", 0x3e},
    {"kk", 0x3f},  {"ky", 0x40},  {"sw", 0x41},  {"tk", 0x42},  {"uz", 0x43}, {"tt", 0x44},  {"bn", 0x45},
    {"pa", 0x46},  {"gu", 0x47},  {"or", 0x48},  {"ta", 0x49},  {"te", 0x4a}, {"kn", 0x4b},  {"ml", 0x4c},
    {"as", 0x4d},  {"mr", 0x4e},  {"sa", 0x4f},  {"mn", 0x50},  {"bo", 0x51}, {"cy", 0x52},  {"km", 0x53},
    {"lo", 0x54},  {"gl", 0x56},  {"kok", 0x57}, {"syr", 0x5a}, {"si", 0x5b}, {"iu", 0x5d},  {"am", 0x5e},
    {"ne", 0x61},  {"fy", 0x62},  {"ps", 0x63},  {"fil", 0x64}, {"dv", 0x65}, {"ha", 0x68},  {"yo", 0x6a},
    {"qu", 0x6b},  {"st", 0x6c},  {"ba", 0x6d},  {"lb", 0x6e},  {"kl", 0x6f}, {"ig", 0x70},  {"ti", 0x73},
    {"ii", 0x78},  {"arn", 0x7a}, {"moh", 0x7c}, {"br", 0x7e},  {"ug", 0x80}, {"mi", 0x81},  {"oc", 0x82},
    {"co", 0x83},  {"gsw", 0x84}, {"sah", 0x85}, {"rw", 0x87},  {"wo", 0x88}, {"prs", 0x8c},
};

// Undoes the escapes of a text: "\n", "\t", "\\"; any other escaped
// character stands for itself.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept, so "a\" stays "a\".
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

// Accepts only decimal digits, no sign, and at most 9 of them, so id * 10 cannot overflow an int
// (largest 999999999).
bool ParseId(std::string_view text, int& id) {
  if (text.empty() || text.size() > 9) return false;
  id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return true;
}

bool ParseLanguageText(const std::string& content, std::string_view productVersion, LanguageTexts& texts) {
  std::istringstream lines(content);
  std::string line;
  if (!std::getline(lines, line)) return false;
  // A UTF-8 byte-order mark is dropped only from the first line, before the exact version
  // comparison.
  if (StartsWith(line, "\xEF\xBB\xBF")) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != "ProductVersion=" + std::string(productVersion)) return false;

  // Lines before the first section header are rejected by the final else below.
  enum class Section { None, Strings, Dialog } section = Section::None;
  int dialogId = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[') {
      if (trimmed.back() != ']') return false;
      const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
      if (name == "Strings") {
        section = Section::Strings;
      } else if (StartsWith(name, "Dialog ") && ParseId(Trim(name.substr(7)), dialogId)) {
        section = Section::Dialog;
      } else {
        return false;
      }
      continue;
    }
    // The key ends at the first '=', so a key cannot hold '='. Only the key is trimmed: "126=
    // Done" keeps the space before "Done".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    const std::string_view key = Trim(std::string_view(line).substr(0, equals));
    std::string value = Unescape(std::string_view(line).substr(equals + 1));
    if (key.empty()) return false;
    if (section == Section::Strings) {
      int id = 0;
      if (!ParseId(key, id)) return false;
      // A repeated id replaces the earlier text. A second section for the same dialog adds to the
      // first.
      texts.strings[id] = std::move(value);
    } else if (section == Section::Dialog) {
      texts.dialogs[dialogId][std::string(key)] = std::move(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty variable is skipped, so LC_ALL="" falls through to LC_MESSAGES or LANG.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  }
  return std::string();
}

int PrimaryLanguageId(std::string_view localeName) {
  // The code ends at the first of "_.@-" and is lowercased: "de_DE.UTF-8" gives "de", "pt-BR"
  // gives "pt", "sr@latin" gives "sr" (0x1a). When none of them occurs, substr keeps the whole
  // name.
  const size_t end = localeName.find_first_of("_.@-");
  const std::string code = ToLowerAscii(localeName.substr(0, end));
  for (const LanguageCodeId& language : kLanguages) {
    if (code == language.code) return language.id;
  }
  return 0;
}

std::string LanguageCode(int languageId) {
  // Several codes share an id, and the first listed wins: 0x14 gives "nb", 0x1a gives "hr".
  for (const LanguageCodeId& language : kLanguages) {
    if (language.id == languageId) return language.code;
  }
  return std::string();
}

std::string LanguageFileName(int languageId) {
  char name[16];
  // Only the low byte is used: 0x0c gives "0c.lng", and 0x107 gives "07.lng".
  std::snprintf(name, sizeof name, "%02x.lng", static_cast<unsigned>(languageId) & 0xffu);
  return name;
}

std::vector<std::string> LanguageFileCandidates(const std::string& programFolder, int languageId) {
  std::vector<std::string> candidates;
  if (languageId == kLanguageGerman) return candidates;
  // For 0x0c and "/opt/q/" the order is /opt/q/0c.lng, /opt/q/../share/quorvane/0c.lng, then the
  // same two for 09.lng. For English the second pair repeats the first and is skipped, leaving
  // two. An empty folder makes the paths relative to the working directory.
  for (const int id : {languageId, kLanguageEnglish}) {
    const std::string name = LanguageFileName(id);
    for (const std::string& folder : {programFolder, programFolder + "../share/quorvane/"}) {
      const std::string path = folder + name;
      bool known = false;
      for (const std::string& candidate : candidates) known = known || candidate == path;
      if (!known) candidates.push_back(path);
    }
  }
  return candidates;
}

bool ReadLanguageFile(const std::string& path, std::string_view productVersion, LanguageTexts& texts) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  // The file is read in binary, so CR line ends are kept and stripped line by line in parsing.
  content << in.rdbuf();
  if (in.bad()) return false;
  LanguageTexts read;
  if (!ParseLanguageText(content.str(), productVersion, read)) return false;
  texts = std::move(read);
  return true;
}

std::string LoadLanguageFile(const std::vector<std::string>& candidates, std::string_view productVersion,
                             LanguageTexts& texts) {
  // Reading stops at the first file that loads, so later candidates are never opened. An empty
  // list gives "".
  for (const std::string& path : candidates) {
    if (ReadLanguageFile(path, productVersion, texts)) return path;
  }
  return std::string();
}

}  // namespace quorvane
