#include <string>
#include <string_view>

#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "model/SetList.h"
#include "platform/CodePage.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Bytes that need more than copying: the markup characters, control
// characters and every byte of a multi-byte character (checked for UTF-8).
struct SpecialBytes {
  bool of[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) of[c] = true;
    for (int c = 0x80; c <= 0xFF; ++c) of[c] = true;
    for (const char c : {'&', '<', '>', '"'}) of[static_cast<unsigned char>(c)] = true;
  }
};
constexpr SpecialBytes kSpecial;

// Appends `text` escaped for an attribute value or element text. The file is
// UTF-8: text that is not valid UTF-8 comes from a single-byte list and is
// taken as Windows-1252. Tab, CR and LF are written as references so that
// they survive the normalization of attribute values; the other control
// characters cannot stand in an XML 1.0 document at all and become "?".
void AppendEscaped(std::string& out, std::string_view text) {
  size_t plain = 0;
  while (plain < text.size() && !kSpecial.of[static_cast<unsigned char>(text[plain])]) ++plain;
  if (plain == text.size()) {
    out += text;
    return;
  }
  std::string converted;
  if (!IsValidUtf8(text)) {
    converted = Cp1252ToUtf8(text);
    text = converted;
  }
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c; break;
    }
  }
}

void AppendAttribute(std::string& out, std::string_view key, std::string_view value) {
  out += ' ';
  out += key;
  out += "=\"";
  AppendEscaped(out, value);
  out += '"';
}

void AppendElement(std::string& out, std::string_view indent, std::string_view tag, std::string_view value) {
  out += indent;
  out += '<';
  out += tag;
  out += '>';
  AppendEscaped(out, value);
  out += "</";
  out += tag;
  out += ">\n";
}

class XmlDatWriter {
 public:
  XmlDatWriter(const SetList& list, OutputFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context) {}

  void Write() {
    total_ = static_cast<double>(list_.RomCount());
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n\n"
        "<datafile>\n";
    AppendHeader(out);
    file_.Write(out);
    for (const SetRecord& set : list_.games) WriteSet(set, true);
    for (const SetRecord& set : list_.resources) WriteSet(set, false);
    file_.Write("</datafile>\n");
  }

 private:
  // Name, description, version and author are required by the DTD once
  // there is a header; the others are written when given.
  void AppendHeader(std::string& out) {
    const DatHeader& h = list_.header;
    const std::string_view fields[] = {h.name,   h.description, h.category, h.version, h.date,
                                       h.author, h.email,       h.homepage, h.url,     h.comment};
    bool any = false;
    for (const std::string_view field : fields) any = any || !field.empty();
    if (!any) return;
    out += "\t<header>\n";
    AppendElement(out, "\t\t", "name", h.name);
    AppendElement(out, "\t\t", "description", h.description);
    if (!h.category.empty()) AppendElement(out, "\t\t", "category", h.category);
    AppendElement(out, "\t\t", "version", h.version);
    if (!h.date.empty()) AppendElement(out, "\t\t", "date", h.date);
    AppendElement(out, "\t\t", "author", h.author);
    if (!h.email.empty()) AppendElement(out, "\t\t", "email", h.email);
    if (!h.homepage.empty()) AppendElement(out, "\t\t", "homepage", h.homepage);
    if (!h.url.empty()) AppendElement(out, "\t\t", "url", h.url);
    if (!h.comment.empty()) AppendElement(out, "\t\t", "comment", h.comment);
    out += "\t</header>\n";
  }

  // Sets as the ClrMamePro writer has them: only named sets that hold ROMs
  // or samples; parents from the links, so a parent missing from the list is
  // not named. A resource is a game marked as BIOS.
  void WriteSet(const SetRecord& set, bool game) {
    context_.PollCancel();
    if (set.name.empty() || (set.roms.empty() && set.samples.empty())) return;
    line_.clear();
    line_ += "\t<game";
    AppendAttribute(line_, "name", set.name);
    if (!game) line_ += " isbios=\"yes\"";
    if (game && set.cloneOf != nullptr) AppendAttribute(line_, "cloneof", set.cloneOf->name);
    if (game && set.romOf != nullptr) AppendAttribute(line_, "romof", set.romOf->name);
    if (game && set.sampleOf != nullptr) AppendAttribute(line_, "sampleof", set.sampleOf->name);
    if (!set.rebuildTo.empty()) AppendAttribute(line_, "rebuildto", set.rebuildTo);
    line_ += ">\n";
    AppendElement(line_, "\t\t", "description", set.description.empty() ? set.name : set.description);
    if (!set.year.empty()) AppendElement(line_, "\t\t", "year", set.year);
    if (!set.manufacturer.empty()) AppendElement(line_, "\t\t", "manufacturer", set.manufacturer);
    // The DTD has the ROMs before the disks.
    for (const bool disks : {false, true}) {
      for (const RomRecord& rom : set.roms) {
        if (rom.IsDisk() != disks) continue;
        context_.PollCancel();
        if (!rom.name.empty()) AppendRom(rom, game);
        done_ += 1;
        context_.ReportProgress(done_, total_);
      }
    }
    for (const SampleRecord& sample : set.samples) {
      context_.PollCancel();
      if (sample.name.empty()) continue;
      line_ += "\t\t<sample";
      AppendAttribute(line_, "name", sample.name);
      line_ += "/>\n";
    }
    line_ += "\t</game>\n";
    file_.Write(line_);
  }

  void AppendRom(const RomRecord& rom, bool game) {
    const bool disk = rom.IsDisk();
    line_ += disk ? "\t\t<disk" : "\t\t<rom";
    AppendAttribute(line_, "name", rom.name);
    if (game && rom.merge != nullptr) AppendAttribute(line_, "merge", rom.merge->name);
    if (rom.size != 0) {
      line_ += " size=\"";
      AppendUnsigned(line_, rom.size);
      line_ += '"';
    }
    // As in a ClrMamePro DAT: a ROM of known size has a CRC, unless nobody
    // has dumped it; a disk has one only when it is known.
    const bool crc = rom.crc != 0 || (!disk && rom.size != 0 && rom.status != DumpStatus::NoDump);
    if (crc) {
      line_ += " crc=\"";
      AppendHex8(line_, rom.crc);
      line_ += '"';
    }
    if (rom.HasMd5()) AppendAttribute(line_, "md5", rom.md5);
    if (rom.HasSha1()) {
      line_ += " sha1=\"";
      rom.sha1.AppendHex(line_);
      line_ += '"';
    }
    if (rom.status != DumpStatus::Good) AppendAttribute(line_, "status", DumpStatusWord(rom.status));
    line_ += "/>\n";
  }

  const SetList& list_;
  OutputFile& file_;
  OperationContext& context_;
  std::string line_;
  double total_ = 0;
  double done_ = 0;
};

}  // namespace

Result WriteXmlDat(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::XmlDat, context,
                       [&](OutputFile& file) { XmlDatWriter(list, file, context).Write(); });
}

}  // namespace quorvane
