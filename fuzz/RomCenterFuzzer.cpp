// Feeds arbitrary bytes through the RomCenter DAT reader, the loader and the
// writers; "[GAMES]" is forced on half the inputs so game lines are read.
#include "FuzzSupport.h"
#include "import/RomCenterReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quorvane::fuzz::UseOwnRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = quorvane::fuzz::WriteInput(data, size, "[GAMES]\n");
  if (path.empty()) return 0;
  quorvane::SetList direct;
  quorvane::ReadRomCenterDat(direct, path);
  quorvane::fuzz::LoadAndWriteEverything(path);
  return 0;
}
