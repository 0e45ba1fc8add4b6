// Feeds arbitrary bytes through the XML reader, folding, linking and the
// writers; a leading "<datafile>" is forced on half the inputs so that
// detection passes and the scanner meets the root it reads.
#include "FuzzSupport.h"
#include "import/XmlDatReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = quorvane::fuzz::Input(data, size, "<?xml version=\"1.0\"?>\n<datafile>");
  quorvane::SilentContext context;
  quorvane::SetList direct;
  quorvane::ReadXmlDat(direct, quorvane::ListSource::Bytes(bytes, "fuzz.xml"), context);
  direct.FoldDuplicates(context);
  direct.LinkSets(context);
  quorvane::fuzz::LoadAndWriteEverything(bytes, "fuzz.xml");
  return 0;
}
