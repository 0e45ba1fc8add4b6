// Feeds arbitrary bytes through the scan-log reader, the loader and the
// writers; a set header is forced on half the inputs so detection takes the
// input for a log.
#include "FuzzSupport.h"
#include "import/ClrMameProLogReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "Game [FOLDER: game]\n");
  quorvane::SilentContext context;
  quorvane::SetList direct;
  quorvane::ReadClrMameProLog(direct, quorvane::ListSource::Bytes(bytes, "fuzz.log"), "Chris", context);
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.log");
  return 0;
}
