// Feeds arbitrary bytes through detection, the DAT reader, folding, linking
// and the writer; a leading "clrmamepro (" is forced on half the inputs so
// the reader runs whatever the first line holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "export/SaveList.h"
#include "import/ClrMameProReader.h"
#include "import/FileKind.h"
#include "import/LoadFile.h"
#include "model/SetList.h"

namespace {

std::string TemporaryPath() {
  static const std::string path = "/tmp/quorvane_fuzz_" + std::to_string(getpid()) + ".dat";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = TemporaryPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0 && (data[0] & 1)) std::fputs("clrmamepro (\n", file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  quorvane::DetectFileKind(path);
  quorvane::SetList list;
  if (quorvane::LoadFile(list, path, true) != 0) quorvane::WriteClrMameProDat(list, path + ".out");
  quorvane::SetList direct;
  quorvane::ReadClrMameProDat(direct, path);
  direct.FoldDuplicates();
  direct.LinkSets();
  return 0;
}
