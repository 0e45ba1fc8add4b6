#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/CodePage.h"
#include "platform/UserFolders.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
// Every key line names the root, so that the file imports into a registry
// as it is; files without it (and the short form) read the same.
constexpr const char* kRoot = "HKEY_CURRENT_USER";
constexpr const char* kShortRoot = "HKCU";

std::string Fold(const std::string& text) { return ToLowerAscii(text); }

// The key path of a key line's text: the root, in either spelling and any
// letter case, is left off; the root alone is the empty path.
std::string KeyOfLine(std::string_view text) {
  for (const std::string_view root : {std::string_view(kRoot), std::string_view(kShortRoot)}) {
    if (text.size() < root.size() || CompareNoCase(text.substr(0, root.size()), root) != 0) continue;
    if (text.size() == root.size()) return std::string();
    if (text[root.size()] == '\\') return std::string(text.substr(root.size() + 1));
  }
  return std::string(text);
}

// A file that a registry editor exported as UTF-16 (little-endian, with its
// byte-order mark) as UTF-8; other text stays as it is.
std::string DecodeExport(const std::string& text) {
  if (!StartsWith(text, "\xFF\xFE")) return text;
  std::string out;
  out.reserve(text.size() / 2);
  const auto unit = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[at + 1])) << 8;
  };
  for (size_t at = 2; at + 1 < text.size(); at += 2) {
    uint32_t code = unit(at);
    if (code >= 0xD800 && code < 0xDC00 && at + 3 < text.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // an unpaired half
    }
    AppendUtf8(code, out);
  }
  return out;
}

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

bool RegistryHive::Parse(const std::string& exported) {
  keys_.clear();
  const std::string text = DecodeExport(exported);
  size_t start = 0;
  bool first = true;
  bool damaged = false;
  RegKeyData* current = nullptr;
  if (StartsWith(text, "\xEF\xBB\xBF")) start = 3;
  while (start < text.size() && !damaged) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line(Trim(std::string_view(text).substr(start, end - start)));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    // The editor's first line is optional, in either version.
    const bool header = first && (line == kHeader || line == "REGEDIT4");
    first = false;
    if (header) continue;
    damaged = true;  // until the line is understood
    if (line.front() == '[') {
      if (line.back() != ']') break;
      current = &CreateKey(KeyOfLine(std::string_view(line).substr(1, line.size() - 2)));
      damaged = false;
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
    damaged = false;
  }
  // A damaged last line counts as much as any other: a cut-off file is not
  // taken for a whole one.
  if (damaged) keys_.clear();
  return !damaged;
}

std::string RegistryHive::Serialize() const {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [folded, key] : keys_) {
    out += "\n[" + std::string(kRoot) + (key.name.empty() ? "" : "\\") + key.name + "]\n";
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
  std::string config = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (config.empty()) config = "/tmp";
  return config + "/quorvane/registry.reg";
}

namespace {

// Who hears of trouble with the hive file, and which kinds it has heard of.
struct ProblemReport {
  std::mutex mutex;
  RegistryProblemHandler handler;
  bool told[3] = {false, false, false};
};

ProblemReport& Problems() {
  static ProblemReport report;
  return report;
}

// Tells the handler, once for each kind; outside this mutex (and never under
// the hive's lock), as the handler may show a window whose event loop reads
// settings again.
void Report(RegistryProblem problem, const std::string& path) {
  RegistryProblemHandler handler;
  {
    ProblemReport& report = Problems();
    const std::lock_guard<std::mutex> lock(report.mutex);
    bool& told = report.told[static_cast<int>(problem)];
    if (!report.handler || told) return;
    told = true;
    handler = report.handler;
  }
  handler(problem, path);
}

// Values whose write failed, kept for the rest of the run: later reads of
// the same hive see them, and the next write that succeeds stores them too.
// A hive that cannot be written thus still behaves as written until the
// program ends.
struct PendingWrites {
  std::mutex mutex;
  std::string path;
  std::vector<RegWrite> writes;
};

PendingWrites& Pending() {
  static PendingWrites pending;
  return pending;
}

void SetValue(RegistryHive& hive, const std::string& key, const std::string& valueName, const RegValue& value) {
  RegKeyData& data = hive.CreateKey(key);
  data.values[Fold(valueName)] = value;
  data.valueNames.emplace(Fold(valueName), valueName);
}

void ApplyPending(const std::string& path, RegistryHive& hive) {
  PendingWrites& pending = Pending();
  const std::lock_guard<std::mutex> lock(pending.mutex);
  if (pending.path != path) return;
  for (const RegWrite& write : pending.writes) SetValue(hive, write.key, write.valueName, write.value);
}

void KeepPending(const std::string& path, const std::vector<RegWrite>& writes) {
  PendingWrites& pending = Pending();
  const std::lock_guard<std::mutex> lock(pending.mutex);
  if (pending.path != path) {
    pending.path = path;
    pending.writes.clear();
  }
  for (const RegWrite& write : writes) {
    // A value written again replaces its earlier write.
    const std::string key = Fold(NormalizeKey(write.key));
    const std::string name = Fold(write.valueName);
    std::erase_if(pending.writes, [&](const RegWrite& kept) {
      return Fold(kept.valueName) == name && Fold(NormalizeKey(kept.key)) == key;
    });
    pending.writes.push_back(write);
  }
}

void ForgetPending(const std::string& path) {
  PendingWrites& pending = Pending();
  const std::lock_guard<std::mutex> lock(pending.mutex);
  if (pending.path == path) pending.writes.clear();
}

void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

// What a look at the hive file found.
enum class HiveState {
  Missing,  // no file yet: the defaults, and the first write creates it
  Read,
  Damaged,  // not in .reg syntax: the defaults; kept as a copy before the next write
  Refused,  // cannot be read, or not a regular file (a folder, a FIFO): left alone
};

// Reads the hive file without ever waiting on it: a FIFO in its place is
// opened without blocking and refused, as is a folder.
HiveState ReadHiveFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? HiveState::Missing : HiveState::Refused;
  struct stat status {};
  HiveState state = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? HiveState::Read : HiveState::Refused;
  char buffer[65536];
  while (state == HiveState::Read) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (errno != EINTR) {
      state = HiveState::Refused;
    }
  }
  close(fd);
  return state;
}

// Holds the hive's advisory lock for one load (and store). The lock file is
// a regular file beside the hive; one that cannot be opened (another user's,
// or a folder in its place) or locked leaves the lock not held.
class HiveLock {
 public:
  HiveLock(const std::string& path, bool exclusive) {
    if (exclusive) MakeFolders(path);
    const std::string lockPath = path + ".lock";
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) fd_ = open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
    int locked;
    while ((locked = flock(fd_, exclusive ? LOCK_EX : LOCK_SH)) != 0 && errno == EINTR) {
    }
    held_ = locked == 0;
  }
  ~HiveLock() {
    if (fd_ >= 0) close(fd_);
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Loads the hive as the file holds it.
RegistryHive Load(const std::string& path, HiveState& state) {
  RegistryHive hive;
  std::string text;
  state = ReadHiveFile(path, text);
  if (state == HiveState::Read && !hive.Parse(text)) state = HiveState::Damaged;
  return hive;
}

// Tells of a file that gives the defaults. Called with the lock released:
// the handler may show a window whose event loop reads settings again.
void ReportState(HiveState state, const std::string& path) {
  if (state == HiveState::Damaged) Report(RegistryProblem::Damaged, path);
  if (state == HiveState::Refused) Report(RegistryProblem::Unreadable, path);
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename of the hive last.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool Store(const std::string& path, const RegistryHive& hive, bool damaged) {
  if (damaged) {
    // Keep the damaged file for the user before it is replaced.
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".damaged-%ld", static_cast<long>(std::time(nullptr)));
    if (std::rename(path.c_str(), (path + suffix).c_str()) != 0 && errno != ENOENT) return false;
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  fchmod(fd, 0600);
  bool ok = WriteAll(fd, hive.Serialize());
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) {
    SyncFolderOf(path);
    return true;
  }
  unlink(temporary.c_str());
  return false;
}

// Reads the hive under a shared lock, with the values still waiting to be
// written. A lock that cannot be had does not stop a read: the file is only
// ever replaced whole.
RegistryHive LoadShared() {
  const std::string path = RegistryPath();
  HiveState state = HiveState::Missing;
  RegistryHive hive;
  {
    HiveLock lock(path, false);
    hive = Load(path, state);
  }
  ReportState(state, path);
  ApplyPending(path, hive);
  return hive;
}

enum class ChangeResult { Stored, Unchanged, Failed };

// Changes the hive under the exclusive lock: load, change, store. Without
// the lock, or with a file that cannot be read, nothing is written: a write
// then could lose another program's values or the user's file. The caller
// tells of a failure, once the lock is released.
ChangeResult Change(const std::function<bool(RegistryHive&)>& change) {
  const std::string path = RegistryPath();
  HiveState state = HiveState::Missing;
  ChangeResult result = ChangeResult::Stored;
  {
    HiveLock lock(path, true);
    RegistryHive hive = Load(path, state);
    ApplyPending(path, hive);
    if (!change(hive)) {
      result = ChangeResult::Unchanged;
    } else if (!lock.Held() || state == HiveState::Refused || !Store(path, hive, state == HiveState::Damaged)) {
      result = ChangeResult::Failed;
    } else {
      ForgetPending(path);
    }
  }
  ReportState(state, path);
  return result;
}

const RegValue* FindValue(const RegistryHive& hive, const std::string& key, const std::string& valueName) {
  const RegKeyData* data = hive.FindKey(key);
  if (data == nullptr) return nullptr;
  const auto it = data->values.find(Fold(valueName));
  return it == data->values.end() ? nullptr : &it->second;
}

bool WriteValues(const std::vector<RegWrite>& writes) {
  const ChangeResult result = Change([&](RegistryHive& hive) {
    for (const RegWrite& write : writes) SetValue(hive, write.key, write.valueName, write.value);
    return true;
  });
  if (result == ChangeResult::Failed) {
    KeepPending(RegistryPath(), writes);
    Report(RegistryProblem::WriteFailed, RegistryPath());
  }
  return result == ChangeResult::Stored;
}

}  // namespace

void SetRegistryProblemHandler(RegistryProblemHandler handler) {
  ProblemReport& report = Problems();
  const std::lock_guard<std::mutex> lock(report.mutex);
  report.handler = std::move(handler);
  for (bool& told : report.told) told = false;
}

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
  return WriteValues({RegWrite::Dword(key, valueName, number)});
}

bool WriteRegString(const std::string& key, const std::string& valueName, const std::string& text) {
  return WriteValues({RegWrite::Text(key, valueName, text)});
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

bool WriteRegValues(const std::vector<RegWrite>& writes) { return WriteValues(writes); }

bool RegKeyExists(const std::string& key) { return RegistrySnapshot::Take().KeyExists(key); }

std::vector<std::string> EnumRegSubkeys(const std::string& key) { return LoadShared().Subkeys(key); }

bool DeleteKeyTree(const std::string& parent, const std::string& name) {
  const ChangeResult result = Change([&](RegistryHive& hive) { return hive.DeleteTree(parent + "\\" + name); });
  if (result == ChangeResult::Failed) Report(RegistryProblem::WriteFailed, RegistryPath());
  return result == ChangeResult::Stored;
}

}  // namespace quorvane
