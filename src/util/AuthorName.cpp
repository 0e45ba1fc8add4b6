/*
 * Builds English possessives from user names, and rewrites a list name's leading possessive when
 * its author changes.
 */
#include "util/AuthorName.h"

#include "util/TextUtil.h"

namespace quorvane {

namespace {

// Only the last byte counts, either upper or lower case s; an empty name does not end in s.
bool EndsInS(std::string_view name) { return !name.empty() && (name.back() == 's' || name.back() == 'S'); }

}  // namespace

std::string Possessive(std::string_view name) {
  std::string possessive(name);
  possessive += EndsInS(name) ? "' " : "'s ";
  return possessive;
}

std::string UserNamePrefix(std::string_view user, std::string_view words) {
  if (user.empty()) return std::string();
  std::string prefix = Possessive(user);
  prefix += words;
  return prefix;
}

bool FollowAuthorChange(std::string& text, const std::string& oldAuthor, const std::string& newAuthor) {
  if (!StartsWith(text, oldAuthor + "'s ") && !StartsWith(text, oldAuthor + "' ")) return false;
  std::string rest = text.substr(oldAuthor.size());  // "'s ..." or "' ..."
  if (!newAuthor.empty()) {
    const bool endsInS = EndsInS(newAuthor);
    // rest begins with "'s " or "' ", so rest[1] is either that "s" or the blank. For example, old
    // "Peter" and new "Klaus" turn rest "'s Arcade" into "' Arcade".
    if (endsInS && rest[1] == 's') {
      rest.erase(1, 1);
    } else if (!endsInS && rest[1] != 's') {
      rest.insert(1, 1, 's');
    }
  }
  const std::string followed = newAuthor + rest;
  // A new name equal to the old one reproduces the text unchanged, which counts as no change.
  if (followed == text) return false;
  text = followed;
  return true;
}

}  // namespace quorvane
