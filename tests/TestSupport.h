#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/Messenger.h"
#include "model/OperationContext.h"
#include "model/ProgressSink.h"
#include "model/Result.h"

namespace quorvane::test {

#ifdef QUORVANE_SHARED_DATA
// A real public list file beside the project (folder/name under the shared
// data folder).
inline std::string SharedFile(const std::string& relative) {
  return std::string(QUORVANE_SHARED_DATA) + "/" + relative;
}

// Tests that read the real public list files skip with a message when they
// are absent (a clone without the shared folder beside it).
#define QUORVANE_REQUIRE_SHARED_DATA()                                           \
  do {                                                                           \
    if (!std::filesystem::is_directory(QUORVANE_SHARED_DATA))                    \
      GTEST_SKIP() << "the real list files are not at " << QUORVANE_SHARED_DATA; \
  } while (0)
#endif

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Records what an operation reports; cancels at the n-th poll when asked.
class RecordingProgress : public ProgressSink {
 public:
  explicit RecordingProgress(int cancelAtPoll = 0) : cancelAtPoll_(cancelAtPoll) {}
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void SetRange(int, int) override {}
  void SetPos(int position) override { positions.push_back(position); }
  bool CheckCancel() override { return ++polls == cancelAtPoll_; }

  std::vector<std::string> statusTexts;
  std::vector<int> positions;
  int polls = 0;

 private:
  int cancelAtPoll_;
};

// Points the registry layer at a hive of its own for the object's lifetime,
// so readers that take the user's name never see the real settings.
class TempRegistry {
 public:
  TempRegistry() { setenv("QUORVANE_REGISTRY", dir_.File("registry.reg").c_str(), 1); }
  ~TempRegistry() { unsetenv("QUORVANE_REGISTRY"); }
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;

 private:
  TempDir dir_;
};

struct ShownMessage {
  int textId;
  int captionId;
  MessageIcon icon;
  std::vector<std::string> args;
  std::string details;
};

class RecordingMessenger : public Messenger {
 public:
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args) override {
    messages.push_back({textId, captionId, icon, args, std::string()});
    if (whenShown) whenShown();
  }
  void ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) override {
    messages.push_back({textId, captionId, icon, {}, details});
    if (whenShown) whenShown();
  }
  std::vector<ShownMessage> messages;
  // Called as each message shows, to look at what the user sees beside it.
  std::function<void()> whenShown;
};

// The context a test hands an operation: it records what the operation
// reports and shows, as the desktop would see it (interactive unless told
// otherwise), and cancels at the n-th poll when asked.
class RecordingContext : public OperationContext {
 public:
  explicit RecordingContext(int cancelAtPoll = 0, bool interactive = true)
      : OperationContext(&progress, &messenger, interactive), progress(cancelAtPoll) {}

  RecordingProgress progress;
  RecordingMessenger messenger;
};

// A context for work whose reports nobody reads.
inline OperationContext& Silent() {
  static SilentContext context;
  return context;
}

}  // namespace quorvane::test

namespace quorvane {

// Results print by name in failed expectations.
inline void PrintTo(Result result, std::ostream* out) {
  static const char* const kNames[] = {"Failed", "Done", "Cancelled", "Empty"};
  const int index = static_cast<int>(result);
  *out << (index >= 0 && index < 4 ? kNames[index] : "?");
}

}  // namespace quorvane
