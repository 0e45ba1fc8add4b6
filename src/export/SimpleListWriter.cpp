#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "export/PlainListFrame.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"

namespace quorvane {

// The set names, one a line, under the title and the statistics line.
Result WriteSimpleList(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::SimpleList, context, [&](OutputFile& file) {
    std::string head;
    const std::string& title = ListTitle(list);
    if (!title.empty()) head += title + "\n";
    const std::string extraInfo = ExtraInfoLine(list.statistics);
    if (!extraInfo.empty()) head += extraInfo + "\n";
    head += "\n";
    file.Write(head);
    WriteSetSections(list, file, context, SetSections{}, [](std::string& out, const SetRecord& set) {
      out += set.name;
      out += '\n';
    });
  });
}

}  // namespace quorvane
