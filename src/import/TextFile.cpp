#include "import/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "import/ListSource.h"
#include "scanner/FileHash.h"

namespace quorvane {

namespace {

constexpr size_t kBlockSize = 1 << 20;

// The index of the first CR or LF in [from, to), or `to`. Searches windows
// with memchr, so that a file using only one of the two bytes is not scanned
// to the end of the buffer for the other at every line.
size_t FindLineEnd(const char* data, size_t from, size_t to) {
  constexpr size_t kWindow = 256;
  for (size_t start = from; start < to; start += kWindow) {
    const size_t width = to - start < kWindow ? to - start : kWindow;
    const void* lf = std::memchr(data + start, '\n', width);
    const size_t limit = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - (data + start)) : width;
    const void* cr = std::memchr(data + start, '\r', limit);
    if (cr != nullptr) return static_cast<size_t>(static_cast<const char*>(cr) - data);
    if (lf != nullptr) return start + limit;
  }
  return to;
}

}  // namespace

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path) {
  Close();
  // A FIFO, socket or device is no list: it is refused before anything
  // waits on it (opening a FIFO without a writer would block for good).
  uint64_t length = 0;
  const int fd = OpenRegularFile(path, &length);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  file_ = file;
  length_ = length;
  // A small file needs no full block.
  buffer_.resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, length_ + 1)));
  begin_ = end_ = 0;
  atEof_ = false;
  position_ = 0;
  Fill();
  SkipByteOrderMark();
  return true;
}

void TextFile::SkipByteOrderMark() {
  if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
    begin_ = 3;
    position_ = 3;
  }
}

void TextFile::OpenBytes(std::string_view bytes) {
  Close();
  buffer_.assign(bytes.begin(), bytes.end());
  begin_ = 0;
  end_ = buffer_.size();
  atEof_ = true;  // nothing more to fill in
  position_ = 0;
  length_ = buffer_.size();
  SkipByteOrderMark();
}

bool TextFile::Open(const ListSource& source) {
  if (!source.InMemory()) return Open(source.path);
  OpenBytes(*source.bytes);
  return true;
}

void TextFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  begin_ = end_ = 0;
  atEof_ = true;
}

// Moves the unread bytes to the front, grows the buffer when it is full of
// one unfinished line, and reads more. False when no byte was added.
bool TextFile::Fill() {
  if (file_ == nullptr || atEof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got == 0) {
    atEof_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool TextFile::ReadLine(std::string_view& line) {
  size_t scan = begin_;
  for (;;) {
    const char* data = buffer_.data();
    const size_t i = FindLineEnd(data, scan, end_);
    if (i < end_) {
      // A line end; it may be the first half of a pair, so make sure the
      // byte after it is in the buffer.
      if (i + 1 == end_ && !atEof_) {
        const size_t offset = i - begin_;
        Fill();  // moves the unread bytes to the front even when none is added
        scan = begin_ + offset;
        continue;
      }
      data = buffer_.data();
      size_t next = i + 1;
      if (next < end_ && (data[next] == '\n' || data[next] == '\r') && data[next] != data[i]) ++next;
      std::string_view text(data + begin_, i - begin_);
      position_ += next - begin_;
      begin_ = next;
      if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
        text = text.substr(0, static_cast<const char*>(nul) - text.data());
      }
      line = text;
      return true;
    }
    const size_t offset = end_ - begin_;
    if (Fill()) {
      scan = begin_ + offset;
      continue;
    }
    // End of file: the rest is the last line, without a line end.
    if (begin_ == end_) {
      line = std::string_view();
      return false;
    }
    std::string_view text(buffer_.data() + begin_, end_ - begin_);
    position_ += end_ - begin_;
    begin_ = end_;
    if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
      text = text.substr(0, static_cast<const char*>(nul) - text.data());
    }
    line = text;
    return true;
  }
}

bool ReadTextLine(TextFile& file, std::string& line) {
  line.clear();
  std::string_view view;
  if (!file.ReadLine(view)) return false;
  line.assign(view);
  return true;
}

}  // namespace quorvane
