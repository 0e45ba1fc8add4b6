#include "scanner/FileHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>

#include "scanner/Md5Context.h"

namespace quorvane {

namespace {

// Closes the descriptor when the reading ends, also by a cancel.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// read() that resumes after a signal; -1 only on a real error.
ssize_t ReadSome(int fd, void* buffer, size_t length) {
  for (;;) {
    const ssize_t n = read(fd, buffer, length);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

int OpenRegularFile(const std::string& path, uint64_t* size) {
  // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; it
  // has no effect on reading a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  int error = 0;
  if (fstat(fd, &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (!S_ISREG(status.st_mode))
    error = ENXIO;
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
  return fd;
}

uint32_t FileCrc32(const std::string& path) {
  const Descriptor file(OpenRegularFile(path));
  if (file.Get() < 0) return 0;
  constexpr size_t kBlock = 4096;
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    const ssize_t n = ReadSome(file.Get(), buffer.get(), kBlock);
    if (n < 0) return 0;  // a CRC of part of the file would be wrong, not unknown
    if (n == 0) break;
    crc = crc32(crc, buffer.get(), static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(crc);
}

std::string FileMd5(const std::string& path, FileError& error, const PollFunction& poll) {
  const Descriptor file(OpenRegularFile(path));
  if (file.Get() < 0) {
    error = FileError{path, errno};
    return std::string();
  }
  constexpr size_t kBlock = 64 * 1024;
  constexpr int kBlocksPerPoll = 16;
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
  Md5Context md5;
  for (int blocks = 1;; ++blocks) {
    const ssize_t n = ReadSome(file.Get(), buffer.get(), kBlock);
    if (n < 0) {
      error = FileError{path, errno};
      return std::string();
    }
    if (n == 0) break;
    md5.Update(buffer.get(), static_cast<size_t>(n));
    if (poll && blocks % kBlocksPerPoll == 0) poll();
  }
  return md5.Final();
}

}  // namespace quorvane
