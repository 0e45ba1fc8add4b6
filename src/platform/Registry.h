#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The per-user settings store: a hive of keys (paths such as
// "SOFTWARE\Quorvane\Options") holding named text and 32-bit values, kept in
// a file in the well-known .reg export syntax. The file is
// $QUORVANE_REGISTRY, else $XDG_CONFIG_HOME/quorvane/registry.reg (default
// ~/.config). Key and value names compare without regard to ASCII case.
//
// The file is written as a registry editor exports it: the editor's first
// line, and every key line with the root, "[HKEY_CURRENT_USER\SOFTWARE\...]".
// Read are also files without the first line or with "REGEDIT4", key lines
// with the root "HKCU\" or none, in any letter case, and UTF-16 exports.
//
// Every change re-reads the file under an advisory lock and replaces it
// atomically (temporary file, fsync, rename; mode 0600), so two running
// programs lose none of each other's values. A damaged file reads as empty
// and is kept as "<file>.damaged-TIME" before it is first replaced. A file
// that cannot be read, or is no regular file (a folder, a FIFO), reads as
// empty and is never written. A write without the lock, or over such a file,
// fails; its values are kept in memory, so the program sees them until it
// ends, and the next write that succeeds stores them too.
//
// Reads leave the caller's default on any failure. The front ends learn of
// trouble through SetRegistryProblemHandler.

struct RegValue {
  bool isText = true;
  std::string text;
  uint32_t number = 0;
};

// One key: its values, by name as first written.
struct RegKeyData {
  std::string name;                               // full path, spelled as first created
  std::map<std::string, RegValue> values;         // keyed by folded name
  std::map<std::string, std::string> valueNames;  // folded name -> spelling
};

// The whole hive in memory; what the free functions below load and store.
class RegistryHive {
 public:
  // Parses .reg text; false (and an empty hive) when it is damaged.
  bool Parse(const std::string& text);
  std::string Serialize() const;

  RegKeyData* FindKey(const std::string& path);
  const RegKeyData* FindKey(const std::string& path) const;
  RegKeyData& CreateKey(const std::string& path);                   // creates the parents too
  bool DeleteTree(const std::string& path);                         // false when absent
  std::vector<std::string> Subkeys(const std::string& path) const;  // direct children, in name order

 private:
  std::map<std::string, RegKeyData> keys_;  // keyed by folded path
};

// The hive file's path as the environment gives it.
std::string RegistryPath();

// Trouble with the hive file, each kind told once to the front end.
enum class RegistryProblem {
  Damaged,      // read: not in .reg syntax, the defaults apply
  Unreadable,   // read: cannot be read or no regular file, the defaults apply
  WriteFailed,  // a change could not be stored (kept in memory only)
};
using RegistryProblemHandler = std::function<void(RegistryProblem problem, const std::string& path)>;
// Installs the handler (null: none) and lets each kind be told once more.
// The handler may run on any thread that reads or writes settings.
void SetRegistryProblemHandler(RegistryProblemHandler handler);

// The hive as one read found it (under the shared lock, parsed once). A
// dialog that needs many values takes one snapshot instead of calling the
// ReadReg* functions, each of which reads and parses the whole file again.
// Lookups answer exactly as ReadRegDword, ReadRegString and RegKeyExists do;
// later writes are not seen.
class RegistrySnapshot {
 public:
  static RegistrySnapshot Take();

  bool ReadDword(const std::string& key, const std::string& valueName, uint32_t& out) const;
  bool ReadString(const std::string& key, const std::string& valueName, std::string& out) const;
  bool KeyExists(const std::string& key) const;

 private:
  RegistryHive hive_;
};

// Reads a 32-bit value; true and `out` set when present with that type.
bool ReadRegDword(const std::string& key, const std::string& valueName, uint32_t& out);
// Reads a text value of at most 1023 bytes (a 1024-byte buffer with its
// terminator); longer values fail and leave `out` unchanged.
bool ReadRegString(const std::string& key, const std::string& valueName, std::string& out);
bool WriteRegDword(const std::string& key, const std::string& valueName, uint32_t value);
bool WriteRegString(const std::string& key, const std::string& valueName, const std::string& value);
// One value of a batch written with WriteRegValues.
struct RegWrite {
  std::string key;
  std::string valueName;
  RegValue value;
  static RegWrite Text(std::string key, std::string valueName, std::string text);
  static RegWrite Dword(std::string key, std::string valueName, uint32_t number);
};
// Writes all values with one replacement of the hive file: a dialog's values
// land together or not at all, and twenty entries cost one write, not
// twenty times eight.
bool WriteRegValues(const std::vector<RegWrite>& writes);
bool RegKeyExists(const std::string& key);
std::vector<std::string> EnumRegSubkeys(const std::string& key);
// Deletes parent\name with everything below it.
bool DeleteKeyTree(const std::string& parent, const std::string& name);

inline constexpr const char* kRegOptions = "SOFTWARE\\Quorvane\\Options";
inline constexpr const char* kRegPaths = "SOFTWARE\\Quorvane\\Paths";
inline constexpr const char* kRegScan = "SOFTWARE\\Quorvane\\Scan";
inline constexpr const char* kRegFilterDlg = "SOFTWARE\\Quorvane\\FilterDlg";
inline constexpr const char* kRegMulti = "SOFTWARE\\Quorvane\\Multi";
inline constexpr const char* kRegUrls = "SOFTWARE\\Quorvane\\URLs";

}  // namespace quorvane
