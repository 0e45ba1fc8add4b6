#include <string_view>

#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "export/PlainListFrame.h"
#include "model/SetList.h"
#include "platform/CodePage.h"
#include "util/FileNameUtil.h"

namespace quorvane {

namespace {

// The command interpreter reads at most this many characters of a line.
constexpr size_t kMaxCommandLength = 127;
// "copy \"" + name + ".*\" _temp"
constexpr size_t kCopyFrame = 15;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The title as text of an "echo" line: "^" makes & | < > ^ plain text and
// "%%" a plain percent sign, so no title can run a command or expand a
// variable; a line break would end the command, so it becomes a blank.
void AppendEchoText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
      case '|':
      case '<':
      case '>':
      case '^':
        out += '^';
        out += c;
        break;
      case '%': out += "%%"; break;
      case '\r':
      case '\n': out += ' '; break;
      default: out += c; break;
    }
  }
}

// The copy pattern of a set: the name in the console's code page 850, with
// every character the quoted pattern cannot hold as it is ("%" would expand
// a variable, a double quote would end the quotes, a line break the command)
// as the wildcard "?", which still matches the archive.
std::string CopyPattern(std::string_view name) {
  std::string pattern = Utf8ToCp850(name);
  for (char& c : pattern) {
    if (c == '%' || c == '"' || IsLineBreak(c)) c = '?';
  }
  // A name too long for one command keeps its start and its end around a "*".
  if (pattern.size() + kCopyFrame > kMaxCommandLength) {
    pattern = pattern.substr(0, 56) + "*" + pattern.substr(pattern.size() - 55);
  }
  return pattern;
}

// The folder name of the rename line: the description made safe for file
// names; "%" is doubled so it stays part of the name, and line breaks become
// blanks.
std::string RenameTarget(const std::string& description) {
  std::string safe = description;
  MakeFileNameSafe(safe);
  std::string out;
  for (char c : safe) {
    if (c == '%') {
      out += "%%";
    } else {
      out += IsLineBreak(c) ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

// A batch file for the Windows command interpreter that copies the archives
// of the listed sets into "_temp" and renames that folder after the list.
Result WriteBatchFile(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::BatchFile, context, [&](OutputFile& file) {
    std::string head = "@echo off\n";
    const std::string& title = ListTitle(list);
    if (!title.empty()) {
      head += "echo ";
      AppendEchoText(head, title);
      head += "\n";
    }
    head += "echo Copying files...\nmd _temp\n\n";
    file.Write(head);
    SetSections sections{"echo ---[ GAMES ]---\n\n", "echo ---[ RESOURCES ]---\n\n"};
    sections.countWrittenOnly = true;
    WriteSetSections(list, file, context, sections, [](std::string& out, const SetRecord& set) {
      out += "copy \"";
      out += CopyPattern(set.name);
      out += ".*\" _temp\n";
    });
    file.Write("\nrename _temp \"_" + RenameTarget(list.header.description) + "\"\n\necho Finished.\n");
  });
}

}  // namespace quorvane
