#pragma once

#include <functional>

#include "import/TextFile.h"

namespace quorvane {

class SetList;

// Runs the body of a reader. A cancel closes the file, empties the list and
// gives false; the reader then returns 2. Otherwise the file is closed
// after the body and the result is true.
bool ReadUntilCancel(SetList& list, TextFile& file, const std::function<void()>& body);

}  // namespace quorvane
