#pragma once

#include <span>
#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;
struct ReadOptions;

// What a path holds, as detection reports it; the numbers are stable.
enum class FileKind : int {
  Unknown = 0,
  ClrMameProDat = 1,
  RomCenterDat = 2,
  ClrMameProLog = 3,
  GoodHaveMiss = 4,
  Folder = 9,
  Executable = 10,
  GoodRenameLog = 11,
  CrcList = 12,
  XmlDat = 13,  // Logiqx XML DAT or MAME -listxml output
};

// What detection looks at: whether the path is a folder, whether it is a
// program (a regular file with an execute bit that starts with an ELF header
// or "#!"), the first non-empty line of the file trimmed and upper-cased,
// and the upper-cased extension.
struct DetectionClues {
  bool isFolder = false;
  bool isProgram = false;
  std::string firstLine;
  std::string extension;
};

// Reads a source of one kind into a fresh list.
using ListReader = ReadResult (*)(SetList& list, const ListSource& source, const ReadOptions& options,
                                  OperationContext& context);

// One kind of input: how it is recognised and how it is read. A new input
// format is one row of the table.
struct InputFormat {
  FileKind kind;
  bool (*detect)(const DetectionClues& clues);
  ListReader read;  // null: recognised, but this build cannot read it
};

// Every input kind in the order detection tries them: the first row that
// recognises the clues names the kind.
std::span<const InputFormat> InputFormats();
// The row of `kind`, or null for Unknown.
const InputFormat* FindInputFormat(FileKind kind);

// Content decides (the first non-empty line), the extension only for CRC
// lists and executables; a program is recognised by its execute bit and its
// first bytes when no content rule holds. A path that is neither a folder nor a readable
// regular file is Unknown.
FileKind DetectFileKind(const ListSource& source);
FileKind DetectFileKind(const std::string& path);

}  // namespace quorvane
