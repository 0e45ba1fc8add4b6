#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scanner/FileHash.h"

namespace quorvane {

// One entry of an archive's central directory.
struct ZipMember {
  std::string name;  // UTF-8, at most 1023 bytes of the stored name
  uint32_t crc = 0;
  uint64_t size = 0;  // uncompressed
  uint32_t externalAttributes = 0;
  // Stored with the MS-DOS directory attribute (0x10) or named with a
  // trailing "/": a folder entry, not a file.
  bool isDirectory = false;
};

// Where the walk through the directory stands after a step.
enum class ZipStep { Member, End, Damaged };

// What reading a member's data gave.
enum class ZipRead {
  Done,
  NotOpened,  // the member's data cannot be opened
  // A compression method other than stored or deflated, a decompression
  // error, too few bytes, or a CRC-32 mismatch.
  Damaged,
};

// A ZIP archive read through minizip. Names, CRC-32 values and sizes come
// from the central directory; member data is decompressed only when its MD5
// is asked for. minizip reads the file through buffers of our own: listing
// an archive costs one read of its end.
class ZipArchive {
 public:
  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file cannot be opened, is no regular file or no ZIP
  // archive. Without `withData` only the directory is read (faster), and
  // member data cannot be.
  bool Open(const std::string& path, bool withData = true);
  // The same for a descriptor, which the archive takes over.
  bool OpenDescriptor(int fd, bool withData = true);
  void Close();
  bool IsOpen() const { return handle_ != nullptr || empty_; }

  // End means an archive without members.
  ZipStep GoToFirstMember();
  ZipStep GoToNextMember();
  bool ReadMember(ZipMember& member);
  // Decompresses the current member and gives its MD5 text; `md5` is set
  // only on Done. `poll` is called between blocks of a large member. Needs
  // an archive opened with data.
  ZipRead ReadMemberMd5(std::string& md5, const PollFunction& poll = {});

  struct Stream;

 private:
  bool Attach(int fd, uint64_t size, bool withData);

  std::unique_ptr<Stream> stream_;
  void* handle_ = nullptr;  // minizip's unzFile
  uint64_t memberCount_ = 0;
  bool empty_ = false;  // an archive without members, which minizip refuses
  bool withData_ = false;
  std::unique_ptr<unsigned char[]> dataBuffer_;
};

}  // namespace quorvane
