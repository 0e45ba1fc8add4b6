#pragma once

#include <zip.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace quorvane::test {

// One member of a test archive. `raw` stores `data` as it is under `method`
// with the given sizes and CRC-32 in the directory (for damaged members).
struct ZipEntry {
  std::string name;
  std::string data;
  int method = Z_DEFLATED;
  unsigned long externalAttributes = 0;
  bool utf8Name = false;
  bool raw = false;
  unsigned long rawSize = 0;
  unsigned long rawCrc = 0;
};

inline unsigned long Crc32Of(const std::string& data) {
  return crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
}

// Writes a ZIP archive with minizip's zip API; false when it fails.
inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipEntry& entry : entries) {
    zip_fileinfo info{};
    info.external_fa = entry.externalAttributes;
    const unsigned long flags = entry.utf8Name ? 1ul << 11 : 0;
    ok = ok && zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                       entry.method == 0 ? 0 : Z_DEFAULT_COMPRESSION, entry.raw ? 1 : 0, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, 0) == ZIP_OK;
    ok = ok && (entry.data.empty() ||
                zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK);
    ok = ok && (entry.raw ? zipCloseFileInZipRaw(zip, entry.rawSize, entry.rawCrc) : zipCloseFileInZip(zip)) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The raw deflate stream of `data`, to store as a member with `raw`.
inline std::string Deflate(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace quorvane::test
