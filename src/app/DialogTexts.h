#pragma once

#include <map>
#include <string>

class QWidget;

namespace quorvane {

// Dialog ids: the sections of a language file.
enum DialogId : int {
  kDialogAbout = 100,
  kDialogMain = 102,
  kDialogFileType = 106,
  kDialogProgress = 124,
  kDialogServer = 130,
  kDialogFilter = 133,
  kDialogSettings = 137,
  kDialogIrc = 140,
  kDialogScanOptions = 143,
  kDialogMultiFile = 144,
  kDialogGoodLog = 145,
  kDialogUnsavedChanges = 146,
};

// The name of a widget property that keeps a label's text out of language
// files (texts the program composes, such as the version line).
inline constexpr const char* kComposedText = "quorvaneComposedText";

// Makes the dialog texts of a language file the ones every dialog shows from
// now on; an empty table restores German.
void SetDialogTexts(std::map<int, std::map<std::string, std::string>> texts);

// Gives `dialog` its title ("Caption") and the texts of its named labels,
// buttons and group boxes from the active language file; widgets the file
// does not name keep their built-in German text. Every dialog calls this
// once its widgets exist.
void ApplyDialogTexts(QWidget& dialog, int dialogId);

}  // namespace quorvane
