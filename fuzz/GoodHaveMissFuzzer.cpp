// Feeds arbitrary bytes through the GoodTools have/miss reader, the loader
// and the writers; a summary line is forced on half the inputs so detection
// takes the file for a have/miss list.
#include "FuzzSupport.h"
#include "import/GoodHaveMissReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quorvane::fuzz::UseOwnRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = quorvane::fuzz::WriteInput(data, size, "You have 1 of 2 known X (1) roms\n");
  if (path.empty()) return 0;
  quorvane::SetList direct;
  quorvane::ReadGoodHaveMiss(direct, path);
  quorvane::fuzz::LoadAndWriteEverything(path);
  return 0;
}
