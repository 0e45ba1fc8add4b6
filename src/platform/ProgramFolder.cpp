/*
 * Finds the running program's folder through the link /proc/self/exe.
 */
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include "util/PathUtil.h"

namespace quorvane {

std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink adds no terminator. A result filling the whole buffer may be cut off, so it fails
  // like an error.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<size_t>(length));
  return FileFolder(path);
}

}  // namespace quorvane
