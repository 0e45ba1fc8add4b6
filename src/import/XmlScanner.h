#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ListSource;

struct XmlAttribute {
  std::string_view name;
  std::string_view value;  // references replaced, white space normalized
};

// A pull scanner over an XML document that checks the document is
// well-formed as it goes and hands out its element tags one by one. It reads
// the file in blocks, so memory stays bounded whatever the file's size: a
// single tag, DOCTYPE or reference larger than kMaxMarkup, or elements nested
// deeper than kMaxDepth, make the document malformed.
//
// Only the five named entities and numeric character references are known.
// The DOCTYPE, its internal subset included, is skipped unread: nothing is
// ever fetched, and an entity it declares is an unknown reference (no
// expansion, so no "billion laughs"). Comments and processing instructions
// are skipped; CDATA sections count as text.
class XmlScanner {
 public:
  static constexpr size_t kMaxMarkup = 16u << 20;
  static constexpr size_t kMaxDepth = 256;

  enum class Event { StartTag, EndTag, EndOfDocument, Malformed };

  XmlScanner();
  ~XmlScanner();
  XmlScanner(const XmlScanner&) = delete;
  XmlScanner& operator=(const XmlScanner&) = delete;

  // False when the source cannot be opened (only regular files are).
  bool Open(const ListSource& source);

  // The next start or end tag. EndOfDocument after the root element has
  // closed and nothing but comments, processing instructions and white
  // space followed it; Malformed (and from then on always) otherwise.
  Event Next();

  // The tag of the last StartTag or EndTag; valid until the next call.
  std::string_view Name() const { return name_; }
  // An empty-element tag ("<rom ... />"): no EndTag follows it.
  bool IsEmptyElement() const { return emptyElement_; }
  std::span<const XmlAttribute> Attributes() const { return attributes_; }
  // The value of the attribute `name`, or empty.
  std::string_view Attribute(std::string_view name) const;

  // While on, the text of the element open when it was turned on (references
  // replaced, CDATA taken as it stands, line ends as LF; not the text of
  // elements inside it) is gathered into Text(); text beyond kMaxMarkup is
  // dropped.
  void CollectText(bool on);
  const std::string& Text() const { return text_; }

  // Bytes consumed so far and the file's length, for progress.
  uint64_t Position() const { return consumedBefore_ + pos_; }
  uint64_t Length() const { return length_; }

 private:
  enum class Step { Done, NeedMore, Bad };

  Event Fail();
  // Reads more bytes, keeping those from `keep` on (which become offset 0).
  // False at the end of the input or when the kept bytes reach kMaxMarkup.
  bool Refill(size_t keep);
  Step ScanText();
  Step ScanStartTag();
  Step ScanEndTag();
  Step ScanDoctype();
  // Skips to behind `terminator`, consuming what lies before it in pieces;
  // with `asText` the skipped bytes are text (CDATA).
  bool SkipPast(std::string_view terminator, bool asText);
  Step ScanProcessingInstruction();
  // A reference starting at `at` ('&'); its end in `end`, its text appended
  // to `out` unless null.
  Step ScanReference(size_t at, size_t& end, std::string* out);
  void AppendCodePoint(uint32_t code, std::string& out) const;
  void AppendText(const char* begin, const char* end);
  void DecodeValue(std::string_view raw, std::string& out);

  int fd_ = -1;
  std::unique_ptr<char[]> owned_;
  const char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  uint64_t consumedBefore_ = 0;
  uint64_t length_ = 0;

  bool atStart_ = true;  // nothing but a byte-order mark read yet
  bool sawRoot_ = false;
  bool rootClosed_ = false;
  bool singleByte_ = false;  // the declaration names ISO-8859-1 or Windows-1252
  std::string openNames_;
  std::vector<size_t> openEnds_;

  std::string name_;
  bool emptyElement_ = false;
  std::vector<XmlAttribute> attributes_;
  struct RawAttribute {
    size_t nameAt, nameSize, valueAt, valueSize;
    bool plain;  // no reference and no white space to normalize
  };
  std::vector<RawAttribute> raw_;
  std::string decoded_;

  bool collecting_ = false;
  size_t collectDepth_ = 0;
  bool lastWasCr_ = false;
  std::string text_;
};

}  // namespace quorvane
