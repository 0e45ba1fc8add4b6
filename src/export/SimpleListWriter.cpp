#include "export/OutputFile.h"
#include "export/PlainListFrame.h"
#include "export/SaveList.h"
#include "model/SetList.h"

namespace quorvane {

// The set names, one a line, under the title and the statistics line.
int WriteSimpleList(const SetList& list, const std::string& path) {
  return WriteListFile(list, path, ".txt", [&](OutputFile& file) {
    std::string head;
    const std::string& title = ListTitle(list);
    if (!title.empty()) head += title + "\n";
    if (!list.extraInfo.empty()) head += list.extraInfo + "\n";
    head += "\n";
    file.Write(head);
    WriteSetSections(list, file, SetSections{}, [](std::string& out, const SetRecord& set) {
      out += set.name;
      out += '\n';
    });
  });
}

}  // namespace quorvane
