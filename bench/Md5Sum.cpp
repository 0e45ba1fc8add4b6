// Prints the MD5 of each file named on the command line in the layout of
// md5sum, computed with the scanner's Md5Context, so the two can be timed
// against each other on the same files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "scanner/Md5Context.h"

int main(int argc, char** argv) {
  constexpr size_t kBlock = 64 * 1024;
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(argv[i]);
      status = 1;
      continue;
    }
    quorvane::Md5Context md5;
    ssize_t n;
    while ((n = read(fd, buffer.get(), kBlock)) > 0) md5.Update(buffer.get(), static_cast<size_t>(n));
    close(fd);
    if (n < 0) {
      std::perror(argv[i]);
      status = 1;
      continue;
    }
    std::printf("%s  %s\n", md5.Final().c_str(), argv[i]);
  }
  return status;
}
