#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Registry.h"

namespace quorvane {

// One stored value, declared once: the key it lives in, its name, and what
// it is when the hive lacks it. A value of the other type, or a text longer
// than the 1023 bytes the program ever reads, counts as lacking.
//
// T is std::string (a text value), uint32_t or int32_t (a DWORD taken as is),
// or bool (a DWORD: non-zero is true; written as 1 or 0).
template <typename T>
struct Setting {
  static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> ||
                    std::is_same_v<T, bool>,
                "a setting is a text, a DWORD or a flag");
  // A text's default is a literal, so that declarations stay constexpr.
  using Default = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;

  const char* key;
  const char* valueName;
  Default defaultValue;
};

// Reads settings from one snapshot of the hive: a dialog's values cost one
// read of the file and agree with each other.
class SettingsReader {
 public:
  SettingsReader() : snapshot_(RegistrySnapshot::Take()) {}

  template <typename T>
  T Get(const Setting<T>& setting) const {
    return GetAt(setting.key, setting);
  }
  // Leaves `out` as it is when the value is lacking.
  template <typename T>
  bool Read(const Setting<T>& setting, T& out) const {
    return ReadAt(setting.key, setting, out);
  }

  // The same value in `key` instead of the declared one: for the values
  // repeated in a run of numbered keys (the server entries).
  template <typename T>
  T GetAt(const std::string& key, const Setting<T>& setting) const {
    T value(setting.defaultValue);
    ReadAt(key, setting, value);
    return value;
  }
  template <typename T>
  bool ReadAt(const std::string& key, const Setting<T>& setting, T& out) const {
    if constexpr (std::is_same_v<T, std::string>) {
      return snapshot_.ReadString(key, setting.valueName, out);
    } else {
      uint32_t number = 0;
      if (!snapshot_.ReadDword(key, setting.valueName, number)) return false;
      if constexpr (std::is_same_v<T, bool>) {
        out = number != 0;
      } else {
        out = static_cast<T>(number);
      }
      return true;
    }
  }

  bool KeyExists(const std::string& key) const { return snapshot_.KeyExists(key); }

 private:
  RegistrySnapshot snapshot_;
};

// Collects settings and writes them with one replacement of the hive file,
// so a dialog's values land together or not at all.
class SettingsWriter {
 public:
  template <typename T>
  void Set(const Setting<T>& setting, const std::type_identity_t<T>& value) {
    SetAt(setting.key, setting, value);
  }
  template <typename T>
  void SetAt(const std::string& key, const Setting<T>& setting, const std::type_identity_t<T>& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      writes_.push_back(RegWrite::Text(key, setting.valueName, value));
    } else if constexpr (std::is_same_v<T, bool>) {
      writes_.push_back(RegWrite::Dword(key, setting.valueName, value ? 1 : 0));
    } else {
      writes_.push_back(RegWrite::Dword(key, setting.valueName, static_cast<uint32_t>(value)));
    }
  }

  // False when the hive could not be replaced; it then keeps its old values.
  bool Commit() const { return WriteRegValues(writes_); }

 private:
  std::vector<RegWrite> writes_;
};

// One value on its own, for callers that need no more than that.
template <typename T>
bool ReadSetting(const Setting<T>& setting, T& out) {
  return SettingsReader().Read(setting, out);
}
template <typename T>
bool StoreSetting(const Setting<T>& setting, const std::type_identity_t<T>& value) {
  SettingsWriter writer;
  writer.Set(setting, value);
  return writer.Commit();
}

}  // namespace quorvane
