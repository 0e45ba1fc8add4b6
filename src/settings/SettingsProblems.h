#pragma once

#include "model/Messenger.h"

namespace quorvane {

// Tells the user of trouble with the settings file while it lives, each kind
// once: a change that could not be saved (message 152; the values apply
// until the program ends) and, with `fileProblems`, a file that is damaged
// or cannot be read and so gives the defaults (messages 150 and 151). The
// command line asks for both, as its run depends on the settings without
// showing them; the window shows the settings in its dialogs and asks only
// for failed saves.
class SettingsProblemReport {
 public:
  SettingsProblemReport(Messenger& messenger, bool fileProblems);
  ~SettingsProblemReport();
  SettingsProblemReport(const SettingsProblemReport&) = delete;
  SettingsProblemReport& operator=(const SettingsProblemReport&) = delete;
};

}  // namespace quorvane
