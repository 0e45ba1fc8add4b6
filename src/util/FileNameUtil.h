#pragma once

#include <string>

namespace quorvane {

// Makes a list description usable as a file name: "/" "\" "|" become "-",
// "?" "*" "<" ">" become "_", a double quote becomes an apostrophe.
void MakeFileNameSafe(std::string& text);

}  // namespace quorvane
