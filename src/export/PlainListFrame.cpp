/*
 * Provides the frame the plain list writers share. ListTitle picks the text a list is headed with.
 * WriteSetSections walks the games, then the resources, collects each set's line in one buffer,
 * and hands that buffer to the OutputFile in chunks.
 */
#include "export/PlainListFrame.h"

#include "export/OutputFile.h"
#include "model/SetList.h"

namespace quorvane {

const std::string& ListTitle(const SetList& list) {
  if (!list.header.description.empty()) return list.header.description;
  if (!list.header.name.empty()) return list.header.name;
  return list.filePath;
}

void WriteSetSections(const SetList& list, OutputFile& file, OperationContext& context, const SetSections& sections,
                      const SetLineBuilder& buildLine) {
  const bool headings = !sections.gamesHeading.empty();
  const double total = static_cast<double>(list.SetCount());
  double count = 0;
  std::string out;
  const auto writePart = [&](const std::vector<SetRecord>& sets) {
    for (const SetRecord& set : sets) {
      context.PollCancel();
      const bool named = !set.name.empty();
      if (named) buildLine(out, set);
      if (named || !sections.countWrittenOnly) {
        count += 1;
        context.ReportProgress(count, total);
      }
      // Writing out the buffer once it holds 64 KiB bounds memory for long lists; whatever remains
      // goes out in the last Write.
      if (out.size() >= 1 << 16) {
        file.Write(out);
        out.clear();
      }
    }
  };
  if (!list.games.empty()) {
    if (headings) out += sections.gamesHeading;
    writePart(list.games);
  }
  if (!list.resources.empty()) {
    // The blank line comes only after games, so a list of resources alone starts with its heading.
    if (headings && !list.games.empty()) out += '\n';
    if (headings) out += sections.resourcesHeading;
    writePart(list.resources);
  }
  file.Write(out);
}

}  // namespace quorvane
