#include "export/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Create(const std::string& targetPath) {
  Discard();
  target_ = targetPath;
  failed_ = false;
  buffer_.clear();
  buffer_.reserve(kFlushSize + 4096);
  const std::string folder = FileFolder(targetPath);
  std::string pattern = folder + "." + targetPath.substr(folder.size()) + ".XXXXXX";
  // A dangling name (directory target, folder missing) fails here already.
  struct stat targetStatus {};
  const bool targetExists = stat(targetPath.c_str(), &targetStatus) == 0;
  if (targetExists && !S_ISREG(targetStatus.st_mode)) return false;
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return false;
  temporary_ = pattern;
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
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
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
