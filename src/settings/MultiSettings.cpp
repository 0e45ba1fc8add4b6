/*
 * Moves the multi-file dialog's six flags between the hive and MultiSettings. Loading overwrites
 * only the fields whose value the snapshot holds, and storing queues all six and commits them
 * together.
 */
#include "settings/MultiSettings.h"

namespace quorvane {

void LoadMultiSettings(MultiSettings& current) {
  const SettingsReader stored;
  stored.Read(settings::kMultiClrMameProDat, current.makeCmDat);
  stored.Read(settings::kMultiRomCenterDat, current.makeRcDat);
  stored.Read(settings::kMultiBatch, current.makeBatch);
  stored.Read(settings::kMultiSimple, current.makeSimple);
  stored.Read(settings::kMultiGet, current.makeGet);
  // A lacking or non-DWORD value leaves the field as the caller had it.
  stored.Read(settings::kMultiKeepData, current.keepData);
}

void StoreMultiSettings(const MultiSettings& values) {
  SettingsWriter writer;
  writer.Set(settings::kMultiClrMameProDat, values.makeCmDat);
  writer.Set(settings::kMultiRomCenterDat, values.makeRcDat);
  writer.Set(settings::kMultiBatch, values.makeBatch);
  writer.Set(settings::kMultiSimple, values.makeSimple);
  writer.Set(settings::kMultiGet, values.makeGet);
  writer.Set(settings::kMultiKeepData, values.keepData);
  // The six land as 1 or 0 DWORDs in one replacement of the hive file.
  writer.Commit();
}

}  // namespace quorvane
