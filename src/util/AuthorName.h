#pragma once

#include <string>

namespace quorvane {

// Keeps a possessive in front of a list name in step with its author: when
// `text` begins with `oldAuthor` + "'s " or `oldAuthor` + "' ", the old name
// is replaced by `newAuthor` and the possessive is fitted to it ("Peter's
// Arcade" becomes "Klaus' Arcade" and back). An empty `newAuthor` leaves the
// bare possessive ("'s Arcade"), so a name typed letter by letter still
// follows. Other texts stay as they are; true when `text` was changed.
bool FollowAuthorChange(std::string& text, const std::string& oldAuthor, const std::string& newAuthor);

}  // namespace quorvane
