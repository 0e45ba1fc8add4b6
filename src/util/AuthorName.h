#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The possessive of a name, followed by a blank: "Chris' " for a name ending
// in "s" or "S", else "Bob's ".
std::string Possessive(std::string_view name);

// The prefix that the log and GoodTools readers put before a list's name and
// description: the user's name in the possessive followed by `words`
// ("missing ", "available ", or nothing). Empty when no user name is set.
std::string UserNamePrefix(std::string_view user, std::string_view words);

// Keeps a possessive in front of a list name in step with its author: when
// `text` begins with `oldAuthor` + "'s " or `oldAuthor` + "' ", the old name
// is replaced by `newAuthor` and the possessive is fitted to it ("Peter's
// Arcade" becomes "Klaus' Arcade" and back). An empty `newAuthor` leaves the
// bare possessive ("'s Arcade"), so a name typed letter by letter still
// follows. Other texts stay as they are; true when `text` was changed.
bool FollowAuthorChange(std::string& text, const std::string& oldAuthor, const std::string& newAuthor);

}  // namespace quorvane
