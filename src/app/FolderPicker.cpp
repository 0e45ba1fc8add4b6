/*
 * Shows the chooser's folder dialog using the picker's fields, and keeps a non-empty answer in
 * selectedPath.
 */
#include "app/FolderPicker.h"

#include "app/FileChooser.h"
#include "app/QtText.h"

namespace quorvane {

bool FolderPicker::Run(FileChooser& files, QWidget* owner) {
  FileRequest request;
  request.title = title.empty() ? QStringLiteral("Open") : ToQString(title);
  request.path = initialFolder.empty() ? rootFolder : initialFolder;
  const std::string chosen = files.Folder(owner, request);
  // An empty answer counts as a cancel, so selectedPath keeps whatever it held before.
  if (chosen.empty()) return false;
  selectedPath = chosen;
  return true;
}

}  // namespace quorvane
