#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A filter pattern: "*" stands for any run of characters, "?" for exactly
// one; every other character, brackets and parentheses included, stands for
// itself. Without case sensitivity the ASCII letters match in either case.
//
// The text between stars is placed leftmost, without revising an earlier
// placement, except the piece after the last star, which has to end the text.
// Matching takes time linear in pattern and text for the patterns people
// type; only a piece that holds a "?" between other characters is searched
// position by position. Made once per filter run and asked for each set; it
// folds each text into a buffer of its own, so one object serves one thread.
class WildcardPattern {
 public:
  WildcardPattern(std::string_view pattern, bool caseSensitive);

  bool Matches(std::string_view text) const;

 private:
  // The text of one piece between stars, as a range of pattern_: the
  // question marks it starts and ends with only take room, so the search
  // looks for the characters between them (the core).
  struct Segment {
    size_t begin = 0;
    size_t length = 0;
    size_t lead = 0;   // question marks before the core
    size_t trail = 0;  // question marks after the core
    bool coreHasWildcard = false;
  };

  bool MatchesAt(const Segment& segment, std::string_view text, size_t at) const;
  // The leftmost start at or after `from` where `segment` fits, or npos.
  size_t Find(const Segment& segment, std::string_view text, size_t from) const;

  std::string pattern_;  // folded when not case-sensitive, stars merged
  std::vector<Segment> segments_;
  bool caseSensitive_;
  bool empty_;
  bool startsWithStar_ = false;
  bool endsWithStar_ = false;
  size_t minLength_ = 0;  // characters the segments need in all
  mutable std::string folded_;
};

// Whether `text` matches `pattern` as WildcardPattern describes; an empty
// pattern matches only an empty text.
bool WildcardMatch(std::string_view pattern, std::string_view text, bool caseSensitive);

}  // namespace quorvane
