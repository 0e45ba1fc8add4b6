/*
 * Converts between the core's byte strings and Qt text: list and string-table bytes decode as
 * UTF-8, with a per-byte Windows-1252 fallback, and paths go through Qt's file-name encoding.
 */
#include "app/QtText.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/CodePage.h"
#include "platform/StringTable.h"

namespace quorvane {

QString ToQString(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // One invalid sequence anywhere sends the whole string to the fallback, so decodings are never
  // mixed.
  if (!utf8.hasError()) return text;
  // Not UTF-8: a list of a single-byte code page, taken as Windows-1252.
  text.clear();
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // One character per byte, so the result has as many characters as there were bytes.
    text += QChar(static_cast<char16_t>(Cp1252Character(byte)));
  }
  return text;
}

QString TextOf(int stringId) { return ToQString(LoadString(stringId)); }

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace quorvane
