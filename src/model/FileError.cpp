/*
 * Turns a FileError's errno into a string-table text with its arguments, or into a "path: reason"
 * line.
 */
#include "model/FileError.h"

#include <cerrno>
#include <cstring>

#include "platform/StringTable.h"

namespace quorvane {

int FileError::TextId() const {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return kStrFileNotFound;
    case EACCES:
    case EPERM: return kStrAccessDenied;
    default: return kStrFileError;
  }
}

std::vector<std::string> FileError::Args() const {
  // Only the generic text takes strerror's reason as its second argument.
  if (TextId() == kStrFileError) return {path, std::strerror(error)};
  return {path};
}

std::string FileError::Message() const { return FormatMessage(LoadString(TextId()), Args()); }

std::string FileError::Describe() const { return path + ": " + std::strerror(error); }

}  // namespace quorvane
