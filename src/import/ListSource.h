#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ChildProcess.h"
#include "scanner/ScanOptions.h"

namespace quorvane {

// Where a reader takes its text from: the file at `path`, or bytes already in
// memory that stand for a file of that path (tests, fuzzing, text a child
// process printed). The path names the list either way.
struct ListSource {
  std::string path;
  std::optional<std::string_view> bytes;  // not owned; must outlive the read

  static ListSource File(std::string path) { return ListSource{std::move(path), std::nullopt}; }
  static ListSource Bytes(std::string_view bytes, std::string path) { return ListSource{std::move(path), bytes}; }
  bool InMemory() const { return bytes.has_value(); }
};

// What readers need from the settings, handed to them by the caller so that
// no reader reads the settings file itself.
struct ReadOptions {
  // The user's name: the author of lists made from logs, have/miss lists
  // and scans, and the owner in their name prefix. Empty: none.
  std::string userName;
  // A GoodTools rename log gives its old names (else its new names).
  bool useOldNames = true;
  // How a folder is scanned.
  ScanOptions scan;
  // The option that makes a GoodTools program print its CRC database; empty:
  // not set, a GoodTools program cannot be read.
  std::string goodToolsOption;
  // How long a program run for its list may take.
  ChildLimits childLimits;
};

}  // namespace quorvane
