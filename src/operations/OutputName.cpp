/*
 * Builds output file paths that end in the output kind's default extension, either completing a
 * path the user gave or proposing one from the list's description.
 */
#include "operations/OutputName.h"

#include "export/OutputFile.h"
#include "model/SetList.h"
#include "util/FileNameUtil.h"
#include "util/PathUtil.h"

namespace quorvane {

std::string CompleteOutputPath(const std::string& given, const std::string& listPath, OutputKind kind) {
  return ResolveOutputPath(given, listPath, DefaultExtension(kind));
}

std::string ProposeOutputPath(const SetList& list, const std::string& saveFolder, OutputKind kind) {
  std::string title = list.header.description;
  MakeFileNameSafe(title);
  // With no save folder given, the folder of the list's own file is used.
  const std::string folder = saveFolder.empty() ? FileFolder(list.filePath) : FileFolder(saveFolder);
  return folder + title + DefaultExtension(kind);
}

}  // namespace quorvane
