#include "export/ServerAddress.h"

#include "platform/StringTable.h"
#include "settings/ServerEntrySettings.h"
#include "util/TextUtil.h"

namespace quorvane {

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
  const SettingsReader stored;
  ServerEntries entries;
  for (int i = 0; i < kServerEntryCount; ++i) {
    const std::string key = settings::ServerEntryKey(i);
    if (!stored.KeyExists(key)) continue;
    ServerEntry& entry = entries[i];
    entry.url = stored.GetAt(key, settings::kServerUrl);
    entry.port = stored.GetAt(key, settings::kServerPort);
    entry.type = stored.GetAt(key, settings::kServerType);
    entry.anonymous = stored.GetAt(key, settings::kServerAnonymous);
    entry.name = stored.GetAt(key, settings::kServerName);
    entry.password = stored.GetAt(key, settings::kServerPassword);
    entry.nameBak = stored.GetAt(key, settings::kServerNameBak);
    entry.passwordBak = stored.GetAt(key, settings::kServerPasswordBak);
  }
  return entries;
}

void StoreServerEntries(const ServerEntries& entries) {
  SettingsWriter writer;
  for (int i = 0; i < kServerEntryCount; ++i) {
    const std::string key = settings::ServerEntryKey(i);
    const ServerEntry& entry = entries[i];
    writer.SetAt(key, settings::kServerUrl, entry.url);
    writer.SetAt(key, settings::kServerPort, entry.port);
    writer.SetAt(key, settings::kServerType, entry.type);
    writer.SetAt(key, settings::kServerAnonymous, entry.anonymous);
    writer.SetAt(key, settings::kServerName, entry.name);
    writer.SetAt(key, settings::kServerPassword, entry.password);
    writer.SetAt(key, settings::kServerNameBak, entry.nameBak);
    writer.SetAt(key, settings::kServerPasswordBak, entry.passwordBak);
  }
  writer.Commit();
}

}  // namespace quorvane
