#include <gtest/gtest.h>

#include "scanner/ScanNames.h"

namespace quorvane {

TEST(ConvertCase, AppliesTheFourModes) {
  struct Case {
    const char* text;
    uint32_t mode;
    const char* converted;
  };
  // clang-format off
  const Case cases[] = {
      {"SUPER MARIO (U) [!]", 3, "Super Mario (U) [!]"},
      {"pac-man", 3, "Pac-Man"},
      {"don't stop", 3, "Don't Stop"},
      {"rom_a.bin", 3, "Rom_A.bin"},
      {"sub/file.bin", 3, "Sub/File.bin"},
      {"STREET FIGHTER II", 3, "Street Fighter Ii"},
      {"\xC3\xA4gypten", 3, "\xC3\x84gypten"},                      // ägypten -> Ägypten
      {"m\xC3\xBC" "nchen \xC3\xA9t\xC3\xA9", 3, "M\xC3\xBCnchen \xC3\x89t\xC3\xA9"},  // ü and é join words
      {"espa\xC3\xB1" "a", 3, "Espa\xC3\xB1" "A"},                     // ñ separates
      {"l`arc \xC2\xB4" "x", 3, "L`arc \xC2\xB4x"},                     // grave and acute accents join
      {"stra\xC3\x9F" "e", 1, "STRA\xC3\x9F" "E"},                     // ß has no capital
      {"\xC3\xA0\xC3\xB7\xC3\xBE\xC3\xBF", 1, "\xC3\x80\xC3\xB7\xC3\x9E\xC3\xBF"},  // ÷ and ÿ stay
      {"\xC3\x80\xC3\x97\xC3\x9E", 2, "\xC3\xA0\xC3\x97\xC3\xBE"},  // × stays
      {"\xE6\x97\xA5\xE6\x9C\xAC abc", 1, "\xE6\x97\xA5\xE6\x9C\xAC ABC"},  // other scripts stay
      {"Mixed Case", 2, "mixed case"},
      {"Mixed Case", 0, "Mixed Case"},
      {"Mixed Case", 4, "Mixed Case"},
      // Not UTF-8: Windows-1252 bytes (ä = E4, Ä = C4, ñ = F1).
      {"\xE4gypten \xF1x", 3, "\xC4gypten \xD1X"},
      {"\xE4\xF1", 1, "\xC4\xD1"},
      {"", 3, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(ConvertCase(c.text, c.mode), c.converted);
  }
}

TEST(MakeEntryName, CutsTheRootAndTheSetFolder) {
  struct Case {
    const char* path;
    const char* root;
    int depth;
    bool stripPaths;
    const char* name;
  };
  const Case cases[] = {
      {"/roms/pacman/sub/a.bin", "/roms", 1, false, "sub/a.bin"},
      {"/roms/pacman/sub/a.bin", "/roms", 1, true, "a.bin"},
      {"/roms/pacman/a.bin", "/roms", 1, false, "a.bin"},
      {"/roms/b.bin", "/roms", 0, false, "b.bin"},
      {"gfx/c.bin", "/roms", 0, false, "gfx/c.bin"},
      {"gfx/c.bin", "/roms", 0, true, "c.bin"},
      {"gfx\\c.bin", "/roms", 0, true, "c.bin"},  // a Windows separator in a member name
      // The root goes only where a separator follows it.
      {"gx.bin", "g", 0, false, "gx.bin"},
      {"/roms2/x.bin", "/roms", 0, false, "/roms2/x.bin"},
      {"/roms", "/roms", 0, false, "/roms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " below " + c.root);
    EXPECT_EQ(MakeEntryName(c.path, c.root, c.depth, c.stripPaths), c.name);
  }
}

}  // namespace quorvane
