#pragma once

#include <cstdint>
#include <string>

#include "export/ServerAddress.h"
#include "settings/Setting.h"

namespace quorvane {

namespace settings {

// The remembered servers: one key per entry, URLs\URL00 (the most recent)
// to URL19, each holding these values. The declarations name the list's
// key; an entry's values are read and written with GetAt and SetAt at
// ServerEntryKey(index). The defaults are those of a fresh ServerEntry.
inline constexpr Setting<std::string> kServerUrl{kRegUrls, "URL", ""};
inline constexpr Setting<int32_t> kServerPort{kRegUrls, "Port", kDefaultFtpPort};
inline constexpr Setting<int32_t> kServerType{kRegUrls, "Type", kServerFtp};
inline constexpr Setting<bool> kServerAnonymous{kRegUrls, "Anonymous", true};
inline constexpr Setting<std::string> kServerName{kRegUrls, "Name", kAnonymousUser};
inline constexpr Setting<std::string> kServerPassword{kRegUrls, "Password", kDefaultFtpPassword};
inline constexpr Setting<std::string> kServerNameBak{kRegUrls, "NameBak", kAnonymousUser};
inline constexpr Setting<std::string> kServerPasswordBak{kRegUrls, "PasswordBak", kDefaultFtpPassword};

// "SOFTWARE\Quorvane\URLs\URL07" for 7.
std::string ServerEntryKey(int index);

}  // namespace settings

}  // namespace quorvane
