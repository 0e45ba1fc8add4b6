#include "platform/IrcClient.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "mirc/MircCommand.h"
#include "platform/UserFolders.h"
#include "settings/OptionSettings.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// A pipe write of at most this many bytes is atomic: all of it or nothing.
constexpr size_t kAtomicWriteBytes = PIPE_BUF;
static_assert(kAtomicWriteBytes >= 4096);

constexpr std::string_view kPipeNamePrefix = "weechat_fifo_";

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end
// the program. The signal is held back on this thread while writing, and a
// SIGPIPE the write raised is taken back before the mask is restored.
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
  }
  ~SigpipeHold() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{};
        while (sigtimedwait(&pipeSignal_, nullptr, &now) == -1 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
  bool wasPending_ = false;
};

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string WeeChatPipeLine(const std::string& command) {
  // "*" sends to the current buffer; "/msg *" to its channel or query.
  if (StartsWith(command, kMessagePrefix)) return "*/msg * " + command.substr(kMessagePrefix.size()) + "\n";
  if (StartsWith(command, kActionPrefix)) return "*/me " + command.substr(kActionPrefix.size()) + "\n";
  return std::string();
}

std::vector<std::string> WeeChatPipeFolders() {
  std::vector<std::string> folders;
  const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/') folders.push_back(runtime + "/weechat");
  for (const auto& [variable, homeDefault] :
       {std::pair{"XDG_CACHE_HOME", ".cache"}, std::pair{"XDG_DATA_HOME", ".local/share"}}) {
    const std::string base = XdgBaseFolder(variable, homeDefault);
    if (!base.empty()) folders.push_back(base + "/weechat");
  }
  const std::string home = HomeFolder();
  if (!home.empty()) folders.push_back(home + "/.weechat");
  return folders;
}

std::vector<std::string> FindWeeChatPipes() {
  struct Found {
    std::string path;
    timespec changed;
  };
  std::vector<Found> found;
  for (const std::string& folder : WeeChatPipeFolders()) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (const dirent* entry = readdir(dir)) {
      if (!StartsWith(entry->d_name, kPipeNamePrefix)) continue;
      const std::string path = folder + "/" + entry->d_name;
      struct stat status {};
      // Only pipes of this user: another user's pipe would run our lines
      // in their client.
      if (lstat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode) || status.st_uid != geteuid()) continue;
      found.push_back({path, status.st_mtim});
    }
    closedir(dir);
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec > b.changed.tv_sec;
    return a.changed.tv_nsec > b.changed.tv_nsec;
  });
  std::vector<std::string> paths;
  for (Found& pipe : found) paths.push_back(std::move(pipe.path));
  return paths;
}

IrcClient::IrcClient(std::string configuredPipe, int deadlineMs)
    : configuredPipe_(std::move(configuredPipe)), deadlineMs_(deadlineMs) {}

IrcClient IrcClient::FromSettings() { return IrcClient(LoadOptionSettings().ircFifo); }

bool IrcClient::DeliverLine(const std::string& command) {
  const std::string line = WeeChatPipeLine(command);
  if (line.empty() || line.size() > kAtomicWriteBytes) return false;
  std::vector<std::string> candidates;
  if (!configuredPipe_.empty()) {
    candidates.push_back(configuredPipe_);
  } else {
    if (!lastPipe_.empty()) candidates.push_back(lastPipe_);
    for (std::string& path : FindWeeChatPipes()) {
      if (path != lastPipe_) candidates.push_back(std::move(path));
    }
  }
  for (const std::string& path : candidates) {
    if (path == hungPipe_) return false;
    switch (WriteToPipe(path, line)) {
      case Written::Done: lastPipe_ = path; return true;
      case Written::TimedOut: hungPipe_ = path; return false;
      case Written::NoClient: break;
    }
  }
  return false;
}

IrcClient::Written IrcClient::WriteToPipe(const std::string& path, const std::string& line) const {
  // Non-blocking: without a reader the open fails (ENXIO) instead of
  // waiting for one, and a full pipe makes the write fail instead of block.
  const FileHandle pipe(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (pipe.Get() < 0) return Written::NoClient;
  struct stat status {};
  // A regular file named as the pipe would only collect the lines.
  if (fstat(pipe.Get(), &status) != 0 || !S_ISFIFO(status.st_mode)) return Written::NoClient;

  const SigpipeHold hold;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs_);
  for (;;) {
    const ssize_t written = write(pipe.Get(), line.data(), line.size());
    if (written == static_cast<ssize_t>(line.size())) return Written::Done;
    if (written >= 0) return Written::NoClient;  // never for an atomic write
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return Written::NoClient;  // EPIPE: the client has ended
    // Rounded up, so the wait is never cut short of the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Written::TimedOut;
    pollfd ready{pipe.Get(), POLLOUT, 0};
    poll(&ready, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
  }
}

}  // namespace quorvane
