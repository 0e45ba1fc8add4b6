// Feeds arbitrary bytes through the GoodTools rename-log reader (old and new
// names), the loader and the writers; a rename line is forced on half the
// inputs so detection takes the input for a rename log.
#include "FuzzSupport.h"
#include "import/GoodRenameLogReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "N: \"new\"  O: \"old\"\n");
  quorvane::SilentContext context;
  for (bool useOldNames : {true, false}) {
    quorvane::SetList direct;
    quorvane::ReadGoodRenameLog(direct, quorvane::ListSource::Bytes(bytes, "fuzz.txt"), "Chris", useOldNames, context);
  }
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.txt");
  return 0;
}
