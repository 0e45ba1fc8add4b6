#include "export/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "model/SetList.h"
#include "util/PathUtil.h"

namespace quorvane {

namespace {

constexpr size_t kFlushSize = 1 << 20;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The temporary files being written, where a signal handler can find them:
// fixed slots of plain bytes, claimed and released through lock-free atomics,
// so the handler neither allocates nor locks. A file that finds no free slot
// is written all the same; only a signal would leave it behind.
struct TemporarySlot {
  enum : int { kFree, kFilling, kReady };
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kTemporarySlots = 16;
TemporarySlot temporarySlots[kTemporarySlots];

int RememberTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int index = 0; index < kTemporarySlots; ++index) {
    TemporarySlot& slot = temporarySlots[index];
    int expected = TemporarySlot::kFree;
    if (!slot.state.compare_exchange_strong(expected, TemporarySlot::kFilling)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(TemporarySlot::kReady);
    return index;
  }
  return -1;
}

void ForgetTemporary(int index) {
  if (index >= 0) temporarySlots[index].state.store(TemporarySlot::kFree);
}

// Deletes the temporary files, then lets the signal end the program as it
// would have without us: SA_RESETHAND put the default action back before
// this ran, and the signal raised here is delivered when the handler returns.
void RemoveTemporariesOnSignal(int signal) {
  const int savedErrno = errno;
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.state.load() == TemporarySlot::kReady) ::unlink(slot.path);
  }
  errno = savedErrno;
  std::raise(signal);
}

// Catches the signals that end a program from the terminal or the session,
// where nobody else does: a signal that is ignored (as under nohup) or has a
// handler of its own is left as it is. Checked at each file, as the
// dispositions may change in between.
void CatchEndingSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction ours {};
    ours.sa_handler = RemoveTemporariesOnSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESETHAND;
    sigaction(signal, &ours, nullptr);
  }
}

// The file `path` finally names, symbolic links followed (a relative link
// from its own folder); empty for a loop or a chain too long to follow.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0) return errno == EINVAL || errno == ENOENT ? path : std::string();
    if (static_cast<size_t>(length) >= sizeof target) return std::string();
    const std::string link(target, static_cast<size_t>(length));
    path = link.front() == '/' ? link : FileFolder(path) + link;
  }
  return std::string();
}

// Makes a rename in `folder` last: syncs the folder's entries. A file system
// that cannot sync folders has nothing more to do here.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

}  // namespace

namespace {

// Why the last output file of this thread failed (OutputFile::LastError).
thread_local int lastError = 0;

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::LastError() { return lastError; }

bool OutputFile::Fail(int error) {
  lastError = error != 0 ? error : EIO;
  return false;
}

bool OutputFile::Create(const std::string& targetPath) {
  Discard();
  lastError = 0;
  // A link is followed so that its target is replaced, in the target's own
  // folder (a rename cannot cross file systems).
  errno = 0;
  target_ = FollowLinks(targetPath);
  if (target_.empty()) return Fail(errno);
  failed_ = false;
  buffer_.clear();
  buffer_.reserve(kFlushSize + 4096);
  const std::string folder = FileFolder(target_);
  std::string pattern = folder + "." + target_.substr(folder.size()) + ".XXXXXX";
  // A dangling name (directory target, folder missing) fails here already.
  struct stat targetStatus {};
  const bool targetExists = stat(target_.c_str(), &targetStatus) == 0;
  if (targetExists && !S_ISREG(targetStatus.st_mode)) return Fail(S_ISDIR(targetStatus.st_mode) ? EISDIR : EINVAL);
  CatchEndingSignals();
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return Fail(errno);
  temporary_ = pattern;
  signalSlot_ = RememberTemporary(temporary_);
  // A new file gets the usual permissions; a replaced one keeps its own.
  const mode_t mode = targetExists ? (targetStatus.st_mode & 07777) : (0666 & ~CurrentUmask());
  fchmod(fd_, mode);
  return true;
}

void OutputFile::Write(std::string_view text) {
  if (fd_ < 0) return;
  if (!textMode_) {
    buffer_.append(text);
  } else {
    while (!text.empty()) {
      const void* lf = std::memchr(text.data(), '\n', text.size());
      if (lf == nullptr) {
        buffer_.append(text);
        break;
      }
      const size_t length = static_cast<const char*>(lf) - text.data();
      buffer_.append(text.data(), length);
      buffer_.append("\r\n", 2);
      text.remove_prefix(length + 1);
    }
  }
  if (buffer_.size() >= kFlushSize) FlushBuffer();
}

bool OutputFile::FlushBuffer() {
  const char* data = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0 && !failed_) {
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      Fail(errno);
      break;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  buffer_.clear();
  return !failed_;
}

bool OutputFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = FlushBuffer();
  // The data reaches the disk before the name points at it.
  if (ok && fsync(fd_) != 0) ok = Fail(errno);
  if (::close(fd_) != 0 && ok) ok = Fail(errno);
  fd_ = -1;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) ok = Fail(errno);
  if (ok) {
    ForgetTemporary(signalSlot_);
    signalSlot_ = -1;
    temporary_.clear();
    SyncFolder(FileFolder(target_));
    return true;
  }
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Deleted before it is forgotten: a signal in between finds it gone.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  ForgetTemporary(signalSlot_);
  signalSlot_ = -1;
  temporary_.clear();
  buffer_.clear();
}

OutputPathFault CheckOutputPath(const std::string& path) {
  if (path.empty()) return OutputPathFault::None;
  if (path.back() == '/') return OutputPathFault::Folder;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return OutputPathFault::None;
  if (S_ISDIR(status.st_mode)) return OutputPathFault::Folder;
  return S_ISREG(status.st_mode) ? OutputPathFault::None : OutputPathFault::NotRegularFile;
}

std::string ResolveOutputPath(const std::string& path, const std::string& listFilePath,
                              const std::string& defaultExtension) {
  std::string resolved = path;
  if (resolved.empty()) resolved = FileFolder(listFilePath) + FileTitle(listFilePath) + defaultExtension;
  if (FileExtension(resolved).empty()) resolved += defaultExtension;
  return resolved;
}

Result WriteListFile(const SetList& list, const std::string& path, OutputKind kind, OperationContext& context,
                     const std::function<void(OutputFile&)>& writeBody) {
  lastError = 0;
  if (const OutputPathFault fault = CheckOutputPath(path); fault != OutputPathFault::None) {
    lastError = fault == OutputPathFault::Folder ? EISDIR : EINVAL;
    return Result::Failed;
  }
  const std::string target = ResolveOutputPath(path, list.filePath, DefaultExtension(kind));
  context.ResetProgress(false);
  OutputFile file;
  if (!file.Create(target)) return Result::Failed;
  try {
    writeBody(file);
  } catch (const ExCancel&) {
    file.Discard();
    return Result::Cancelled;
  }
  if (!file.Commit()) return Result::Failed;
  context.ResetProgress(true);
  return Result::Done;
}

}  // namespace quorvane
