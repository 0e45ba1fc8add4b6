#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quorvane {

// Bytes of a list file or the string table as shown text: UTF-8 when the
// bytes are valid UTF-8, else Windows-1252 (older lists).
QString ToQString(std::string_view bytes);

// Shown text back to bytes (UTF-8).
inline std::string ToBytes(const QString& text) { return text.toStdString(); }

// A string-table text, shown.
QString TextOf(int stringId);

// Paths are bytes in the core and the file system's encoding in Qt.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

}  // namespace quorvane
