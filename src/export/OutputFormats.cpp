/*
 * Holds the table of output formats and the lookups over it. OutputFormats hands out the whole
 * table in its row order, FindOutputFormat searches it by kind, and DefaultExtension reads the
 * extension of the row it finds.
 */
#include "export/OutputFormats.h"

namespace quorvane {

namespace {

// Both DAT rows share ".dat" and two list rows share ".txt", so an extension alone cannot tell the
// kind.
constexpr OutputFormat kOutputFormats[] = {
    {OutputKind::ClrMameProDat, "/cmdat", ".dat", 2, 1026, "&ClrMamePro DAT", "ClrMamePro DAT (the default)",
     WriteClrMameProDat},
    {OutputKind::RomCenterDat, "/rcdat", ".dat", 2, 1027, "&RomCenter DAT", "RomCenter DAT", WriteRomCenterDat},
    {OutputKind::XmlDat, "/xml", ".xml", 6, 1033, "&XML-DAT (Logiqx)", "Logiqx XML DAT", WriteXmlDat},
    {OutputKind::BatchFile, "/bat", ".bat", 3, 1028, "&Batch-Datei", "batch file that copies the sets' archives",
     WriteBatchFile},
    {OutputKind::SimpleList, "/txt", ".txt", 4, 1032, "&Einfache Liste", "simple list of set names", WriteSimpleList},
    {OutputKind::GetList, "/get", ".txt", 4, 1030, "&Get-Liste", "list of \"get NAME.zip\" lines", WriteGetList},
    {OutputKind::LinkList, nullptr, ".htm", 5, 1031, "&Link-Liste", "HTML page of download links", WriteLinkList},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kOutputFormats; }

const OutputFormat* FindOutputFormat(OutputKind kind) {
  for (const OutputFormat& format : kOutputFormats) {
    // Each kind appears in one row only, so the first match is the only one.
    if (format.kind == kind) return &format;
  }
  return nullptr;
}

std::string DefaultExtension(OutputKind kind) {
  const OutputFormat* format = FindOutputFormat(kind);
  // A kind with no row, such as 3, gives "", and ResolveOutputPath then appends nothing.
  return format != nullptr ? format->extension : std::string();
}

}  // namespace quorvane
