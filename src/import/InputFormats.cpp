/*
 * Works out what a list source holds and routes it to the right reader. GatherClues builds a
 * DetectionClues from a stat call, the first non-empty line (trimmed and upper-cased), the
 * extension and a program check. DetectFileKind then walks kInputFormats in order, and the first
 * detect function that returns true names the kind. Each table row also adapts one reader to the
 * shared ListReader signature, taking only the options that reader uses. Since every detector sees
 * the same clues, the order of the rows decides between kinds whose rules overlap.
 */
#include "import/InputFormats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "import/ClrMameProLogReader.h"
#include "import/ClrMameProReader.h"
#include "import/CrcFileReader.h"
#include "import/ExecutableImport.h"
#include "import/GoodHaveMissReader.h"
#include "import/GoodRenameLogReader.h"
#include "import/ListSource.h"
#include "import/RomCenterReader.h"
#include "import/TextFile.h"
#include "import/XmlDatReader.h"
#include "scanner/ScanFolder.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// The first line is already upper-cased, so "You are missing 30 of 100 known X (1.00) roms (5
// excluded)" arrives as "YOU ARE MISSING ... (5 EXCLUDED)". It passes the prefix check, the " OF
// "/" KNOWN " check and the " EXCLUDED)" ending.
bool IsGoodHaveMiss(const DetectionClues& clues) {
  const std::string& line = clues.firstLine;
  if (!StartsWith(line, "YOU HAVE ") && !StartsWith(line, "YOU ARE MISSING ")) return false;
  if (!Contains(line, " OF ") || !Contains(line, " KNOWN ")) return false;
  if (EndsWith(line, ") ROMS") || EndsWith(line, ") SETS") || EndsWith(line, ") IMAGES") ||
      EndsWith(line, " EXCLUDED)")) {
    return true;
  }
  // Covers other parenthesised tails after the unit word, such as "... ROMS (SOMETHING)", as long
  // as the line still ends in ")".
  return (Contains(line, " ROMS (") || Contains(line, " SETS (") || Contains(line, " IMAGES (")) && EndsWith(line, ")");
}

bool IsGoodRenameLog(const DetectionClues& clues) {
  const std::string& line = clues.firstLine;
  if (!EndsWith(line, "\"")) return false;
  // "NEW: " is matched in upper case because the clue line was upper-cased, so a line starting
  // "New: " in the file is recognised here.
  return (StartsWith(line, "N: \"") && Contains(line, "\"  O: \"")) ||
         (StartsWith(line, "NEW: \"") && Contains(line, "\"  OLD: \""));
}

bool IsClrMameProLog(const DetectionClues& clues) {
  const std::string& line = clues.firstLine;
  static const char* const kStarts[] = {
      "WRONG MERGED SET: ", "WRONG NAME: ",   "MISSING OR NO BIOS FILE(S) IN: ", "MISSING OR WRONG NAMED BIOS SET: ",
      "UNNEEDED FOLDER: ",  "UNNEEDED FILE: "};
  // A folder marker anywhere in the line is enough; the other clues must start the line or equal
  // it whole.
  if (Contains(line, " [FOLDER: ")) return true;
  for (const char* start : kStarts) {
    if (StartsWith(line, start)) return true;
  }
  return line == "NO PROBLEMS WITH CURRENTLY SET OPTIONS";
}

bool IsCrcList(const DetectionClues& clues) {
  const std::string& first = clues.firstLine;
  // The extension alone decides, whatever the content. Otherwise a "#" line mentioning CRC, or one
  // of two fixed message openings, is required.
  return clues.extension == "CRC" || (StartsWith(first, "#") && Contains(first, "CRC")) ||
         StartsWith(first, "NODB SPECIFIED") || StartsWith(first, "UNABLE TO OPEN GOOD");
}

bool IsClrMameProDat(const DetectionClues& clues) {
  const std::string& first = clues.firstLine;
  return StartsWith(first, "CLRMAMEPRO") || StartsWith(first, "GAME") || StartsWith(first, "RESOURCE");
}

bool IsRomCenterDat(const DetectionClues& clues) {
  const std::string& first = clues.firstLine;
  // Whole-line matches on the trimmed, upper-cased line, so "[Dat]" and "  [dat]  " both qualify.
  return first == "[CREDITS]" || first == "[DAT]" || first == "[EMULATOR]" || first == "[GAMES]";
}

// The XML declaration, or a DOCTYPE or first element of a DAT's root.
bool IsXmlDat(const DetectionClues& clues) {
  const std::string& first = clues.firstLine;
  for (const char* start : {"<?XML", "<!DOCTYPE DATAFILE", "<!DOCTYPE MAME", "<DATAFILE", "<MAME"}) {
    if (!StartsWith(first, start)) continue;
    // Example: for "<?XML VERSION=..." the start is "<?XML", after is 5, and first[5] is ' ', so
    // it matches.
    const size_t after = std::char_traits<char>::length(start);
    // "<MAMEX" is another element; the name must end here.
    if (first.size() == after || first[after] == ' ' || first[after] == '>' || first[after] == '\t' ||
        first[after] == '/' || first[after] == '[' || (start[1] == '?' && first[after] == '?')) {
      return true;
    }
  }
  return false;
}

bool IsFolder(const DetectionClues& clues) { return clues.isFolder; }
bool IsExecutable(const DetectionClues& clues) { return clues.extension == "EXE" || clues.isProgram; }

// The readers as rows of the table: each takes from the options what it needs.
ReadResult ReadClrMameProDatRow(SetList& list, const ListSource& source, const ReadOptions&,
                                OperationContext& context) {
  // These readers report no file error of their own, so each pairs its Result with an empty
  // FileError. Only ScanFolderRow returns a full ReadResult from its callee.
  return {ReadClrMameProDat(list, source, context), FileError{}};
}

ReadResult ReadRomCenterDatRow(SetList& list, const ListSource& source, const ReadOptions&, OperationContext& context) {
  return {ReadRomCenterDat(list, source, context), FileError{}};
}

ReadResult ReadClrMameProLogRow(SetList& list, const ListSource& source, const ReadOptions& options,
                                OperationContext& context) {
  return {ReadClrMameProLog(list, source, options.userName, context), FileError{}};
}

ReadResult ReadGoodHaveMissRow(SetList& list, const ListSource& source, const ReadOptions& options,
                               OperationContext& context) {
  return {ReadGoodHaveMiss(list, source, options.userName, context), FileError{}};
}

ReadResult ReadGoodRenameLogRow(SetList& list, const ListSource& source, const ReadOptions& options,
                                OperationContext& context) {
  return {ReadGoodRenameLog(list, source, options.userName, options.useOldNames, context), FileError{}};
}

ReadResult ReadXmlDatRow(SetList& list, const ListSource& source, const ReadOptions&, OperationContext& context) {
  return {ReadXmlDat(list, source, context), FileError{}};
}

// A CRC file loaded on its own names no GoodTools program, so its ROM names
// keep no extension.
ReadResult ReadCrcFileRow(SetList& list, const ListSource& source, const ReadOptions& options,
                          OperationContext& context) {
  return {ReadCrcFile(list, source, {}, options.userName, context), FileError{}};
}

// Bytes in memory cannot be run.
ReadResult ImportExecutableRow(SetList& list, const ListSource& source, const ReadOptions& options,
                               OperationContext& context) {
  if (source.InMemory()) return ReadResult{};
  return {ImportExecutable(list, source.path, options, context), FileError{}};
}

ReadResult ScanFolderRow(SetList& list, const ListSource& source, const ReadOptions& options,
                         OperationContext& context) {
  // ScanFolder already yields a ReadResult, so it is passed through unchanged.
  return ScanFolder(list, source.path, options.scan, options.userName, context);
}

// Order is significant: Folder is first because a folder has no first line, and GoodHaveMiss comes
// before CrcList. Executable is last, so a program whose first line fits any content rule gets
// that kind instead.
constexpr InputFormat kInputFormats[] = {
    {FileKind::Folder, IsFolder, ScanFolderRow},
    {FileKind::GoodHaveMiss, IsGoodHaveMiss, ReadGoodHaveMissRow},
    {FileKind::CrcList, IsCrcList, ReadCrcFileRow},
    {FileKind::GoodRenameLog, IsGoodRenameLog, ReadGoodRenameLogRow},
    {FileKind::ClrMameProDat, IsClrMameProDat, ReadClrMameProDatRow},
    {FileKind::RomCenterDat, IsRomCenterDat, ReadRomCenterDatRow},
    {FileKind::XmlDat, IsXmlDat, ReadXmlDatRow},
    {FileKind::ClrMameProLog, IsClrMameProLog, ReadClrMameProLogRow},
    {FileKind::Executable, IsExecutable, ImportExecutableRow},
};

// A regular file with an execute bit that the system can start: an ELF
// binary or a script naming its interpreter.
bool IsProgramFile(const std::string& path, const struct stat& status) {
  // Needs a regular file with at least one execute bit before any bytes are read. Folders and
  // devices are rejected without being opened.
  if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) return false;
  // O_CLOEXEC keeps the descriptor out of child processes, and O_NONBLOCK stops the open from
  // waiting.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  char start[4] = {};
  const ssize_t length = read(descriptor, start, sizeof start);
  close(descriptor);
  // A file shorter than two bytes fails both tests. "#!" needs two bytes and the ELF magic needs
  // all four.
  return (length == 4 && std::memcmp(start, "\177ELF", 4) == 0) || (length >= 2 && std::memcmp(start, "#!", 2) == 0);
}

// The clues of a source; false when it is no folder and cannot be read.
bool GatherClues(const ListSource& source, DetectionClues& clues) {
  struct stat status {};
  // In-memory sources are never passed to stat, so they can be neither a folder nor a program.
  const bool known = !source.InMemory() && stat(source.path.c_str(), &status) == 0;
  if (known && S_ISDIR(status.st_mode)) {
    clues.isFolder = true;
    // A folder returns at once with empty firstLine and extension, which only IsFolder reads.
    return true;
  }
  TextFile file;
  // An unopenable source yields false, which DetectFileKind turns into Unknown.
  if (!file.Open(source)) return false;
  std::string_view line;
  while (file.ReadLine(line)) {
    const std::string_view trimmed = Trim(line);
    // Blank and whitespace-only lines are skipped. A file with no other lines leaves firstLine
    // empty, so only the extension and program rules can still match.
    if (!trimmed.empty()) {
      clues.firstLine = ToUpperAscii(trimmed);
      break;
    }
  }
  // Taken from the path even for in-memory bytes, since the path names the list either way.
  clues.extension = ToUpperAscii(FileExtension(source.path));
  // When stat failed, status was never filled, so the program check is skipped rather than run on
  // zeroed data.
  clues.isProgram = known && IsProgramFile(source.path, status);
  return true;
}

}  // namespace

std::span<const InputFormat> InputFormats() { return kInputFormats; }

const InputFormat* FindInputFormat(FileKind kind) {
  for (const InputFormat& format : kInputFormats) {
    // Linear search over the table. Unknown has no row, so it falls through to null.
    if (format.kind == kind) return &format;
  }
  return nullptr;
}

FileKind DetectFileKind(const ListSource& source) {
  DetectionClues clues;
  if (!GatherClues(source, clues)) return FileKind::Unknown;
  for (const InputFormat& format : kInputFormats) {
    // The first matching row wins, even if later rows would also match.
    if (format.detect(clues)) return format.kind;
  }
  return FileKind::Unknown;
}

// Wraps the path as a file source, so stat and the program check apply.
FileKind DetectFileKind(const std::string& path) { return DetectFileKind(ListSource::File(path)); }

}  // namespace quorvane
