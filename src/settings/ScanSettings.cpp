/*
 * Loads and stores the scan options; the stored Subfolders flag is kept as the inverse of
 * ScanOptions::stripPaths.
 */
#include "settings/ScanSettings.h"

namespace quorvane {

ScanOptions LoadScanSettings(bool pathsOffByDefault) { return ScanSettingsFrom(SettingsReader(), pathsOffByDefault); }

ScanOptions ScanSettingsFrom(const SettingsReader& stored, bool pathsOffByDefault) {
  // This is the fallback for a lacking Subfolders value: false with pathsOffByDefault, else the
  // declared true.
  bool keepPaths = !pathsOffByDefault && settings::kScanSubfolders.defaultValue;
  stored.Read(settings::kScanSubfolders, keepPaths);
  ScanOptions options;
  options.stripPaths = !keepPaths;
  options.dontCutExt = stored.Get(settings::kScanDontCutExt);
  options.createMd5 = stored.Get(settings::kScanCreateMd5);
  options.gameCase = stored.Get(settings::kScanGameCase);
  options.romCase = stored.Get(settings::kScanRomCase);
  return options;
}

void StoreScanSettings(const ScanOptions& options) {
  SettingsWriter writer;
  // The flag is stored inverted back, so a load right after this store gives the same stripPaths.
  writer.Set(settings::kScanSubfolders, !options.stripPaths);
  writer.Set(settings::kScanDontCutExt, options.dontCutExt);
  writer.Set(settings::kScanCreateMd5, options.createMd5);
  writer.Set(settings::kScanGameCase, options.gameCase);
  writer.Set(settings::kScanRomCase, options.romCase);
  writer.Commit();
}

}  // namespace quorvane
