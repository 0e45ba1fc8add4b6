#pragma once

// What the reader fuzz targets share: the input as a file, an isolated
// registry hive with a user name, and a run of the writers over the result.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/SaveList.h"
#include "import/FileKind.h"
#include "import/LoadFile.h"
#include "model/SetList.h"
#include "platform/Registry.h"

namespace quorvane::fuzz {

inline std::string TemporaryPath(const char* suffix) {
  return "/tmp/quorvane_fuzz_" + std::to_string(getpid()) + suffix;
}

// A hive of the fuzzer's own with a user name, so the name prefixes are made;
// it and the input and output files are removed when the fuzzer ends.
inline void UseOwnRegistry() {
  const std::string hive = TemporaryPath(".reg");
  setenv("QUORVANE_REGISTRY", hive.c_str(), 1);
  WriteRegString(kRegOptions, "Prefix", "Chris");
  std::atexit([] {
    for (const char* suffix : {".reg", ".reg.lock", ".in", ".out"}) std::remove(TemporaryPath(suffix).c_str());
  });
}

// Writes the input as a file; when `prefix` is given, it is put in front of
// the inputs whose first byte is odd, so the reader gets past detection.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* prefix) {
  const std::string path = TemporaryPath(".in");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return std::string();
  if (prefix != nullptr && size > 0 && (data[0] & 1)) std::fputs(prefix, file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  return path;
}

// Detection, the whole load with linking, and every writer over what it gave.
inline void LoadAndWriteEverything(const std::string& path) {
  DetectFileKind(path);
  SetList list;
  if (LoadFile(list, path, true) != kResultDone) return;
  const std::string output = TemporaryPath(".out");
  for (int kind : {kOutClrMameProDat, kOutRomCenterDat, kOutBatchFile, kOutSimpleList, kOutGetList, kOutLinkList}) {
    SaveList(list, output, kind);
  }
}

}  // namespace quorvane::fuzz
