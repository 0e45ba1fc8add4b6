#pragma once

#include <string>
#include <vector>

namespace quorvane {

// A file or folder that could not be opened or read and that ended an
// operation. The command that started the operation shows it in a stop box
// ("%1 wurde nicht gefunden.", "Zugriff auf %1 wurde verwehrt." or the
// system's reason) instead of its usual failure text.
struct FileError {
  std::string path;
  int error = 0;  // the errno value; 0 = no error

  bool IsSet() const { return error != 0; }
  void Clear() { *this = FileError(); }
  // The string-table text for the stop box and the arguments of its places.
  int TextId() const;
  std::vector<std::string> Args() const;
  // That text, filled in.
  std::string Message() const;
  // "path: reason" in the system's words, for the command line.
  std::string Describe() const;
};

}  // namespace quorvane
