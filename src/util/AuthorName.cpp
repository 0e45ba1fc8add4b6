#include "util/AuthorName.h"

#include "util/TextUtil.h"

namespace quorvane {

bool FollowAuthorChange(std::string& text, const std::string& oldAuthor, const std::string& newAuthor) {
  if (!StartsWith(text, oldAuthor + "'s ") && !StartsWith(text, oldAuthor + "' ")) return false;
  std::string rest = text.substr(oldAuthor.size());  // "'s ..." or "' ..."
  if (!newAuthor.empty()) {
    const bool endsInS = newAuthor.back() == 's' || newAuthor.back() == 'S';
    if (endsInS && rest[1] == 's') {
      rest.erase(1, 1);
    } else if (!endsInS && rest[1] != 's') {
      rest.insert(1, 1, 's');
    }
  }
  const std::string followed = newAuthor + rest;
  if (followed == text) return false;
  text = followed;
  return true;
}

}  // namespace quorvane
