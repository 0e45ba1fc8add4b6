#pragma once

#include <string>

class QWidget;

namespace quorvane {

class FileChooser;

// Asks for a folder (the scan, the output folder of the multi-file
// conversion). Set the fields, Run, then read `selectedPath`.
class FolderPicker {
 public:
  // Shows the chooser's folder dialog over `owner`: titled `title` ("Open"
  // when empty), starting in `initialFolder`, else in `rootFolder`. True
  // with `selectedPath` set when a folder was chosen; false on cancel.
  bool Run(FileChooser& files, QWidget* owner);

  std::string selectedPath;
  std::string rootFolder;
  std::string initialFolder;
  std::string title;
};

}  // namespace quorvane
