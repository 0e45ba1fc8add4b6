/*
 * Installs, for the report's lifetime, a registry problem handler that turns each problem into a
 * warning naming the settings path. The destructor removes the handler again.
 */
#include "settings/SettingsProblems.h"

#include "platform/Registry.h"
#include "platform/StringTable.h"

namespace quorvane {

SettingsProblemReport::SettingsProblemReport(Messenger& messenger, bool fileProblems) {
  // The lambda holds a reference to messenger, so the messenger has to outlive this report;
  // fileProblems is captured by value.
  SetRegistryProblemHandler([&messenger, fileProblems](RegistryProblem problem, const std::string& path) {
    switch (problem) {
      case RegistryProblem::WriteFailed:
        messenger.ShowMessage(kStrSettingsNotSaved, kStrCaptionWarning, MessageIcon::Exclamation, {path});
        break;
      case RegistryProblem::Damaged:
        if (fileProblems)
          messenger.ShowMessage(kStrSettingsDamaged, kStrCaptionWarning, MessageIcon::Exclamation, {path});
        break;
      case RegistryProblem::Unreadable:
        if (fileProblems) {
          messenger.ShowMessage(kStrSettingsUnreadable, kStrCaptionWarning, MessageIcon::Exclamation, {path});
        }
        break;
    }
  });
}

// Clearing the handler keeps later problems from reaching a messenger that may be gone.
SettingsProblemReport::~SettingsProblemReport() { SetRegistryProblemHandler(nullptr); }

}  // namespace quorvane
