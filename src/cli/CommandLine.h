#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "export/OutputFormats.h"

namespace quorvane {

// Exit statuses of the conversion mode.
enum ConversionStatus : int {
  kExitOk = 0,
  kExitNoInput = 2,  // or another usage error
  kExitUsage = 2,
  kExitLoadFailed = 3,
  kExitWriteFailed = 5,
  kExitWouldOverwriteInput = 6,
};

// Conversion mode is chosen when any argument after the program name holds
// a "/".
bool IsConversionMode(const std::vector<std::string>& args);

// A list operation of the command line, run on the loaded list before it is
// written: "/m=FILE" merges FILE in, "/r=FILE" removes what FILE holds,
// "/f=PATTERN" filters the sets.
struct ListStep {
  enum class Kind { Merge, Remove, Filter };
  Kind kind;
  std::string value;  // the file or the pattern
};

// What the arguments ask for: input, output (empty = default), kind, and the
// list operations in the order they stand.
struct ConversionRequest {
  bool hasInput = false;
  std::string inputPath;
  std::string outputPath;
  OutputKind kind = OutputKind::ClrMameProDat;
  std::vector<ListStep> steps;
  // For every "/f=": keep the matching sets (else remove them), match the
  // descriptions (else the names), let letter case not matter.
  bool keepMatching = false;
  bool matchDescriptions = false;
  bool ignoreCase = false;
};
ConversionRequest ParseConversionArguments(const std::vector<std::string>& args);

// Loads the input, links it, runs the list operations and writes it in the
// chosen kind. Prints the operations' messages, one line each, and on failure
// one line naming the file and the cause; returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors);

}  // namespace quorvane
