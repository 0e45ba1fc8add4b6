/*
 * Writes the Get list by way of WriteListFile: the list's title and a blank line, then one "get
 * NAME.zip" line per named set, with games and resources under their own headings.
 */
#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "export/PlainListFrame.h"
#include "model/SetList.h"

namespace quorvane {

// A request line per set ("get name.zip") under the list's title.
Result WriteGetList(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::GetList, context, [&](OutputFile& file) {
    const std::string& title = ListTitle(list);
    // An empty title writes neither the title nor the blank line, so the games heading starts the
    // file.
    if (!title.empty()) file.Write(title + "\n\n");
    const SetSections sections{"---[ GAMES ]---\n\n", "---[ RESOURCES ]---\n\n"};
    WriteSetSections(list, file, context, sections, [](std::string& out, const SetRecord& set) {
      out += "get ";
      out += set.name;
      out += ".zip\n";
    });
  });
}

}  // namespace quorvane
