#pragma once

#include <string>

#include "export/OutputFormats.h"

namespace quorvane {

class SetList;

// Where a list of `kind` is written for a path the user gave: an empty path
// means beside the list's file `listPath`, named after it; a path without
// extension gets the kind's extension. Writers follow the same rule, so this
// is also the file they really write.
std::string CompleteOutputPath(const std::string& given, const std::string& listPath, OutputKind kind);

// The file the save dialog proposes: the list's description made safe for a
// file name, with the kind's extension, in the last save folder (else in the
// folder of the list's file).
std::string ProposeOutputPath(const SetList& list, const std::string& saveFolder, OutputKind kind);

}  // namespace quorvane
