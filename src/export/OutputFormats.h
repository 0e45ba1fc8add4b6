#pragma once

#include <span>
#include <string>

#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;

// The output kinds; the numbers are stable.
enum class OutputKind : int {
  ClrMameProDat = 1,
  RomCenterDat = 2,
  BatchFile = 5,
  SimpleList = 6,
  GetList = 7,
  LinkList = 8,
  XmlDat = 9,  // Logiqx XML DAT
};

// Writes a list in one format. An empty path means the list's own folder
// and title with the format's extension; a path without extension gets it
// appended. Done, Failed (nothing replaced) or Cancelled (the partial file
// is gone).
using ListWriter = Result (*)(const SetList& list, const std::string& path, OperationContext& context);

// One output format with everything that names it: the save dispatcher, the
// command line, the save dialog, the file-type choice and the usage text all
// read this table, so a new format is one row.
struct OutputFormat {
  OutputKind kind;
  // The command-line switch in lower case (its upper-case form counts too);
  // null when the command line cannot choose the kind.
  const char* commandSwitch;
  const char* extension;  // with its dot
  // The filter pair the save dialog starts with (1 = the first pair).
  int saveFilterIndex;
  // The button of the file-type choice: its control id and German text.
  int typeButtonId;
  const char* typeButtonText;
  // What the usage text says the switch writes.
  const char* usage;
  ListWriter write;
};

// In the order of the file-type choice; the command line tests its switches
// in this order too, and the first one given decides.
std::span<const OutputFormat> OutputFormats();
// The row of `kind`, or null.
const OutputFormat* FindOutputFormat(OutputKind kind);
// The kind's extension with its dot ("" for a kind that names no format).
std::string DefaultExtension(OutputKind kind);

// One writer per format.
Result WriteClrMameProDat(const SetList& list, const std::string& path, OperationContext& context);
// Tells through the context, after writing, how many fields had characters
// the format cannot hold replaced by "?".
Result WriteRomCenterDat(const SetList& list, const std::string& path, OperationContext& context);
Result WriteBatchFile(const SetList& list, const std::string& path, OperationContext& context);
Result WriteSimpleList(const SetList& list, const std::string& path, OperationContext& context);
Result WriteGetList(const SetList& list, const std::string& path, OperationContext& context);
// Logiqx XML in UTF-8 (text of single-byte lists converted from Windows-1252).
Result WriteXmlDat(const SetList& list, const std::string& path, OperationContext& context);
Result WriteLinkList(const SetList& list, const std::string& path, OperationContext& context);

}  // namespace quorvane
