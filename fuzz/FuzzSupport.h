#pragma once

// What the reader fuzz targets share: the input as bytes in memory, a user
// name so the name prefixes are made, and a run of every writer over what
// the whole load gave.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/OutputFormats.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "model/OperationContext.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/SaveList.h"

namespace quorvane::fuzz {

// The writers' output file; removed when the fuzzer ends.
inline const std::string& OutputPath() {
  static const std::string path = [] {
    std::string name = "/tmp/quorvane_fuzz_" + std::to_string(getpid()) + ".out";
    std::atexit([] { std::remove(OutputPath().c_str()); });
    return name;
  }();
  return path;
}

// The input bytes; when `prefix` is given, it is put in front of the inputs
// whose first byte is odd, so the reader gets past detection.
inline std::string Input(const uint8_t* data, size_t size, const char* prefix) {
  std::string bytes;
  if (prefix != nullptr && size > 0 && (data[0] & 1)) bytes = prefix;
  bytes.append(reinterpret_cast<const char*>(data), size);
  return bytes;
}

inline ReadOptions Options(bool useOldNames = true) {
  ReadOptions options;
  options.userName = "Chris";
  options.useOldNames = useOldNames;
  return options;
}

// Detection, the whole load with linking, and every writer over what it gave.
inline void LoadAndWriteEverything(const std::string& bytes, const char* name) {
  SilentContext context;
  const ListSource source = ListSource::Bytes(bytes, name);
  DetectFileKind(source);
  SetList list;
  if (LoadFile(list, source, true, Options(), context).result != Result::Done) return;
  for (const OutputFormat& format : OutputFormats()) SaveList(list, OutputPath(), format.kind, context);
}

}  // namespace quorvane::fuzz
