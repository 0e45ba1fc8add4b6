#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "export/ServerAddress.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"

namespace quorvane {

TEST(ServerAddress, ComposesFtpAndHttpBases) {
  struct Case {
    const char* url;
    int type;
    int port;
    const char* composed;
    const char* shown;
    int errorId;
  };
  const Case cases[] = {
      {"ftp://host.example/pub/roms", kServerFtp, 21, "ftp://anonymous:guest@example.com@host.example:21/pub/roms/",
       "ftp://host.example/pub/roms/", 0},
      {"HTTP://host.example/roms\\", kServerHttp, 21, "http://host.example/roms/", "http://host.example/roms/", 0},
      {"host.example", kServerFtp, 2121, "ftp://anonymous:guest@example.com@host.example:2121/", "ftp://host.example/",
       0},
      {"host.example", kServerHttp, 21, "http://host.example/", "http://host.example/", 0},
      {"Ftp:\\\\host.example\\a\\\\b\\\\\\", kServerFtp, 21, "ftp://anonymous:guest@example.com@host.example:21/a/b/",
       "ftp://host.example/a/b/", 0},
      {"ftp:http://host.example//x", kServerHttp, 21, "http://host.example/x/", "http://host.example/x/", 0},
      {"///", kServerFtp, 21, "", "ftp:///", kStrUrlInvalid},
      {"ftp:", kServerHttp, 21, "", "http:///", kStrUrlInvalid},
      {"", kServerFtp, 21, "", "ftp:///", kStrUrlInvalid},
      {"host.example", kServerFtp, 70000, "", "ftp://host.example/", kStrPortOutOfRange},
      {"host.example", kServerFtp, -1, "", "ftp://host.example/", kStrPortOutOfRange},
      {"host.example", kServerHttp, 70000, "http://host.example/", "http://host.example/", 0},  // no port used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ServerEntry entry;
    entry.url = c.url;
    entry.type = c.type;
    entry.port = c.port;
    int errorId = -1;
    EXPECT_EQ(ComposeServerAddress(entry, errorId), c.composed);
    EXPECT_EQ(errorId, c.errorId);
    EXPECT_EQ(entry.url, c.shown);
  }
}

TEST(ServerAddress, EmptyUserAndPasswordBecomeAnonymous) {
  ServerEntry entry;
  entry.url = "host.example/pub";
  entry.name = "";
  entry.password = "";
  int errorId = 0;
  EXPECT_EQ(ComposeServerAddress(entry, errorId), "ftp://anonymous:guest@example.com@host.example:21/pub/");
  EXPECT_EQ(entry.name, "anonymous");
  EXPECT_EQ(entry.password, kDefaultFtpPassword);
  entry.name = "me";
  entry.password = "secret";
  EXPECT_EQ(ComposeServerAddress(entry, errorId), "ftp://me:secret@host.example:21/pub/");
}

TEST(ServerAddress, RememberedEntriesMoveToTheTop) {
  ServerEntries entries;
  const auto entry = [](const std::string& url) {
    ServerEntry e;
    e.url = url;
    return e;
  };
  for (int i = 0; i < 3; ++i) RememberServerEntry(entries, entry("http://h" + std::to_string(i) + "/"));
  ServerEntry again = entry("http://h0/");
  again.port = 99;
  RememberServerEntry(entries, again);
  EXPECT_EQ(entries[0], again);
  EXPECT_EQ(entries[1].url, "http://h2/");
  EXPECT_EQ(entries[2].url, "http://h1/");
  EXPECT_EQ(entries[3].url, "");  // not duplicated

  for (int i = 3; i < 21; ++i) RememberServerEntry(entries, entry("http://h" + std::to_string(i) + "/"));
  EXPECT_EQ(entries[0].url, "http://h20/");
  EXPECT_EQ(entries[19].url, "http://h2/");  // h1, the oldest, has dropped out
}

TEST(ServerAddress, EntriesSurviveInTheRegistry) {
  test::TempDir dir;
  setenv("QUORVANE_REGISTRY", dir.File("registry.reg").c_str(), 1);
  EXPECT_EQ(LoadServerEntries(), ServerEntries{});  // defaults without a hive

  ServerEntries entries;
  entries[0].url = "ftp://host.example/pub/";
  entries[0].port = 2121;
  entries[0].anonymous = false;
  entries[0].name = "me";
  entries[0].password = "secret";
  entries[0].nameBak = "me";
  entries[0].passwordBak = "secret";
  entries[1].url = "http://other.example/";
  entries[1].type = kServerHttp;
  StoreServerEntries(entries);
  EXPECT_EQ(LoadServerEntries(), entries);
  EXPECT_EQ(EnumRegSubkeys(kRegUrls).size(), 20u);
  std::string password;
  EXPECT_TRUE(ReadRegString(std::string(kRegUrls) + "\\URL00", "Password", password));
  EXPECT_EQ(password, "secret");
  unsetenv("QUORVANE_REGISTRY");
}

}  // namespace quorvane
