#pragma once

#include <string>

namespace quorvane {

class SetList;

// The output kinds; the numbers are shared with the file-type choice and the
// command line.
enum OutputKind : int {
  kOutClrMameProDat = 1,
  kOutRomCenterDat = 2,
  kOutBatchFile = 5,
  kOutSimpleList = 6,
  kOutGetList = 7,
  kOutLinkList = 8,
};

// The default extension of an output kind ("" for a kind that names no
// format).
std::string DefaultExtension(int kind);

// Writes `list` in the format of `kind`: 1 written, 0 failed (or no such
// kind), 2 cancelled (the partial file is gone).
int SaveList(const SetList& list, const std::string& path, int kind);

// One writer per format. An empty path means the list's own folder and title
// with the default extension; a path without extension gets it appended.
int WriteClrMameProDat(const SetList& list, const std::string& path);
// Reports through the list's messenger, after writing, how many fields had
// characters the format cannot hold replaced by "?".
int WriteRomCenterDat(const SetList& list, const std::string& path);
int WriteBatchFile(const SetList& list, const std::string& path);
int WriteSimpleList(const SetList& list, const std::string& path);
int WriteGetList(const SetList& list, const std::string& path);
int WriteLinkList(const SetList& list, const std::string& path);

}  // namespace quorvane
