#include "operations/WildcardMatch.h"

#include <string.h>

namespace quorvane {

namespace {

constexpr size_t kNowhere = std::string_view::npos;

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// A star moves behind the question marks that follow it and merges with the
// stars it meets: within each run of stars and question marks, the question
// marks come first, then one star if the run had any. Done run by run, so a
// pattern of thousands of stars costs one pass.
std::string Normalise(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '*' && pattern[i] != '?') {
      out += pattern[i++];
      continue;
    }
    size_t questionMarks = 0;
    bool star = false;
    for (; i < pattern.size() && (pattern[i] == '*' || pattern[i] == '?'); ++i) {
      if (pattern[i] == '?') {
        ++questionMarks;
      } else {
        star = true;
      }
    }
    out.append(questionMarks, '?');
    if (star) out += '*';
  }
  return out;
}

}  // namespace

WildcardPattern::WildcardPattern(std::string_view pattern, bool caseSensitive)
    : caseSensitive_(caseSensitive), empty_(pattern.empty()) {
  pattern_ = Normalise(pattern);
  if (!caseSensitive_) {
    for (char& c : pattern_) c = UpperAscii(c);
  }
  if (empty_) return;
  startsWithStar_ = pattern_.front() == '*';
  endsWithStar_ = pattern_.back() == '*';
  size_t begin = 0;
  while (begin <= pattern_.size()) {
    size_t end = pattern_.find('*', begin);
    if (end == std::string::npos) end = pattern_.size();
    if (end > begin) {
      Segment segment;
      segment.begin = begin;
      segment.length = end - begin;
      while (segment.lead < segment.length && pattern_[begin + segment.lead] == '?') ++segment.lead;
      while (segment.lead + segment.trail < segment.length && pattern_[end - 1 - segment.trail] == '?') {
        ++segment.trail;
      }
      const std::string_view core(pattern_.data() + begin + segment.lead,
                                  segment.length - segment.lead - segment.trail);
      segment.coreHasWildcard = core.find('?') != std::string_view::npos;
      segments_.push_back(segment);
      minLength_ += segment.length;
    }
    begin = end + 1;
  }
}

bool WildcardPattern::MatchesAt(const Segment& segment, std::string_view text, size_t at) const {
  if (at > text.size() || text.size() - at < segment.length) return false;
  const size_t coreEnd = segment.length - segment.trail;
  for (size_t i = segment.lead; i < coreEnd; ++i) {
    const char p = pattern_[segment.begin + i];
    if (p != '?' && p != text[at + i]) return false;
  }
  return true;
}

size_t WildcardPattern::Find(const Segment& segment, std::string_view text, size_t from) const {
  if (from > text.size() || text.size() - from < segment.length) return kNowhere;
  const size_t last = text.size() - segment.length;  // the last start where the segment still fits
  const size_t coreLength = segment.length - segment.lead - segment.trail;
  if (coreLength == 0) return from;
  const char* core = pattern_.data() + segment.begin + segment.lead;
  const char* window = text.data() + from + segment.lead;
  const size_t windowLength = last - from + coreLength;
  if (!segment.coreHasWildcard) {
    // glibc's memmem runs in linear time.
    const void* hit = memmem(window, windowLength, core, coreLength);
    if (hit == nullptr) return kNowhere;
    return static_cast<size_t>(static_cast<const char*>(hit) - text.data()) - segment.lead;
  }
  // The core starts with a plain character: only where that stands can the
  // segment start.
  for (size_t at = from; at <= last; ++at) {
    const char* start = text.data() + at + segment.lead;
    const void* hit = memchr(start, core[0], last - at + 1);
    if (hit == nullptr) return kNowhere;
    at += static_cast<size_t>(static_cast<const char*>(hit) - start);
    if (MatchesAt(segment, text, at)) return at;
  }
  return kNowhere;
}

bool WildcardPattern::Matches(std::string_view text) const {
  if (empty_) return text.empty();
  if (text.size() < minLength_) return false;
  if (!caseSensitive_) {
    folded_.assign(text);
    for (char& c : folded_) c = UpperAscii(c);
    text = folded_;
  }

  size_t next = 0;
  size_t pos = 0;
  if (!startsWithStar_) {
    const Segment& first = segments_.front();
    if (!MatchesAt(first, text, 0)) return false;
    // Without a star the pattern has to cover the whole text.
    if (segments_.size() == 1 && !endsWithStar_) return first.length == text.size();
    pos = first.length;
    next = 1;
  }
  // Every piece but one that ends the pattern is placed leftmost: that
  // leaves the most room for the pieces after it.
  const size_t leftmostEnd = endsWithStar_ ? segments_.size() : segments_.size() - 1;
  for (; next < leftmostEnd; ++next) {
    const Segment& segment = segments_[next];
    const size_t at = Find(segment, text, pos);
    if (at == kNowhere) return false;
    pos = at + segment.length;
  }
  if (endsWithStar_) return true;
  // The last piece ends the text, after everything placed before it.
  const Segment& last = segments_.back();
  if (text.size() - pos < last.length) return false;
  return MatchesAt(last, text, text.size() - last.length);
}

bool WildcardMatch(std::string_view pattern, std::string_view text, bool caseSensitive) {
  return WildcardPattern(pattern, caseSensitive).Matches(text);
}

}  // namespace quorvane
