#include <string_view>

#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "export/PlainListFrame.h"
#include "model/SetList.h"

namespace quorvane {

namespace {

// Names and descriptions come from list files anyone can write: "&", "<",
// ">" and double quotes are escaped so they can neither break the page nor
// add markup.
void AppendHtml(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

// The set name as part of an address: every byte but the unreserved
// characters and !$'()*+,;=:@ is percent-encoded, so "#", "?", "%", "/",
// blanks and non-ASCII bytes stay part of the file name.
void AppendUrlPath(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alphanumeric =
        (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
    if (alphanumeric || std::string_view("-._~!$'()*+,;=:@").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

// True when an address made of `base` and `name` would be read as starting
// with a scheme that the name brought: a ":" in its first segment (up to the
// first "/", "?" or "#") when the base ends no segment of its own. A set named
// "javascript:alert(1)//" with an empty base would otherwise give a link that
// runs script when clicked. Every "/", "?" and "#" of the name is encoded, so
// its first segment is all of it.
bool NameWouldGiveScheme(std::string_view base, std::string_view name) {
  return base.find_first_of(":/?#") == std::string_view::npos && name.find(':') != std::string_view::npos;
}

}  // namespace

// An HTML page with a download link per set: the list's link base, the set
// name and ".zip"; the link text is the description, else the name.
Result WriteLinkList(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::LinkList, context, [&](OutputFile& file) {
    const std::string& title = ListTitle(list);
    std::string head = "<head>\n";
    if (!title.empty()) {
      head += "  <title>";
      AppendHtml(head, title);
      head += "</title>\n";
    }
    head += "</head>\n\n<body>\n";
    if (!title.empty()) {
      head += "  <h2>";
      AppendHtml(head, title);
      head += "</h2>\n\n";
    }
    file.Write(head);
    std::string base;
    AppendHtml(base, list.linkBase);
    const SetSections sections{"  <h3>---[ GAMES ]---</h3>\n\n", "  <h3>---[ RESOURCES ]---</h3>\n\n"};
    WriteSetSections(list, file, context, sections, [&](std::string& out, const SetRecord& set) {
      out += "  <a href=\"";
      // "./" keeps such an address relative and resolves it to the same file;
      // ordinary names are written without it.
      if (NameWouldGiveScheme(list.linkBase, set.name)) out += "./";
      out += base;
      AppendUrlPath(out, set.name);
      out += ".zip\">";
      AppendHtml(out, set.description.empty() ? set.name : set.description);
      out += "</a><br>\n";
    });
    file.Write("</body>\n");
  });
}

}  // namespace quorvane
