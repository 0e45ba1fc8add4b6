#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "model/OperationContext.h"
#include "platform/ProgramFolder.h"
#include "platform/StringTable.h"
#include "platform/UserFolders.h"

extern char** environ;

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The user's cache folder for the program, made when missing; empty when
// there is none.
std::string CacheFolder() {
  const std::string base = XdgBaseFolder("XDG_CACHE_HOME", ".cache");
  if (base.empty()) return std::string();
  const std::string folder = base + "/quorvane/";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

// A started child, stopped and reaped at the latest when it goes away.
class Child {
 public:
  Child() = default;
  ~Child() {
    if (pid_ > 0) Stop(0);
    if (pidDescriptor_ >= 0) close(pidDescriptor_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Start(const std::vector<std::string>& arguments, const CaptureFile& output, uint64_t maxOutputBytes) {
    // The program runs in another folder, so a relative path is made whole.
    std::error_code error;
    const std::string program = std::filesystem::absolute(arguments.front(), error).string();
    if (error) return false;
    std::vector<std::string> texts = arguments;
    texts.front() = program;
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.Descriptor(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, output.Folder().c_str());

    // A group of its own, so that ending the run reaches whatever it started;
    // no blocked or ignored signals inherited from the window's process.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    pid_ = pid;

    // From here on the kernel stops the program's writes at the size limit,
    // so a fast writer cannot fill the disk between two checks. (What it
    // wrote before is caught by the next check.)
    const rlimit fileSize{maxOutputBytes, maxOutputBytes};
    prlimit(pid_, RLIMIT_FSIZE, &fileSize, nullptr);
#ifdef SYS_pidfd_open
    pidDescriptor_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
#endif
    return true;
  }

  // Whether the child has ended; it stays unreaped (a zombie), which keeps
  // its process group id from being reused.
  bool Ended() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
  }

  // Waits up to `milliseconds`, returning early when the child ends.
  void WaitForEnd(int milliseconds) const {
    if (pidDescriptor_ >= 0) {
      pollfd descriptor{pidDescriptor_, POLLIN, 0};
      if (poll(&descriptor, 1, milliseconds) >= 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  // Asks the whole group to end, kills it after `graceMs` and reaps the child.
  void Stop(int graceMs) {
    kill(-pid_, SIGTERM);
    const Clock::time_point start = Clock::now();
    while (!Ended() && MillisecondsSince(start) < graceMs) WaitForEnd(std::min(50, graceMs));
    Reap();
  }

  // Kills what is left in the group and reaps the child; its wait status.
  int Reap() {
    kill(-pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  int pidDescriptor_ = -1;
};

}  // namespace

CaptureFile::~CaptureFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool CaptureFile::Create(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string name = folder + "Quorvane-XXXXXX.tmp";
    const int descriptor = mkostemps(name.data(), 4, O_CLOEXEC);
    if (descriptor < 0) continue;
    unlink(name.c_str());
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = descriptor;
    folder_ = folder;
    return true;
  }
  return false;
}

bool CaptureFile::Create() { return Create(CaptureFolders()); }

std::string CaptureFile::ReadPath() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

uint64_t CaptureFile::Size() const {
  struct stat status {};
  return descriptor_ >= 0 && fstat(descriptor_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

std::vector<std::string> CaptureFolders() {
  std::vector<std::string> folders;
  const std::string program = ProgramFolder();
  if (!program.empty()) folders.push_back(program);
  const std::string cache = CacheFolder();
  if (!cache.empty()) folders.push_back(cache);
  return folders;
}

Result RunCaptured(const std::vector<std::string>& arguments, CaptureFile& output, const ChildLimits& limits,
                   OperationContext& context) {
  context.ShowStatus(kStrStatusExtracting);
  context.ResetProgress(false);
  if (arguments.empty() || output.Descriptor() < 0) return Result::Failed;
  if (ftruncate(output.Descriptor(), 0) != 0) return Result::Failed;

  Child child;
  if (!child.Start(arguments, output, limits.maxOutputBytes)) return Result::Failed;
  const Clock::time_point start = Clock::now();
  try {
    while (!child.Ended()) {
      context.PollCancel();
      child.WaitForEnd(limits.pollMs);
      if (child.Ended()) break;
      const int elapsed = MillisecondsSince(start);
      context.ReportProgress(elapsed, limits.timeoutMs);
      if (elapsed >= limits.timeoutMs || output.Size() >= limits.maxOutputBytes) {
        child.Stop(limits.graceMs);
        return Result::Failed;
      }
    }
  } catch (const ExCancel&) {
    child.Stop(limits.graceMs);
    return Result::Cancelled;
  }
  const int status = child.Reap();
  // Killed by a signal, the output may stop anywhere; at the size limit the
  // rest of it is missing.
  if (WIFSIGNALED(status) || output.Size() >= limits.maxOutputBytes) return Result::Failed;
  context.ResetProgress(true);
  return Result::Done;
}

}  // namespace quorvane
