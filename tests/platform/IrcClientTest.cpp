#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "platform/IrcClient.h"

namespace quorvane {

namespace {

// Points the XDG folders and the home folder into a temporary folder for
// the object's lifetime.
class FakeHome {
 public:
  FakeHome() {
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      if (value != nullptr) saved_[name] = value;
    }
    setenv("HOME", dir_.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.File("run").c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  ~FakeHome() {
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
      const auto saved = saved_.find(name);
      if (saved != saved_.end()) {
        setenv(name, saved->second.c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // A pipe `name` in `folder` (below the home folder), changed `age` seconds
  // ago.
  std::string Pipe(const std::string& folder, const std::string& name, int age) {
    const std::string path = dir_.File(folder + "/" + name);
    std::filesystem::create_directories(dir_.File(folder));
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path;
  }
  std::string File(const std::string& relative) const { return dir_.File(relative); }

 private:
  test::TempDir dir_;
  std::map<std::string, std::string> saved_;
};

// A client's end of a pipe: reads what was written, or nothing at all.
class Reader {
 public:
  explicit Reader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~Reader() { close(fd_); }
  std::string Take() const {
    std::string bytes;
    char buffer[8192];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TEST(IrcClient, MapsTheTwoCommandsToWeeChatLines) {
  EXPECT_EQ(WeeChatPipeLine("//msg $active \x02hi\x02"), "*/msg * \x02hi\x02\n");
  EXPECT_EQ(WeeChatPipeLine("//describe $active - stats:"), "*/me - stats:\n");
  EXPECT_EQ(WeeChatPipeLine("//quit"), "");
}

TEST(IrcClient, FindsTheNewestPipeThatAClientStillReads) {
  FakeHome home;
  EXPECT_EQ(WeeChatPipeFolders(), (std::vector<std::string>{home.File("run/weechat"), home.File(".cache/weechat"),
                                                            home.File(".local/share/weechat"), home.File(".weechat")}));
  const std::string stale = home.Pipe("run/weechat", "weechat_fifo_111", 10);
  const std::string live = home.Pipe(".cache/weechat", "weechat_fifo_222", 20);
  const std::string older = home.Pipe(".weechat", "weechat_fifo_333", 30);
  home.Pipe(".local/share/weechat", "other_fifo", 0);
  test::WriteFile(home.File(".local/share/weechat/weechat_fifo_444"), "");
  EXPECT_EQ(FindWeeChatPipes(), (std::vector<std::string>{stale, live, older}));

  const Reader client(live);
  const Reader olderClient(older);
  IrcClient irc("");
  EXPECT_TRUE(irc.DeliverLine("//msg $active one"));
  EXPECT_TRUE(irc.DeliverLine("//describe $active two"));
  EXPECT_EQ(client.Take(), "*/msg * one\n*/me two\n");
  EXPECT_EQ(olderClient.Take(), "");
}

TEST(IrcClient, WithoutARunningClientEveryLineFails) {
  FakeHome home;
  home.Pipe("run/weechat", "weechat_fifo_1", 0);  // left behind by a client that ended
  IrcClient irc("");
  EXPECT_FALSE(irc.DeliverLine("//msg $active x"));
  EXPECT_FALSE(IrcClient(home.File("missing")).DeliverLine("//msg $active x"));
  // A regular file named as the pipe would only collect the lines.
  test::WriteFile(home.File("plain"), "");
  EXPECT_FALSE(IrcClient(home.File("plain")).DeliverLine("//msg $active x"));
  EXPECT_EQ(test::ReadFile(home.File("plain")), "");
}

TEST(IrcClient, TheConfiguredPipeIsTheOnlyOneUsed) {
  FakeHome home;
  const std::string found = home.Pipe("run/weechat", "weechat_fifo_1", 0);
  const std::string configured = home.Pipe("elsewhere", "my.fifo", 0);
  const Reader foundClient(found);
  const Reader configuredClient(configured);
  EXPECT_TRUE(IrcClient(configured).DeliverLine("//msg $active x"));
  EXPECT_EQ(configuredClient.Take(), "*/msg * x\n");
  EXPECT_EQ(foundClient.Take(), "");
}

TEST(IrcClient, AClientThatStopsReadingFailsAfterTheDeadlineOnce) {
  FakeHome home;
  const std::string path = home.Pipe("run/weechat", "weechat_fifo_1", 0);
  const Reader client(path);
  // Fill the pipe as a client that no longer reads would leave it.
  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(writer, block.data(), block.size()) > 0) {
  }
  close(writer);

  constexpr int kDeadlineMs = 300;
  IrcClient irc("", kDeadlineMs);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(irc.DeliverLine("//msg $active one"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kDeadlineMs));
  EXPECT_EQ(client.Take().find('*'), std::string::npos);

  // The client is taken for hung: later lines fail at once, even once the
  // pipe has room again, so a long list never waits more than once.
  EXPECT_FALSE(irc.DeliverLine("//msg $active two"));
  EXPECT_EQ(client.Take(), "");
  // A new transmission tries again.
  EXPECT_TRUE(IrcClient("", kDeadlineMs).DeliverLine("//msg $active three"));
  EXPECT_EQ(client.Take(), "*/msg * three\n");
}

}  // namespace quorvane
