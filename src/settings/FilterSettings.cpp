/*
 * Moves the filter dialog's four values between the hive and FilterSettings. Loading reads them
 * all from one snapshot, and storing writes them all through one commit.
 */
#include "settings/FilterSettings.h"

namespace quorvane {

void LoadFilterSettings(FilterSettings& current) {
  const SettingsReader stored;
  stored.Read(settings::kFilterText, current.text);
  stored.Read(settings::kFilterMode, current.mode);
  stored.Read(settings::kFilterField, current.field);
  stored.Read(settings::kFilterCase, current.matchCase);
}

void StoreFilterSettings(const FilterSettings& values) {
  SettingsWriter writer;
  writer.Set(settings::kFilterText, values.text);
  writer.Set(settings::kFilterMode, values.mode);
  writer.Set(settings::kFilterField, values.field);
  writer.Set(settings::kFilterCase, values.matchCase);
  // Nothing reaches the hive before this point; the four queued values land in one replacement of
  // the hive file.
  writer.Commit();
}

}  // namespace quorvane
