#include "export/ServerAddress.h"

#include <cstdio>
#include <vector>

#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

std::string EntryKey(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "URL%02d", index);
  return std::string(kRegUrls) + "\\" + name;
}

void ReadInt(const std::string& key, const char* valueName, int32_t& out) {
  uint32_t value = 0;
  if (ReadRegDword(key, valueName, value)) out = static_cast<int32_t>(value);
}

}  // namespace

std::string NormalizeServerAddress(std::string_view url) {
  std::string u(url);
  for (char& c : u) {
    if (c == '\\') c = '/';
  }
  if (u.size() >= 4 && EqualsNoCase(std::string_view(u).substr(0, 4), "ftp:")) u.erase(0, 4);
  if (u.size() >= 5 && EqualsNoCase(std::string_view(u).substr(0, 5), "http:")) u.erase(0, 5);
  const size_t first = u.find_first_not_of('/');
  if (first == std::string::npos) return "/";
  u = u.substr(first, u.find_last_not_of('/') - first + 1) + "/";
  std::string single;
  for (const char c : u) {
    if (c != '/' || single.empty() || single.back() != '/') single += c;
  }
  return single;
}

std::string ComposeServerAddress(ServerEntry& entry, int& errorId) {
  errorId = 0;
  const std::string u = NormalizeServerAddress(entry.url);
  const size_t slash = u.find('/');
  const std::string host = u.substr(0, slash);
  const std::string path = u.substr(slash);
  if (entry.name.empty()) entry.name = kAnonymousUser;
  if (entry.password.empty()) entry.password = kDefaultFtpPassword;

  std::string composed;
  if (entry.type == kServerFtp) {
    composed = "ftp://" + entry.name + ":" + entry.password + "@" + host + ":" + std::to_string(entry.port) + path;
    entry.url = "ftp://" + u;
  } else {
    composed = "http://" + host + path;
    entry.url = "http://" + u;
  }
  if (host.empty()) {
    errorId = kStrUrlInvalid;
  } else if (entry.type == kServerFtp && (entry.port < 0 || entry.port > 65535)) {
    errorId = kStrPortOutOfRange;
  }
  return errorId == 0 ? composed : std::string();
}

void RememberServerEntry(ServerEntries& entries, const ServerEntry& entry) {
  int found = kServerEntryCount - 1;
  for (int i = 0; i < kServerEntryCount; ++i) {
    if (!entries[i].url.empty() && entries[i].url == entry.url) {
      found = i;
      break;
    }
  }
  for (int i = found; i > 0; --i) entries[i] = entries[i - 1];
  entries[0] = entry;
}

ServerEntries LoadServerEntries() {
  ServerEntries entries;
  for (int i = 0; i < kServerEntryCount; ++i) {
    const std::string key = EntryKey(i);
    ServerEntry& entry = entries[i];
    if (!RegKeyExists(key)) continue;
    ReadRegString(key, "URL", entry.url);
    ReadInt(key, "Port", entry.port);
    ReadInt(key, "Type", entry.type);
    uint32_t anonymous = 0;
    if (ReadRegDword(key, "Anonymous", anonymous)) entry.anonymous = anonymous != 0;
    ReadRegString(key, "Name", entry.name);
    ReadRegString(key, "Password", entry.password);
    ReadRegString(key, "NameBak", entry.nameBak);
    ReadRegString(key, "PasswordBak", entry.passwordBak);
  }
  return entries;
}

void StoreServerEntries(const ServerEntries& entries) {
  std::vector<RegWrite> writes;
  for (int i = 0; i < kServerEntryCount; ++i) {
    const std::string key = EntryKey(i);
    const ServerEntry& entry = entries[i];
    writes.push_back(RegWrite::Text(key, "URL", entry.url));
    writes.push_back(RegWrite::Dword(key, "Port", static_cast<uint32_t>(entry.port)));
    writes.push_back(RegWrite::Dword(key, "Type", static_cast<uint32_t>(entry.type)));
    writes.push_back(RegWrite::Dword(key, "Anonymous", entry.anonymous ? 1 : 0));
    writes.push_back(RegWrite::Text(key, "Name", entry.name));
    writes.push_back(RegWrite::Text(key, "Password", entry.password));
    writes.push_back(RegWrite::Text(key, "NameBak", entry.nameBak));
    writes.push_back(RegWrite::Text(key, "PasswordBak", entry.passwordBak));
  }
  WriteRegValues(writes);
}

}  // namespace quorvane
