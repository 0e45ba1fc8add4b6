#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The prefix that the log and GoodTools readers put before a list's name and
// description: the user's name in the possessive ("Chris' ", "Bob's ")
// followed by `words` ("missing ", "available ", or nothing). Empty when no
// user name is set.
inline std::string UserNamePrefix(std::string_view user, std::string_view words) {
  if (user.empty()) return std::string();
  std::string prefix(user);
  prefix += (user.back() == 's' || user.back() == 'S') ? "' " : "'s ";
  prefix += words;
  return prefix;
}

}  // namespace quorvane
