#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Ids of the interface texts. German is built in; a language file replaces
// texts by id (see ReplaceStrings).
enum StringId : int {
  kStrAboutMenu = 101,
  kStrLoadFailed = 102,
  kStrCaptionError = 103,
  kStrIrcSendFailed = 104,
  kStrUrlInvalid = 105,
  kStrPortOutOfRange = 106,
  kStrCaptionWarning = 107,
  kStrLinkCorrected = 108,
  kStrSetsRemoved = 109,
  kStrCaptionInfo = 110,
  kStrListEmpty = 111,
  kStrSetsAdded = 112,
  kStrLoadFilter = 113,
  kStrLoadTitle = 114,
  kStrSaveFilter = 115,
  kStrSaveTitle = 116,
  kStrSaveFailed = 117,
  kStrRemoveTitle = 118,
  kStrMergeTitle = 119,
  kStrStatusLoading = 120,
  kStrStatusLinking = 121,
  kStrStatusSaving = 122,
  kStrStatusComparing = 123,
  kStrDuplicatesFolded = 124,
  kStrCaptionStatus = 125,
  kStrCancelled = 126,
  kStrStatusCopying = 127,
  kStrStatusCleaning = 128,
  kStrStatusIndexing = 129,
  kStrStatusRemoving = 131,
  kStrFilterInvalid = 132,
  kStrRegistryCleared = 133,
  kStrMultiErrors = 134,
  kStrStatusExtracting = 135,
  kStrMultiAllEmpty = 136,
  kStrMultiSomeEmpty = 137,
  kStrStatusCreating = 138,
  kStrStatusJoining = 139,
  kStrZipErrors = 140,
  kStrGoodToolsCrcWarning = 141,
  kStrRomCenterFieldsChanged = 142,
  kStrGoodToolsOptionMissing = 143,
  kStrSettingsDamaged = 150,
  kStrSettingsUnreadable = 151,
  kStrSettingsNotSaved = 152,
  kStrConfirmRemoveAll = 153,
  kStrChooseFolder = 154,
  kStrAppTitle = 57344,
  kStrIntegerRange = 61715,
  kStrFileNotFound = 61857,
  kStrAccessDenied = 61858,
  kStrFileError = 61859,
};

// The text of string `id` (the language file's, else the built-in German);
// empty for an unknown id.
const std::string& LoadString(int id);

// Replaces built-in texts by id, as a language file does; an empty map
// restores German.
void ReplaceStrings(std::map<int, std::string> texts);

// Every built-in id with its German text, in id order (for language files).
const std::map<int, std::string>& BuiltInStrings();

// Fills "%d", "%s" and "%1".."%9" places of a string-table text with `args`
// in order ("%%" stays a single "%").
std::string FormatMessage(std::string_view text, const std::vector<std::string>& args);

}  // namespace quorvane
