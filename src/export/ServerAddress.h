#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// Where the archives of a link list can be downloaded from: an FTP server
// with user, password and port, or an HTTP server. Every link of the list is
// the composed base address followed by the set's name and ".zip".

// What FTP servers expect as password from anonymous users.
inline constexpr const char* kDefaultFtpPassword = "guest@example.com";
inline constexpr const char* kAnonymousUser = "anonymous";
inline constexpr int32_t kDefaultFtpPort = 21;

enum ServerType : int32_t { kServerFtp = 0, kServerHttp = 1 };

// One remembered server, as the address dialog shows and stores it.
struct ServerEntry {
  std::string url;  // as shown, with its scheme
  int32_t port = kDefaultFtpPort;
  int32_t type = kServerFtp;
  std::string name = kAnonymousUser;
  std::string password = kDefaultFtpPassword;
  // What was typed before "anonymous" was ticked, restored when it is cleared.
  std::string nameBak = kAnonymousUser;
  std::string passwordBak = kDefaultFtpPassword;
  bool anonymous = true;

  bool operator==(const ServerEntry&) const = default;
};

inline constexpr int kServerEntryCount = 20;
// Most recent first.
using ServerEntries = std::array<ServerEntry, kServerEntryCount>;

// The address without scheme: backslashes become "/", one leading "ftp:" and
// then one "http:" (any case) are dropped, and the rest is reduced to
// "host/path/" with single slashes ("host/" without a path; "/" when nothing
// is left).
std::string NormalizeServerAddress(std::string_view url);

// Composes the links' base address from `entry` ("ftp://user:password@host:
// port/path/" or "http://host/path/"). Fills an empty name or password with
// the anonymous defaults and rewrites `entry.url` to the normalised address
// with its scheme. Returns "" and sets `errorId` (a string id) when the
// address names no host or the FTP port is outside 0..65535.
std::string ComposeServerAddress(ServerEntry& entry, int& errorId);

// Puts `entry` first: an entry with the same address moves up without being
// duplicated; otherwise the oldest drops out.
void RememberServerEntry(ServerEntries& entries, const ServerEntry& entry);

// The remembered entries of SOFTWARE\Quorvane\URLs\URL00..URL19
// (settings/ServerEntrySettings.h), read from one snapshot of the hive and
// written with one replacement of it; missing values keep their defaults.
ServerEntries LoadServerEntries();
void StoreServerEntries(const ServerEntries& entries);

}  // namespace quorvane
