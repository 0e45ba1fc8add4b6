// Feeds arbitrary bytes through the scan-log reader, the loader and the
// writers; a set header is forced on half the inputs so detection takes the
// file for a log.
#include "FuzzSupport.h"
#include "import/ClrMameProLogReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quorvane::fuzz::UseOwnRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = quorvane::fuzz::WriteInput(data, size, "Game [FOLDER: game]\n");
  if (path.empty()) return 0;
  quorvane::SetList direct;
  quorvane::ReadClrMameProLog(direct, path);
  quorvane::fuzz::LoadAndWriteEverything(path);
  return 0;
}
