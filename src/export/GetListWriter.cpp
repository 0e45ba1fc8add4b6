#include "export/OutputFile.h"
#include "export/PlainListFrame.h"
#include "export/SaveList.h"
#include "model/SetList.h"

namespace quorvane {

// A request line per set ("get name.zip") under the list's title.
int WriteGetList(const SetList& list, const std::string& path) {
  return WriteListFile(list, path, ".txt", [&](OutputFile& file) {
    const std::string& title = ListTitle(list);
    if (!title.empty()) file.Write(title + "\n\n");
    const SetSections sections{"---[ GAMES ]---\n\n", "---[ RESOURCES ]---\n\n"};
    WriteSetSections(list, file, sections, [](std::string& out, const SetRecord& set) {
      out += "get ";
      out += set.name;
      out += ".zip\n";
    });
  });
}

}  // namespace quorvane
