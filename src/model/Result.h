#pragma once

#include <string>

#include "model/FileError.h"

namespace quorvane {

// What every reader, writer, maintenance routine and list operation gives
// back. The numbers are those the program has always used.
enum class Result : int {
  Failed = 0,  // the file could not be opened or created, or held nothing usable
  Done = 1,
  Cancelled = 2,  // the user cancelled; the operation has undone what it began
  Empty = 3,      // done, but the list holds no sets afterwards
};

// What a reading operation (a load, a folder scan) gives back: its result
// and, when a file or folder could not be read, which one and why. The
// command that started it shows that error instead of its usual failure text.
struct ReadResult {
  Result result = Result::Failed;
  FileError fileError;
};

}  // namespace quorvane
