#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "export/OutputFormats.h"

namespace quorvane {

// Exit statuses of the conversion mode.
enum ConversionStatus : int {
  kExitOk = 0,
  kExitNoInput = 2,
  kExitLoadFailed = 3,
  kExitWriteFailed = 5,
  kExitWouldOverwriteInput = 6,
};

// Conversion mode is chosen when any argument after the program name holds
// a "/".
bool IsConversionMode(const std::vector<std::string>& args);

// What the arguments ask for: input, output (empty = default) and kind.
struct ConversionRequest {
  bool hasInput = false;
  std::string inputPath;
  std::string outputPath;
  OutputKind kind = OutputKind::ClrMameProDat;
};
ConversionRequest ParseConversionArguments(const std::vector<std::string>& args);

// Loads the input, links it and writes it in the chosen kind. Prints nothing
// on success and one line naming the file and the cause on failure; returns
// the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors);

}  // namespace quorvane
