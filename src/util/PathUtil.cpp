/*
 * Splits "/"-separated byte paths into folder, title, extension and folder name. Each result comes
 * from searching for the last "/" or "." without touching the file system.
 */
#include "util/PathUtil.h"

namespace quorvane {

namespace {

std::string_view LastComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string FileFolder(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileTitle(std::string_view path) {
  const std::string_view last = LastComponent(path);
  // With no dot, rfind gives npos and substr(0, npos) keeps the whole component; "a/b.tar.gz"
  // gives "b.tar".
  return std::string(last.substr(0, last.rfind('.')));
}

std::string FileExtension(std::string_view path) {
  const std::string_view last = LastComponent(path);
  const size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}

std::string TrimFolder(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

std::string FolderName(std::string_view folder) {
  const std::string trimmed = TrimFolder(folder);
  const std::string_view last = LastComponent(trimmed);
  // For the root, the trimmed "/" has an empty last component, so "/" itself is returned.
  return last.empty() ? trimmed : std::string(last);
}

}  // namespace quorvane
