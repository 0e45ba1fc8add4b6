#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

#include "util/TextUtil.h"

namespace quorvane {

namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00";

std::string Fold(const std::string& text) { return ToLowerAscii(text); }

std::string ParentPath(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Key paths without empty components or surrounding separators.
std::string NormalizeKey(const std::string& path) {
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(path, start, end - start);
    }
    start = end + 1;
  }
  return out;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Reads a quoted text at `pos`; false when it is not well formed.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= line.size()) return false;
      const char e = line[pos];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      out += c;
    }
  }
  return false;
}

}  // namespace

const RegKeyData* RegistryHive::FindKey(const std::string& path) const {
  const auto it = keys_.find(Fold(NormalizeKey(path)));
  return it == keys_.end() ? nullptr : &it->second;
}

RegKeyData* RegistryHive::FindKey(const std::string& path) {
  return const_cast<RegKeyData*>(std::as_const(*this).FindKey(path));
}

RegKeyData& RegistryHive::CreateKey(const std::string& path) {
  const std::string normal = NormalizeKey(path);
  const std::string parent = ParentPath(normal);
  if (!parent.empty()) CreateKey(parent);
  RegKeyData& key = keys_[Fold(normal)];
  if (key.name.empty()) key.name = normal;
  return key;
}

bool RegistryHive::DeleteTree(const std::string& path) {
  const std::string folded = Fold(NormalizeKey(path));
  const auto it = keys_.find(folded);
  if (folded.empty() || it == keys_.end()) return false;
  const std::string prefix = folded + "\\";
  for (auto child = keys_.lower_bound(prefix); child != keys_.end() && StartsWith(child->first, prefix);) {
    child = keys_.erase(child);
  }
  keys_.erase(folded);
  return true;
}

std::vector<std::string> RegistryHive::Subkeys(const std::string& path) const {
  const std::string folded = Fold(NormalizeKey(path));
  const std::string prefix = folded.empty() ? std::string() : folded + "\\";
  std::vector<std::string> names;
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && StartsWith(it->first, prefix); ++it) {
    const std::string rest = it->first.substr(prefix.size());
    if (!rest.empty() && rest.find('\\') == std::string::npos) {
      names.push_back(it->second.name.substr(it->second.name.size() - rest.size()));
    }
  }
  return names;
}

bool RegistryHive::Parse(const std::string& text) {
  keys_.clear();
  size_t start = 0;
  bool sawHeader = false;
  RegKeyData* current = nullptr;
  if (StartsWith(text, "\xEF\xBB\xBF")) start = 3;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line(Trim(std::string_view(text).substr(start, end - start)));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (!sawHeader) {
      if (line != kHeader && line != "REGEDIT4") break;
      sawHeader = true;
      continue;
    }
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) break;
      current = &CreateKey(line.substr(1, line.size() - 2));
      continue;
    }
    if (current == nullptr) break;
    size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
      pos = 1;
    } else if (!Unquote(line, pos, name)) {
      break;
    }
    if (pos >= line.size() || line[pos] != '=') break;
    ++pos;
    RegValue value;
    if (StartsWith(std::string_view(line).substr(pos), "dword:")) {
      const std::string digits = line.substr(pos + 6);
      if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) break;
      value.isText = false;
      value.number = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    } else if (!Unquote(line, pos, value.text) || pos != line.size()) {
      break;
    }
    current->values[Fold(name)] = value;
    current->valueNames.emplace(Fold(name), name);
    continue;
  }
  if (start < text.size() || (!sawHeader && !Trim(text).empty())) {
    keys_.clear();
    return false;
  }
  return true;
}

std::string RegistryHive::Serialize() const {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [folded, key] : keys_) {
    out += "\n[" + key.name + "]\n";
    for (const auto& [valueFolded, value] : key.values) {
      const std::string& name = key.valueNames.at(valueFolded);
      out += name.empty() ? std::string("@") : Quote(name);
      out += '=';
      if (value.isText) {
        out += Quote(value.text);
      } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", value.number);
        out += digits;
      }
      out += '\n';
    }
  }
  return out;
}

std::string RegistryPath() {
  if (const char* path = std::getenv("QUORVANE_REGISTRY"); path != nullptr && *path != '\0') return path;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    config = std::string(home) + "/.config";
  } else {
    config = "/tmp";
  }
  return config + "/quorvane/registry.reg";
}

namespace {

void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

bool ReadWholeFile(const std::string& path, std::string& text, bool& exists) {
  exists = false;
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  exists = true;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(fd);
  return got == 0;
}

// Holds the hive's advisory lock for one load (and store).
class HiveLock {
 public:
  HiveLock(const std::string& path, bool exclusive) {
    if (exclusive) MakeFolders(path);
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
  }
  ~HiveLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

// Loads the hive; `damaged` tells that a file exists but could not be read.
RegistryHive Load(const std::string& path, bool& damaged) {
  RegistryHive hive;
  std::string text;
  bool exists = false;
  damaged = !ReadWholeFile(path, text, exists) || (exists && !hive.Parse(text));
  return hive;
}

bool Store(const std::string& path, const RegistryHive& hive, bool damaged) {
  if (damaged) {
    // Keep the unreadable file for the user before it is replaced.
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".damaged-%ld", static_cast<long>(std::time(nullptr)));
    if (std::rename(path.c_str(), (path + suffix).c_str()) != 0 && errno != ENOENT) return false;
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  fchmod(fd, 0600);
  const std::string text = hive.Serialize();
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// Reads the hive under a shared lock.
RegistryHive LoadShared() {
  const std::string path = RegistryPath();
  HiveLock lock(path, false);
  bool damaged = false;
  return Load(path, damaged);
}

// Changes the hive under the exclusive lock: load, change, store.
bool Change(const std::function<bool(RegistryHive&)>& change) {
  const std::string path = RegistryPath();
  HiveLock lock(path, true);
  bool damaged = false;
  RegistryHive hive = Load(path, damaged);
  if (!change(hive)) return false;
  return Store(path, hive, damaged);
}

const RegValue* FindValue(const RegistryHive& hive, const std::string& key, const std::string& valueName) {
  const RegKeyData* data = hive.FindKey(key);
  if (data == nullptr) return nullptr;
  const auto it = data->values.find(Fold(valueName));
  return it == data->values.end() ? nullptr : &it->second;
}

void SetValue(RegistryHive& hive, const std::string& key, const std::string& valueName, const RegValue& value) {
  RegKeyData& data = hive.CreateKey(key);
  data.values[Fold(valueName)] = value;
  data.valueNames.emplace(Fold(valueName), valueName);
}

bool WriteValue(const std::string& key, const std::string& valueName, const RegValue& value) {
  return Change([&](RegistryHive& hive) {
    SetValue(hive, key, valueName, value);
    return true;
  });
}

}  // namespace

RegistrySnapshot RegistrySnapshot::Take() {
  RegistrySnapshot snapshot;
  snapshot.hive_ = LoadShared();
  return snapshot;
}

bool RegistrySnapshot::ReadDword(const std::string& key, const std::string& valueName, uint32_t& out) const {
  const RegValue* value = FindValue(hive_, key, valueName);
  if (value == nullptr || value->isText) return false;
  out = value->number;
  return true;
}

bool RegistrySnapshot::ReadString(const std::string& key, const std::string& valueName, std::string& out) const {
  const RegValue* value = FindValue(hive_, key, valueName);
  if (value == nullptr || !value->isText || value->text.size() + 1 > 1024) return false;
  out = value->text;
  return true;
}

bool RegistrySnapshot::KeyExists(const std::string& key) const { return hive_.FindKey(key) != nullptr; }

bool ReadRegDword(const std::string& key, const std::string& valueName, uint32_t& out) {
  return RegistrySnapshot::Take().ReadDword(key, valueName, out);
}

bool ReadRegString(const std::string& key, const std::string& valueName, std::string& out) {
  return RegistrySnapshot::Take().ReadString(key, valueName, out);
}

bool WriteRegDword(const std::string& key, const std::string& valueName, uint32_t number) {
  RegValue value;
  value.isText = false;
  value.number = number;
  return WriteValue(key, valueName, value);
}

bool WriteRegString(const std::string& key, const std::string& valueName, const std::string& text) {
  RegValue value;
  value.text = text;
  return WriteValue(key, valueName, value);
}

RegWrite RegWrite::Text(std::string key, std::string valueName, std::string text) {
  RegWrite write{std::move(key), std::move(valueName), {}};
  write.value.text = std::move(text);
  return write;
}

RegWrite RegWrite::Dword(std::string key, std::string valueName, uint32_t number) {
  RegWrite write{std::move(key), std::move(valueName), {}};
  write.value.isText = false;
  write.value.number = number;
  return write;
}

bool WriteRegValues(const std::vector<RegWrite>& writes) {
  return Change([&](RegistryHive& hive) {
    for (const RegWrite& write : writes) SetValue(hive, write.key, write.valueName, write.value);
    return true;
  });
}

bool RegKeyExists(const std::string& key) { return RegistrySnapshot::Take().KeyExists(key); }

std::vector<std::string> EnumRegSubkeys(const std::string& key) { return LoadShared().Subkeys(key); }

bool DeleteKeyTree(const std::string& parent, const std::string& name) {
  return Change([&](RegistryHive& hive) { return hive.DeleteTree(parent + "\\" + name); });
}

}  // namespace quorvane
