/*
 * Gets the folder-scan options by loading them from the stored scan settings.
 */
#include "scanner/ScanOptions.h"

#include "settings/ScanSettings.h"

namespace quorvane {

ScanOptions ReadScanOptions(bool pathsOffByDefault) { return LoadScanSettings(pathsOffByDefault); }

}  // namespace quorvane
