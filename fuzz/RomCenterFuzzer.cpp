// Feeds arbitrary bytes through the RomCenter DAT reader, the loader and the
// writers; a "[GAMES]" line is forced on half the inputs so detection takes
// the input for a RomCenter DAT.
#include "FuzzSupport.h"
#include "import/RomCenterReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "[GAMES]\n");
  quorvane::SilentContext context;
  quorvane::SetList direct;
  quorvane::ReadRomCenterDat(direct, quorvane::ListSource::Bytes(bytes, "fuzz.dat"), context);
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.dat");
  return 0;
}
