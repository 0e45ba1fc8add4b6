#include "import/GoodRenameLogReader.h"

#include <string_view>

#include "import/ListSource.h"
#include "import/ReaderFrame.h"
#include "import/TextFile.h"
#include "model/SetList.h"
#include "util/AuthorName.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

struct LineForm {
  std::string_view opening;
  std::string_view separator;
};

// Markers are case-sensitive; two blanks stand before the O.
constexpr LineForm kShortForm{"N: \"", "\"  O: \""};
constexpr LineForm kLongForm{"New: \"", "\"  Old: \""};

// The new or the old name of a line of the given form: the new name runs from
// the opening marker to the separator, the old name from the separator to
// the line's last character (its closing quote), which is dropped.
std::string_view NameOfLine(std::string_view line, const LineForm& form, bool oldName) {
  const size_t opening = line.find(form.opening);
  const size_t separator = line.find(form.separator);
  if (oldName) {
    const size_t begin = separator + form.separator.size();
    return begin < line.size() ? line.substr(begin, line.size() - 1 - begin) : std::string_view();
  }
  const size_t begin = opening + form.opening.size();
  return separator > begin ? line.substr(begin, separator - begin) : std::string_view();
}

bool HasForm(std::string_view line, const LineForm& form) {
  return line.find(form.opening) != std::string_view::npos && line.find(form.separator) != std::string_view::npos;
}

void ReadNames(SetList& list, TextFile& file, bool useOldNames, OperationContext& context) {
  std::string_view line;
  while (file.ReadLine(line)) {
    context.PollCancel();
    std::string_view name;
    if (HasForm(line, kShortForm)) {
      name = NameOfLine(line, kShortForm, useOldNames);
    } else if (HasForm(line, kLongForm)) {
      name = NameOfLine(line, kLongForm, useOldNames);
    }
    name = StripQuotes(name);
    if (!name.empty()) {
      SetRecord set;
      set.name = name;
      set.description = name;
      RomRecord rom;
      rom.name = name;
      rom.extensionCut = true;  // the log names ROMs without their extension
      set.roms.push_back(std::move(rom));
      list.games.push_back(std::move(set));
    }
    context.ReportFileProgress(file.Position(), file.Length());
  }
}

}  // namespace

Result ReadGoodRenameLog(SetList& list, const ListSource& source, const std::string& userName, bool useOldNames,
                         OperationContext& context) {
  return ReadListText(list, source, context, [&](TextFile& file) {
    DatHeader& header = list.header;
    header.name = FileTitle(list.filePath);
    header.version = useOldNames ? "old names" : "new names";
    header.description = header.name + " (" + header.version + ")";
    header.author = userName;
    header.namePrefix = UserNamePrefix(userName, "");
    ReadNames(list, file, useOldNames, context);
  });
}

}  // namespace quorvane
