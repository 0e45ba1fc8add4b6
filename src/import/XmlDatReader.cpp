#include "import/XmlDatReader.h"

#include "import/ListSource.h"
#include "import/XmlScanner.h"
#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

using Event = XmlScanner::Event;

// One reader per document: a small function per element of the format.
// Each returns false when the document turned out malformed.
class XmlDatReader {
 public:
  XmlDatReader(SetList& list, XmlScanner& xml, OperationContext& context) : list_(list), xml_(xml), context_(context) {}

  bool Read() {
    if (xml_.Next() != Event::StartTag) return false;
    if (xml_.Name() == "mame") {
      listXml_ = true;
      // "0.251 (mame0251)": the emulator's version is the list's.
      list_.header.version = std::string(xml_.Attribute("build"));
    } else if (xml_.Name() != "datafile") {
      return false;  // well-formed, but no list of sets
    }
    if (!xml_.IsEmptyElement() && !ReadSets()) return false;
    return xml_.Next() == Event::EndOfDocument;
  }

 private:
  // The children of the root or of a "dir" up to its end tag.
  bool ReadSets() {
    for (;;) {
      const Event event = xml_.Next();
      if (event == Event::EndTag) return true;
      if (event != Event::StartTag) return false;
      const std::string_view name = xml_.Name();
      bool read;
      if (name == "game" || name == "machine") {
        read = ReadSet(false);
      } else if (name == "resource") {
        read = ReadSet(true);
      } else if (name == "header" && !listXml_) {
        read = ReadHeader();
      } else if (name == "dir") {
        // Folders of sets: their sets count as the list's own.
        read = xml_.IsEmptyElement() || ReadSets();
      } else {
        read = Skip();
      }
      if (!read) return false;
      context_.ReportFileProgress(xml_.Position(), xml_.Length());
    }
  }

  // Passes over the element whose start tag was just read.
  bool Skip() {
    if (xml_.IsEmptyElement()) return true;
    size_t depth = 1;
    while (depth > 0) {
      const Event event = xml_.Next();
      if (event == Event::StartTag) {
        if (!xml_.IsEmptyElement()) ++depth;
      } else if (event == Event::EndTag) {
        --depth;
      } else {
        return false;
      }
    }
    return true;
  }

  // The text of the element whose start tag was just read; elements inside
  // it are passed over.
  bool ReadText(std::string& field) {
    if (xml_.IsEmptyElement()) {
      field.clear();
      return true;
    }
    xml_.CollectText(true);
    for (;;) {
      const Event event = xml_.Next();
      if (event == Event::EndTag) break;
      if (event != Event::StartTag || !Skip()) {
        xml_.CollectText(false);
        return false;
      }
    }
    field = xml_.Text();
    xml_.CollectText(false);
    return true;
  }

  bool ReadHeader() {
    if (xml_.IsEmptyElement()) return true;
    DatHeader& header = list_.header;
    for (;;) {
      const Event event = xml_.Next();
      if (event == Event::EndTag) return true;
      if (event != Event::StartTag) return false;
      const std::string_view name = xml_.Name();
      std::string* field = nullptr;
      if (name == "name")
        field = &header.name;
      else if (name == "description")
        field = &header.description;
      else if (name == "category")
        field = &header.category;
      else if (name == "version")
        field = &header.version;
      else if (name == "date")
        field = &header.date;
      else if (name == "author")
        field = &header.author;
      else if (name == "email")
        field = &header.email;
      else if (name == "homepage")
        field = &header.homepage;
      else if (name == "url")
        field = &header.url;
      else if (name == "comment")
        field = &header.comment;
      if (!(field != nullptr ? ReadText(*field) : Skip())) return false;
    }
  }

  bool ReadSet(bool resource) {
    context_.PollCancel();
    SetRecord set;
    // A BIOS set is a resource; like a ClrMamePro resource block it has no
    // parents, merges nothing and holds no disks, so an XML list and the
    // ClrMamePro DAT of the same version give the same list.
    const bool game = !resource && xml_.Attribute("isbios") != "yes";
    for (const XmlAttribute& attribute : xml_.Attributes()) {
      const std::string_view key = attribute.name;
      if (key == "name")
        set.name = attribute.value;
      else if (key == "rebuildto")
        set.rebuildTo = attribute.value;
      else if (!game)
        continue;
      else if (key == "cloneof")
        set.cloneOfName = attribute.value;
      else if (key == "romof")
        set.romOfName = attribute.value;
      else if (key == "sampleof")
        set.sampleOfName = attribute.value;
    }
    roms_.clear();
    if (!xml_.IsEmptyElement()) {
      for (;;) {
        const Event event = xml_.Next();
        if (event == Event::EndTag) break;
        if (event != Event::StartTag) return false;
        const std::string_view name = xml_.Name();
        bool read = true;
        if (name == "rom" || (name == "disk" && game)) {
          ReadRom(game, name == "disk");
          read = Skip();
        } else if (name == "sample") {
          const std::string_view sample = xml_.Attribute("name");
          if (!sample.empty()) set.samples.push_back(SampleRecord{std::string(sample)});
          read = Skip();
        } else if (name == "description") {
          read = ReadText(set.description);
        } else if (name == "year") {
          read = ReadText(set.year);
        } else if (name == "manufacturer") {
          read = ReadText(set.manufacturer);
        } else {
          read = Skip();
        }
        if (!read) return false;
      }
    }
    if (set.name.empty()) return true;
    // MAME lists every device, most of them without anything to collect.
    if (listXml_ && roms_.empty() && set.samples.empty()) return true;
    set.roms.assign(std::make_move_iterator(roms_.begin()), std::make_move_iterator(roms_.end()));
    set.SortRoms();
    set.SortSamples();
    (game ? list_.games : list_.resources).push_back(std::move(set));
    return true;
  }

  void ReadRom(bool game, bool disk) {
    RomRecord rom;
    rom.disk = disk;
    for (const XmlAttribute& attribute : xml_.Attributes()) {
      const std::string_view key = attribute.name;
      const std::string_view value = attribute.value;
      if (key == "name") {
        rom.name = value;
      } else if (key == "size") {
        rom.size = ParseSize(value);
      } else if (key == "crc") {
        rom.crc = ParseUnsigned(value, 16);
      } else if (key == "md5") {
        if (value.size() == 32) rom.md5 = ToLowerAscii(value);
      } else if (key == "sha1") {
        rom.sha1.Parse(value);
      } else if (key == "merge") {
        if (game) rom.mergeName = value;
      } else if (key == "status") {
        ParseDumpStatus(value, rom.status);
      }
    }
    if (!rom.name.empty()) roms_.push_back(std::move(rom));
  }

  SetList& list_;
  XmlScanner& xml_;
  OperationContext& context_;
  bool listXml_ = false;
  std::vector<RomRecord> roms_;  // the ROMs of the set being read
};

}  // namespace

Result ReadXmlDat(SetList& list, const ListSource& source, OperationContext& context) {
  list.Reset(source.path);
  context.ResetProgress(false);
  XmlScanner xml;
  if (!xml.Open(source)) return Result::Failed;
  bool read = false;
  try {
    read = XmlDatReader(list, xml, context).Read();
  } catch (const ExCancel&) {
    list.Clear();
    return Result::Cancelled;
  }
  if (!read) {
    // Sets read before the fault are not trusted: the list stays empty.
    list.Reset(source.path);
    return Result::Failed;
  }
  context.ResetProgress(true);
  list.SortGames();
  list.SortResources();
  return Result::Done;
}

}  // namespace quorvane
