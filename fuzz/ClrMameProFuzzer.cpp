// Feeds arbitrary bytes through detection, the DAT reader, folding, linking
// and the writers; a leading "clrmamepro (" is forced on half the inputs so
// the reader runs whatever the first line holds.
#include "FuzzSupport.h"
#include "import/ClrMameProReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "clrmamepro (\n");
  quorvane::SilentContext context;
  quorvane::SetList direct;
  quorvane::ReadClrMameProDat(direct, quorvane::ListSource::Bytes(bytes, "fuzz.dat"), context);
  direct.FoldDuplicates(context);
  direct.LinkSets(context);
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.dat");
  return 0;
}
