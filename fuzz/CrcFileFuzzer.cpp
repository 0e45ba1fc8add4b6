// Feeds arbitrary bytes through the CRC-file reader (without a system and as
// the output of GoodTools programs whose extensions depend on the ROM names),
// the loader and the writers; the ".crc" name makes detection take every
// input for a CRC list.
#include "FuzzSupport.h"
#include "import/CrcFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, nullptr);
  quorvane::SilentContext context;
  for (const char* system : {"", "GoodN64", "GoodSMS", "GoodGBx"}) {
    quorvane::SetList direct;
    quorvane::ReadCrcFile(direct, quorvane::ListSource::Bytes(bytes, "fuzz.crc"), system, "Chris", context);
  }
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.crc");
  return 0;
}
