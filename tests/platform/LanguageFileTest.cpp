/*
 * Tests how a language is chosen and loaded: locale names map to primary language ids, the locale
 * comes from the environment, candidate file paths are built, and .lng files are parsed with an
 * exact version check. LocaleEnvironment clears LC_ALL, LC_MESSAGES and LANG for one test and puts
 * back each one's earlier state.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "platform/LanguageFile.h"

namespace quorvane {

namespace {

// Sets locale variables for one test and restores them afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The flag separates a variable that was set, even to empty, from one that was unset, so
      // each is restored the same way.
      saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
      // Clearing all three lets each test start from no locale at all.
      unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].first) {
        setenv(kNames[i], saved_[i].second.c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::vector<std::pair<bool, std::string>> saved_;
};

}  // namespace

TEST(LanguageFile, PrimaryLanguageOfLocaleNames) {
  struct Case {
    const char* locale;
    int id;
  };
  // Case does not matter ("EN_gb"), and territory, codeset and "@" modifier are ignored. C, POSIX,
  // C.UTF-8, empty and unknown names give 0.
  const Case cases[] = {{"de_DE.UTF-8", 0x07}, {"en_US.UTF-8", 0x09}, {"EN_gb", 0x09}, {"fr", 0x0c},
                        {"pt_BR.UTF-8", 0x16}, {"sr@latin", 0x1a},    {"nb_NO", 0x14}, {"C", 0},
                        {"POSIX", 0},          {"C.UTF-8", 0},        {"", 0},         {"xx_YY", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(PrimaryLanguageId(c.locale), c.id);
  }
  EXPECT_EQ(LanguageCode(0x0c), "fr");
  // The file name is the id as two lowercase hex digits plus ".lng".
  EXPECT_EQ(LanguageFileName(0x0c), "0c.lng");
}

TEST(LanguageFile, LocaleComesFromLcAllThenLcMessagesThenLang) {
  LocaleEnvironment environment;
  EXPECT_EQ(UserLocaleName(), "");
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(UserLocaleName(), "fr_FR.UTF-8");
  setenv("LC_MESSAGES", "en_US.UTF-8", 1);
  EXPECT_EQ(UserLocaleName(), "en_US.UTF-8");
  setenv("LC_ALL", "", 1);  // empty counts as not set
  EXPECT_EQ(UserLocaleName(), "en_US.UTF-8");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(UserLocaleName(), "de_DE.UTF-8");
}

TEST(LanguageFile, CandidatesTryTheUserLanguageThenEnglishInBothFolders) {
  using V = std::vector<std::string>;
  // The test expects no candidates at all for 0x07.
  EXPECT_EQ(LanguageFileCandidates("/opt/q/bin/", 0x07), V{});
  // English is listed once, not repeated as its own fallback.
  EXPECT_EQ(LanguageFileCandidates("/opt/q/bin/", 0x09),
            (V{"/opt/q/bin/09.lng", "/opt/q/bin/../share/quorvane/09.lng"}));
  // Each language is tried first beside the program, then in ../share/quorvane, and English
  // follows in the same order.
  EXPECT_EQ(LanguageFileCandidates("/opt/q/bin/", 0x0c),
            (V{"/opt/q/bin/0c.lng", "/opt/q/bin/../share/quorvane/0c.lng", "/opt/q/bin/09.lng",
               "/opt/q/bin/../share/quorvane/09.lng"}));
}

TEST(LanguageFile, ReadsStringsAndDialogTexts) {
  test::TempDir dir;
  // The file mixes a byte order mark, CRLF, ';' and '#' comments, blank lines, escapes, a leading
  // blank before a key and an empty value, to show each is handled.
  test::WriteFile(dir.File("09.lng"),
                  "\xEF\xBB\xBFProductVersion=2.1.0\r\n"
                  "; comment\n"
                  "\n"
                  "[Strings]\n"
                  "126=Cancelled.\n"
                  "102=Line one\\nline two \\\\ \\t=\n"
                  "[Dialog 102]\n"
                  "Caption=Quorvane\n"
                  "  1021 = Load\n"
                  "# another comment\n"
                  "[Dialog 145]\n"
                  "2=\n");
  LanguageTexts texts;
  ASSERT_TRUE(ReadLanguageFile(dir.File("09.lng"), "2.1.0", texts));
  EXPECT_EQ(texts.strings, (std::map<int, std::string>{{102, "Line one\nline two \\ \t="}, {126, "Cancelled."}}));
  // Blanks before the key are dropped, but the blank after '=' stays in " Load".
  EXPECT_EQ(texts.dialogs[102], (std::map<std::string, std::string>{{"Caption", "Quorvane"}, {"1021", " Load"}}));
  EXPECT_EQ(texts.dialogs[145], (std::map<std::string, std::string>{{"2", ""}}));
}

TEST(LanguageFile, RefusesOtherVersionsAndDamagedFiles) {
  struct Case {
    const char* what;
    const char* content;
  };
  const Case cases[] = {
      {"other version", "ProductVersion=2.1\n[Strings]\n126=x\n"},
      {"version with trailing blank", "ProductVersion=2.1.0 \n"},
      {"version not on the first line", "\nProductVersion=2.1.0\n"},
      {"empty file", ""},
      {"text outside a section", "ProductVersion=2.1.0\n126=x\n"},
      {"line without =", "ProductVersion=2.1.0\n[Strings]\n126 x\n"},
      {"id not a number", "ProductVersion=2.1.0\n[Strings]\nx=y\n"},
      {"unknown section", "ProductVersion=2.1.0\n[Menus]\n"},
      {"unclosed section", "ProductVersion=2.1.0\n[Strings\n"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(dir.File("x.lng"), c.content);
    LanguageTexts texts;
    // The pre-set entry shows that a refused file changes nothing, not even partly.
    texts.strings[1] = "kept";
    EXPECT_FALSE(ReadLanguageFile(dir.File("x.lng"), "2.1.0", texts));
    EXPECT_EQ(texts.strings, (std::map<int, std::string>{{1, "kept"}}));
  }
  LanguageTexts texts;
  EXPECT_FALSE(ReadLanguageFile(dir.File("missing.lng"), "2.1.0", texts));
  // A folder given as the file is refused like a missing one.
  EXPECT_FALSE(ReadLanguageFile(dir.Path(), "2.1.0", texts));  // a folder
}

TEST(LanguageFile, LoadsTheFirstCandidateThatFits) {
  test::TempDir dir;
  test::WriteFile(dir.File("0c.lng"), "ProductVersion=0.9\n[Strings]\n126=ancien\n");
  test::WriteFile(dir.File("09.lng"), "ProductVersion=1.0\n[Strings]\n126=Cancelled.\n");
  LanguageTexts texts;
  // The missing file and the 0c file with version 0.9 are skipped. The path of the file actually
  // used is returned.
  EXPECT_EQ(LoadLanguageFile({dir.File("missing.lng"), dir.File("0c.lng"), dir.File("09.lng")}, "1.0", texts),
            dir.File("09.lng"));
  EXPECT_EQ(texts.strings.at(126), "Cancelled.");
  // When no candidate fits, the result is an empty string.
  EXPECT_EQ(LoadLanguageFile({dir.File("0c.lng")}, "1.0", texts), "");
}

}  // namespace quorvane
