/*
 * Writes a set list as a ClrMamePro dat text file. WriteClrMameProDat gives WriteListFile a
 * callback that runs a ClrMameProWriter, which writes the optional header block, then every game
 * and then every resource as a parenthesised block. Each set is built in one reused string and
 * written with a single Write call. Cancellation is polled per set, ROM and sample, and progress
 * is reported per ROM. Parent links (cloneof, romof, sampleof, merge) are written only for games.
 */
#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "model/SetList.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Values are quoted with nothing escaped: a quote or backslash inside stays
// as it is, as the format's other writers do.
void AppendQuoted(std::string& line, std::string_view text) {
  line += '"';
  line += text;
  line += '"';
}

void AppendKeyLine(std::string& out, std::string_view key, std::string_view value) {
  out += '\t';
  out += key;
  out += ' ';
  AppendQuoted(out, value);
  out += '\n';
}

// Builds one ROM or disk line in field order name, merge, size, crc, md5, sha1, flags, each
// followed by a blank; withMerge is true only for games.
void AppendRomLine(std::string& out, const RomRecord& rom, bool withMerge) {
  out += rom.IsDisk() ? "\tdisk ( name " : "\trom ( name ";
  AppendQuoted(out, rom.name);
  out += ' ';
  if (withMerge && rom.merge != nullptr) {
    out += "merge ";
    AppendQuoted(out, rom.merge->name);
    out += ' ';
  }
  // A zero size is written as "size -" rather than "size 0".
  if (rom.size == 0) {
    out += "size - ";
  } else {
    out += "size ";
    AppendUnsigned(out, rom.size);
    out += ' ';
  }
  if (rom.crc == 0 && rom.status == DumpStatus::NoDump) {
    // A ROM nobody has dumped has no CRC; "crc 00000000" would make ROM
    // managers look for one.
  } else if (rom.crc != 0 || rom.size != 0) {
    out += "crc ";
    AppendHex8(out, rom.crc);
    out += ' ';
  } else {
    out += "crc - ";
  }
  if (rom.HasMd5()) {
    out += "md5 ";
    // A shorter MD5 text is left-padded with zeros to 32 characters, e.g. 30 characters get two
    // leading zeros.
    if (rom.md5.size() < 32) out.append(32 - rom.md5.size(), '0');
    out += rom.md5;
    out += ' ';
  }
  if (rom.HasSha1()) {
    out += "sha1 ";
    rom.sha1.AppendHex(out);
    out += ' ';
  }
  if (rom.status != DumpStatus::Good) {
    out += "flags ";
    out += DumpStatusWord(rom.status);
    out += ' ';
  }
  out += ")\n";
}

class ClrMameProWriter {
 public:
  ClrMameProWriter(const SetList& list, OutputFile& file, OperationContext& context)
      : list_(list), file_(file), context_(context) {}

  void Write() {
    total_ = static_cast<double>(list_.RomCount());
    WriteHeader();
    for (const SetRecord& set : list_.games) WriteSet(set, true);
    for (const SetRecord& set : list_.resources) WriteSet(set, false);
  }

 private:
  void WriteHeader() {
    const DatHeader& header = list_.header;
    // The whole header block is left out when all five fields are empty.
    if (header.name.empty() && header.description.empty() && header.category.empty() && header.version.empty() &&
        header.author.empty()) {
      return;
    }
    std::string out = "clrmamepro (\n";
    if (!header.name.empty()) AppendKeyLine(out, "name", header.name);
    if (!header.description.empty()) AppendKeyLine(out, "description", header.description);
    if (!header.category.empty()) AppendKeyLine(out, "category", header.category);
    if (!header.version.empty()) AppendKeyLine(out, "version", header.version);
    if (!header.author.empty()) AppendKeyLine(out, "author", header.author);
    out += ")\n\n";
    file_.Write(out);
  }

  void WriteSet(const SetRecord& set, bool game) {
    context_.PollCancel();
    // A set with no name, or with neither ROMs nor samples, writes nothing and adds nothing to the
    // progress count.
    if (set.name.empty() || (set.roms.empty() && set.samples.empty())) return;
    line_.clear();
    line_ += game ? "game (\n" : "resource (\n";
    AppendKeyLine(line_, "name", set.name);
    // An empty description falls back to the set's name, so every block has one.
    AppendKeyLine(line_, "description", set.description.empty() ? set.name : set.description);
    if (!set.year.empty()) AppendKeyLine(line_, "year", set.year);
    if (!set.manufacturer.empty()) AppendKeyLine(line_, "manufacturer", set.manufacturer);
    if (game && set.cloneOf != nullptr) AppendKeyLine(line_, "cloneof", set.cloneOf->name);
    if (game && set.romOf != nullptr) AppendKeyLine(line_, "romof", set.romOf->name);
    for (const RomRecord& rom : set.roms) {
      context_.PollCancel();
      if (!rom.name.empty()) AppendRomLine(line_, rom, game);
      done_ += 1;
      // done_ counts every ROM of each written set, named or not, against total_ from the list's
      // ROM count.
      context_.ReportProgress(done_, total_);
    }
    if (game && set.sampleOf != nullptr) AppendKeyLine(line_, "sampleof", set.sampleOf->name);
    for (const SampleRecord& sample : set.samples) {
      context_.PollCancel();
      if (!sample.name.empty()) AppendKeyLine(line_, "sample", sample.name);
    }
    if (!set.rebuildTo.empty()) AppendKeyLine(line_, "rebuildto", set.rebuildTo);
    line_ += ")\n\n";
    file_.Write(line_);
  }

  const SetList& list_;
  OutputFile& file_;
  OperationContext& context_;
  std::string line_;
  double total_ = 0;
  double done_ = 0;
};

}  // namespace

Result WriteClrMameProDat(const SetList& list, const std::string& path, OperationContext& context) {
  return WriteListFile(list, path, OutputKind::ClrMameProDat, context,
                       [&](OutputFile& file) { ClrMameProWriter(list, file, context).Write(); });
}

}  // namespace quorvane
