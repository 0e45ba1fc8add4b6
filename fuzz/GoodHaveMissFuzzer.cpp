// Feeds arbitrary bytes through the GoodTools have/miss reader, the loader
// and the writers; a summary line is forced on half the inputs so detection
// takes the input for a have list.
#include "FuzzSupport.h"
#include "import/GoodHaveMissReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "You have 1 of 2 known X (1) roms\n");
  quorvane::SilentContext context;
  quorvane::SetList direct;
  quorvane::ReadGoodHaveMiss(direct, quorvane::ListSource::Bytes(bytes, "fuzz.txt"), "Chris", context);
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.txt");
  return 0;
}
