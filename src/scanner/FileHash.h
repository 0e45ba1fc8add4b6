#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/FileError.h"

namespace quorvane {

// Called now and then while a large file is read, so that a cancel request
// can end the work (it throws ExCancel); may be empty.
using PollFunction = std::function<void()>;

// The CRC-32 of the whole file, read in blocks of 4096 bytes; 0 when the
// file cannot be opened or read, or is no regular file (a FIFO or device is
// never opened).
uint32_t FileCrc32(const std::string& path);

// The MD5 text of the whole file. When the file cannot be opened or read,
// returns an empty string and fills `error`.
std::string FileMd5(const std::string& path, FileError& error, const PollFunction& poll = {});

// Opens a path for reading only if it is a regular file; a FIFO or device is
// never waited on. Returns the descriptor (and the file's size when asked)
// or -1 with errno set (ENXIO for a file that is not regular).
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr);

}  // namespace quorvane
