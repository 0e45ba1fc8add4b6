// Feeds arbitrary bytes through the GoodTools rename-log reader (old and new
// names), the loader and the writers; a rename line is forced on half the
// inputs so detection takes the file for a rename log.
#include "FuzzSupport.h"
#include "import/GoodRenameLogReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quorvane::fuzz::UseOwnRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = quorvane::fuzz::WriteInput(data, size, "N: \"new\"  O: \"old\"\n");
  if (path.empty()) return 0;
  for (bool useOldNames : {true, false}) {
    quorvane::SetList direct;
    quorvane::ReadGoodRenameLog(direct, path, useOldNames);
  }
  quorvane::fuzz::LoadAndWriteEverything(path);
  return 0;
}
