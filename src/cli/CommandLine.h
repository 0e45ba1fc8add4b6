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
  kExitIrcFailed = 4,  // the IRC client cannot be reached
  kExitWriteFailed = 5,
  kExitWouldOverwriteInput = 6,
};

// Conversion mode is chosen when an argument after the program name begins
// with one of the options ("/l=", "/s=", "/m=", ...) or is one of the whole
// switches (the kind switches, "/keep", "/desc", "/nocase"). Other arguments
// are files and folders for the window to open (a Linux path holds "/").
bool IsConversionMode(const std::vector<std::string>& args);

// A list operation of the command line, run on the loaded list before it is
// written: "/m=FILE" merges FILE in, "/r=FILE" removes what FILE holds,
// "/f=PATTERN" filters the sets.
struct ListStep {
  enum class Kind { Merge, Remove, Filter };
  Kind kind;
  std::string value;  // the file or the pattern
};

// What "/irc=" sends to the running IRC client after the list is written:
// the list with names, descriptions or both, or the statistics ("extra").
enum class IrcRequest { Names, Descriptions, Both, ExtraInfo, Invalid };

// What the arguments ask for: input, output (empty = default), kind, the
// list operations in the order they stand, and what goes to IRC.
struct ConversionRequest {
  bool hasInput = false;
  std::string inputPath;  // the first input
  // Every "/l=" (or "/L="), in argument order. Several are merged into one
  // list, or with "/o=" each is converted on its own.
  std::vector<std::string> inputPaths;
  std::string outputPath;
  // "/o=FOLDER": each input is converted into the folder, once per kind.
  bool hasOutputFolder = false;
  std::string outputFolder;
  // The first kind switch given in the table's order decides a single
  // output; "/o=" writes every kind given (`kinds`, in the table's order).
  OutputKind kind = OutputKind::ClrMameProDat;
  std::vector<OutputKind> kinds;
  // Whether "/s=" was given: with "/irc=" the list is written only then or
  // when a kind switch is given.
  bool hasOutput = false;
  std::vector<ListStep> steps;
  // For every "/f=": keep the matching sets (else remove them), match the
  // descriptions (else the names), let letter case not matter.
  bool keepMatching = false;
  bool matchDescriptions = false;
  bool ignoreCase = false;
  // Every "/irc=", in the order given.
  std::vector<IrcRequest> irc;
};
ConversionRequest ParseConversionArguments(const std::vector<std::string>& args);

// Loads the input, links it, runs the list operations and writes it in the
// chosen kind, then sends to IRC what "/irc=" asks for. Prints the
// operations' messages, one line each, and on failure one line naming the
// file and the cause; returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& errors);

}  // namespace quorvane
