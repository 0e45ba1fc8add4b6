#include "scanner/ScanOptions.h"

#include "platform/Registry.h"

namespace quorvane {

ScanOptions ReadScanOptions(bool pathsOffByDefault) {
  uint32_t subfolders = pathsOffByDefault ? 0 : 1;
  uint32_t dontCutExt = 0;
  uint32_t createMd5 = 0;
  ScanOptions options;
  ReadRegDword(kRegScan, kScanSubfolders, subfolders);
  ReadRegDword(kRegScan, kScanDontCutExt, dontCutExt);
  ReadRegDword(kRegScan, kScanCreateMd5, createMd5);
  ReadRegDword(kRegScan, kScanGameCase, options.gameCase);
  ReadRegDword(kRegScan, kScanRomCase, options.romCase);
  options.stripPaths = subfolders == 0;
  options.dontCutExt = dontCutExt != 0;
  options.createMd5 = createMd5 != 0;
  return options;
}

}  // namespace quorvane
