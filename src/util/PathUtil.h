#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Paths are byte strings; components are separated by "/".

// The path up to and including its last "/"; empty when there is none.
std::string FileFolder(std::string_view path);

// The last path component without its last "." and what follows it
// (the whole component when it holds no dot).
std::string FileTitle(std::string_view path);

// The text after the last "." of the last path component; empty when that
// component holds no dot, so "my.dats/list" has no extension.
std::string FileExtension(std::string_view path);

// A folder path without its trailing "/" (the file system root stays "/").
std::string TrimFolder(std::string_view folder);

// The name of a folder: its last component, dots included ("roms.v2");
// trailing "/" do not count; the root is "/".
std::string FolderName(std::string_view folder);

}  // namespace quorvane
