#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A sequential reader of a text file's lines, shared by detection and every
// text reader. CR, LF, CR LF and LF CR each end a line (a pair counts as one
// end); the last line needs none. A NUL byte ends the text of its line (the
// rest up to the line end is skipped). A UTF-8 byte-order mark at the very
// start of the file is skipped. Only regular files can be opened, so a
// directory, FIFO or device never blocks or feeds endless data.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Open(const std::string& path);
  // Reads `bytes` as the whole file (kept as a copy).
  void OpenBytes(std::string_view bytes);
  // The file of the source, or its bytes.
  bool Open(const struct ListSource& source);
  void Close();

  // The next line, valid until the next call. False only when nothing could
  // be read any more.
  bool ReadLine(std::string_view& line);

  // Offset just behind the last line end returned, and the file's length
  // when it was opened (for progress).
  uint64_t Position() const { return position_; }
  uint64_t Length() const { return length_; }

 private:
  bool Fill();
  void SkipByteOrderMark();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // first unread byte in buffer_
  size_t end_ = 0;    // one past the last valid byte in buffer_
  bool atEof_ = false;
  uint64_t position_ = 0;
  uint64_t length_ = 0;
};

// The line reader as the list formats use it: empties `line`, then fills it
// with the next line. False only when nothing could be read any more.
bool ReadTextLine(TextFile& file, std::string& line);

}  // namespace quorvane
