#include "scanner/ZipArchive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "scanner/Md5Context.h"

namespace quorvane {

namespace {

// Reading members: the first read takes the file's last 64 KiB, which
// minizip searches for the end records and which holds the central
// directory of most archives; later reads elsewhere refill a window of the
// same size from the position asked for.
constexpr size_t kTailSize = 64 * 1024;
constexpr size_t kWindowSize = 64 * 1024;
// Listing only: the end record is looked for in the last 4 KiB.
constexpr size_t kEndSearchSize = 4096;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDataBlock = 64 * 1024;
constexpr int kBlocksPerPoll = 16;
constexpr size_t kNameBufferSize = 1024;
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr uLong kDirectoryAttribute = 0x10;

constexpr size_t kNotFound = static_cast<size_t>(-1);

// The position of the last occurrence of a 4-byte signature, or kNotFound.
size_t LastSignature(const unsigned char* bytes, size_t length, const char* signature) {
  for (size_t at = length >= 4 ? length - 3 : 0; at-- > 0;) {
    if (std::memcmp(bytes + at, signature, 4) == 0) return at;
  }
  return kNotFound;
}

}  // namespace

// The file behind minizip's file functions: a descriptor, the file's tail
// (read once at opening) and one moving window of buffered bytes. minizip
// searches the end records backwards in small steps and reads the
// directory a few bytes at a time; all of it is served from memory.
struct ZipArchive::Stream {
  // A run of the file's bytes held in memory.
  struct Buffer {
    uint64_t start = 0;
    size_t length = 0;
    size_t capacity = 0;
    std::unique_ptr<unsigned char[]> bytes;
    bool Holds(uint64_t position) const { return position >= start && position - start < length; }
  };

  int fd = -1;
  uint64_t size = 0;
  uint64_t position = 0;
  int error = 0;
  Buffer tail;
  Buffer window;

  ~Stream() {
    if (fd >= 0) close(fd);
  }

  // Reads `length` bytes at `start` into `buffer`; false on a read error or
  // when the file ended early (it shrank while it was read).
  bool Fill(Buffer& buffer, uint64_t start, size_t length, size_t capacity) {
    if (buffer.capacity < capacity) {
      buffer.bytes.reset(new unsigned char[capacity]);
      buffer.capacity = capacity;
    }
    buffer.start = start;
    buffer.length = 0;
    while (buffer.length < length) {
      const ssize_t n = pread(fd, buffer.bytes.get() + buffer.length, length - buffer.length,
                              static_cast<off_t>(start + buffer.length));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        return false;
      }
      buffer.length += static_cast<size_t>(n);
    }
    return true;
  }

  // The buffer holding `position`, after filling the window when neither
  // does; null on a read error.
  const Buffer* BufferAt(uint64_t position) {
    if (tail.Holds(position)) return &tail;
    if (fd < 0) return nullptr;  // a directory image: nothing else to read
    if (window.Holds(position)) return &window;
    Fill(window, position, static_cast<size_t>(std::min<uint64_t>(size - position, kWindowSize)), kWindowSize);
    return window.Holds(position) ? &window : nullptr;
  }

  // Turns the stream into an image of the archive's central directory and
  // end record alone, in which the directory starts at offset 0 (the end
  // record's directory offset is set to 0 to match). minizip then lists
  // the members from the same directory bytes, but its search for the end
  // records (which reads up to 64 KiB of the file's end) covers only this
  // short image. Member data cannot be read from it. False, with the
  // stream unchanged, for what minizip should judge on the whole file:
  // end records it would refuse, ZIP64 archives, an end record behind a
  // long comment.
  bool MakeDirectoryImage() {
    const unsigned char* bytes = tail.bytes.get();
    const size_t at = LastSignature(bytes, tail.length, "PK\x05\x06");  // the one minizip takes
    if (at == kNotFound || tail.length - at < kEndRecordSize) return false;
    const auto half = [bytes](size_t i) { return static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8); };
    const auto word = [&half](size_t i) { return half(i) | half(i + 2) << 16; };
    const uint32_t entries = half(at + 10);
    const uint32_t directorySize = word(at + 12);
    const uint32_t directoryOffset = word(at + 16);
    if (half(at + 4) != 0 || half(at + 6) != 0 || half(at + 8) != entries) return false;
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) return false;
    if (at >= 20 && std::memcmp(bytes + at - 20, "PK\x06\x07", 4) == 0) return false;
    const uint64_t end = tail.start + at;
    if (end < static_cast<uint64_t>(directoryOffset) + directorySize) return false;

    // The directory ends where the end record starts.
    const uint64_t directoryStart = end - directorySize;
    Buffer image;
    image.length = image.capacity = static_cast<size_t>(size - directoryStart);
    image.bytes.reset(new unsigned char[image.length]);
    const size_t fromTail = static_cast<size_t>(std::min<uint64_t>(size - tail.start, image.length));
    const size_t before = image.length - fromTail;
    for (size_t done = 0; done < before;) {
      const ssize_t n = pread(fd, image.bytes.get() + done, before - done, static_cast<off_t>(directoryStart + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    std::memcpy(image.bytes.get() + before, bytes + (tail.length - fromTail), fromTail);
    std::memset(image.bytes.get() + (end - directoryStart) + 16, 0, 4);
    tail = std::move(image);
    size = tail.length;
    close(fd);
    fd = -1;
    return true;
  }

  size_t Read(unsigned char* out, size_t length) {
    size_t done = 0;
    while (done < length && position < size) {
      const Buffer* buffer = BufferAt(position);
      if (buffer == nullptr) break;
      const size_t offset = static_cast<size_t>(position - buffer->start);
      const size_t count = std::min(length - done, buffer->length - offset);
      std::memcpy(out + done, buffer->bytes.get() + offset, count);
      done += count;
      position += count;
    }
    return done;
  }
};

namespace {

using Stream = ZipArchive::Stream;

voidpf OpenCallback(voidpf opaque, const void*, int) { return opaque; }

uLong ReadCallback(voidpf, voidpf stream, void* buffer, uLong length) {
  return static_cast<uLong>(static_cast<Stream*>(stream)->Read(static_cast<unsigned char*>(buffer), length));
}

uLong WriteCallback(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellCallback(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long SeekCallback(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  Stream& file = *static_cast<Stream*>(stream);
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: file.position = offset; break;
    case ZLIB_FILEFUNC_SEEK_CUR: file.position += offset; break;
    case ZLIB_FILEFUNC_SEEK_END: file.position = file.size + offset; break;
    default: return -1;
  }
  return 0;
}

// The descriptor belongs to the archive object, which closes it.
int CloseCallback(voidpf, voidpf) { return 0; }

int ErrorCallback(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->error; }

// Nothing but an end record: no members, no directory, maybe a comment.
bool IsEmptyArchive(const unsigned char* bytes, size_t length) {
  const auto word = [bytes](size_t at) { return static_cast<size_t>(bytes[at] | bytes[at + 1] << 8); };
  if (length < 22 || std::memcmp(bytes, "PK\x05\x06", 4) != 0) return false;
  for (size_t at = 4; at < 20; ++at) {
    if (bytes[at] != 0) return false;  // disk numbers, counts, directory size and offset
  }
  return word(20) == length - 22;
}

}  // namespace

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() { Close(); }

void ZipArchive::Close() {
  if (handle_ != nullptr) unzClose(static_cast<unzFile>(handle_));
  handle_ = nullptr;
  stream_.reset();
  memberCount_ = 0;
  empty_ = false;
  withData_ = false;
}

bool ZipArchive::Open(const std::string& path, bool withData) {
  Close();
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, &size);
  return fd >= 0 && Attach(fd, size, withData);
}

bool ZipArchive::OpenDescriptor(int fd, bool withData) {
  Close();
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return false;
  }
  return Attach(fd, static_cast<uint64_t>(status.st_size), withData);
}

bool ZipArchive::Attach(int fd, uint64_t size, bool withData) {
  stream_ = std::make_unique<Stream>();
  stream_->fd = fd;
  stream_->size = size;
  withData_ = withData;
  const auto readTail = [this, size](size_t wanted) {
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(size, wanted));
    return stream_->Fill(stream_->tail, size - tail, tail, tail);
  };
  const bool imaged = !withData && readTail(kEndSearchSize) && stream_->MakeDirectoryImage();
  if (!imaged && !readTail(kTailSize)) {
    stream_.reset();
    return false;
  }

  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenCallback;
  functions.zread_file = ReadCallback;
  functions.zwrite_file = WriteCallback;
  functions.ztell64_file = TellCallback;
  functions.zseek64_file = SeekCallback;
  functions.zclose_file = CloseCallback;
  functions.zerror_file = ErrorCallback;
  functions.opaque = stream_.get();
  handle_ = unzOpen2_64("", &functions);
  if (handle_ == nullptr) {
    // minizip cannot open an archive whose end record is its first byte,
    // which is what an archive without members is.
    empty_ = stream_->tail.start == 0 && IsEmptyArchive(stream_->tail.bytes.get(), stream_->tail.length);
    stream_.reset();
    return empty_;
  }
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(static_cast<unzFile>(handle_), &global) == UNZ_OK) memberCount_ = global.number_entry;
  return true;
}

ZipStep ZipArchive::GoToFirstMember() {
  if (empty_) return ZipStep::End;
  if (handle_ == nullptr) return ZipStep::Damaged;
  if (memberCount_ == 0) return ZipStep::End;
  return unzGoToFirstFile(static_cast<unzFile>(handle_)) == UNZ_OK ? ZipStep::Member : ZipStep::Damaged;
}

ZipStep ZipArchive::GoToNextMember() {
  if (handle_ == nullptr) return ZipStep::Damaged;
  const int result = unzGoToNextFile(static_cast<unzFile>(handle_));
  if (result == UNZ_OK) return ZipStep::Member;
  // An end record of 65535 members may stand for more (the count was cut
  // to 16 bits), so the walk ends where the directory does.
  if (result == UNZ_END_OF_LIST_OF_FILE || memberCount_ == 0xFFFF) return ZipStep::End;
  return ZipStep::Damaged;
}

bool ZipArchive::ReadMember(ZipMember& member) {
  if (handle_ == nullptr) return false;
  unz_file_info64 info{};
  char name[kNameBufferSize];
  if (unzGetCurrentFileInfo64(static_cast<unzFile>(handle_), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  const size_t length = std::min<size_t>(info.size_filename, kNameBufferSize - 1);
  const std::string_view stored(name, length);
  member.name = (info.flag & kUtf8NameFlag) != 0 ? std::string(stored) : Cp437ToUtf8(stored);
  member.crc = static_cast<uint32_t>(info.crc);
  member.size = info.uncompressed_size;
  member.externalAttributes = static_cast<uint32_t>(info.external_fa);
  member.isDirectory = (info.external_fa & kDirectoryAttribute) != 0 || (length > 0 && stored.back() == '/');
  return true;
}

ZipRead ZipArchive::ReadMemberMd5(std::string& md5, const PollFunction& poll) {
  if (handle_ == nullptr || !withData_) return ZipRead::NotOpened;
  const unzFile file = static_cast<unzFile>(handle_);
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return ZipRead::NotOpened;
  // Only stored and deflated data are decoded. minizip hands out the bytes
  // of a bzip2 member undecoded and checks no CRC-32 then: their MD5 would
  // pass for the member's whenever the sizes happen to agree.
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return ZipRead::Damaged;
  if (unzOpenCurrentFile(file) != UNZ_OK) return ZipRead::NotOpened;
  if (!dataBuffer_) dataBuffer_.reset(new unsigned char[kDataBlock]);

  Md5Context context;
  uint64_t total = 0;
  int n;
  int blocks = 0;
  while ((n = unzReadCurrentFile(file, dataBuffer_.get(), kDataBlock)) > 0) {
    context.Update(dataBuffer_.get(), static_cast<size_t>(n));
    total += static_cast<uint64_t>(n);
    if (poll && ++blocks % kBlocksPerPoll == 0) poll();
  }
  // The CRC-32 is checked only when the whole member was read; data that
  // end before the size the directory gives are damaged as well.
  const int closed = unzCloseCurrentFile(file);
  if (n < 0 || closed == UNZ_CRCERROR || total != info.uncompressed_size) return ZipRead::Damaged;
  md5 = context.Final();
  return ZipRead::Done;
}

}  // namespace quorvane
