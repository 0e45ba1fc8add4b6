/*
 * Sends a set list and its statistics to the IRC client as commands through an IrcTransport.
 * SendListToMirc owns one flood counter that runs across all its lines, and FloodPause waits in
 * 100 ms steps. A cancel from OperationContext::PollCancel, either at a set or during a pause,
 * unwinds as ExCancel to SendListToMirc, which still sends "Canceled". SendExtraInfo instead tries
 * every line, even after one fails.
 */
#include "mirc/SendList.h"

#include <chrono>
#include <string>
#include <thread>

#include "mirc/MircCommand.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"

namespace quorvane {

namespace {

constexpr int kPauseStepMs = 100;

// The bullet before each set; 0xB7 of the old code page, sent as UTF-8.
constexpr const char* kSetBullet = "\xC2\xB7";

// The first non-empty of the description, the name with " v" and its version (the name alone when
// there is no version), and the file path.
std::string ListTitle(const SetList& list) {
  if (!list.header.description.empty()) return list.header.description;
  if (!list.header.name.empty()) {
    return list.header.version.empty() ? list.header.name : list.header.name + " v" + list.header.version;
  }
  return list.filePath;
}

std::string SetLine(const SetRecord& set, SendMode mode) {
  std::string line = std::string(kMessagePrefix) + "^b" + kSetBullet + "^b ";
  switch (mode) {
    case SendMode::Names: line += set.name; break;
    case SendMode::Descriptions: line += set.description; break;
    case SendMode::Both: line += set.description + " ^k15[" + set.name + "]^k"; break;
  }
  return line;
}

// Sends one array's sets; nameless sets are counted but not sent.
void SendSets(const std::vector<SetRecord>& sets, SendMode mode, IrcTransport& transport, const IrcSendOptions& options,
              int& counter, size_t& count, size_t total, OperationContext& context, const PauseFunction& pause) {
  for (const SetRecord& set : sets) {
    context.PollCancel();
    // Only sent lines advance the flood counter; the progress count below still counts the
    // nameless set.
    if (!set.name.empty()) {
      SendToMirc(transport, SetLine(set, mode));
      if (FloodPause(counter, options.lines, options.delay, context, pause)) throw ExCancel();
    }
    ++count;
    context.ReportProgress(static_cast<double>(count), static_cast<double>(total));
  }
}

}  // namespace

IrcSendOptions LoadIrcSendOptions() {
  const SettingsReader stored;
  IrcSendOptions options;
  options.extraBar = stored.Get(settings::kExtraBar);
  // Without flood protection, lines keeps its default of 9999999, so a pause would need that many
  // lines.
  if (stored.Get(settings::kFloodProtection)) {
    stored.Read(settings::kFloodLines, options.lines);
    stored.Read(settings::kFloodDelay, options.delay);
  }
  return options;
}

void SleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool FloodPause(int& counter, int32_t lines, int32_t delay, OperationContext& context, const PauseFunction& pause) {
  ++counter;
  if (counter < lines) return false;
  counter = 0;
  // Only whole steps count: delay 10000 gives 100 steps, 250 gives 2 (200 ms), and a delay below
  // 100 gives no wait, though the counter is still reset.
  const int32_t steps = delay / kPauseStepMs;
  for (int32_t step = 0; step < steps; ++step) {
    try {
      context.PollCancel();
    } catch (const ExCancel&) {
      return true;
    }
    pause(kPauseStepMs);
  }
  return false;
}

Result SendListToMirc(const SetList& list, SendMode mode, IrcTransport& transport, const IrcSendOptions& options,
                      OperationContext& context, const PauseFunction& pause) {
  const std::string message(kMessagePrefix);
  int counter = 0;
  try {
    const size_t total = list.SetCount();
    context.ResetProgress(false);
    // Only the header's acceptance is checked; returning here sends nothing more, not even
    // "Canceled".
    if (!SendToMirc(transport, message + "^b" + ListTitle(list) + " ROMs (" + std::to_string(total) + "):^b")) {
      context.Tell(kStrIrcSendFailed, kStrCaptionError, MessageIcon::Stop);
      return Result::Failed;
    }
    if (FloodPause(counter, options.lines, options.delay, context, pause)) throw ExCancel();
    size_t count = 0;
    if (!list.games.empty()) {
      // The "Games" heading is sent only when resources follow it; "Resources" is sent whenever
      // there are resources.
      if (!list.resources.empty()) {
        SendToMirc(transport, message + "^b^uGames^u^b");
        if (FloodPause(counter, options.lines, options.delay, context, pause)) throw ExCancel();
      }
      SendSets(list.games, mode, transport, options, counter, count, total, context, pause);
    }
    if (!list.resources.empty()) {
      SendToMirc(transport, message + "^b^uResources^u^b");
      if (FloodPause(counter, options.lines, options.delay, context, pause)) throw ExCancel();
      SendSets(list.resources, mode, transport, options, counter, count, total, context, pause);
    }
    SendToMirc(transport, message + "^bEnd of list^b");
    context.ResetProgress(true);
  } catch (const ExCancel&) {
    // Any ExCancel from a set, a heading or a pause lands here.
    SendToMirc(transport, message + "^bCanceled^b");
    return Result::Cancelled;
  }
  return Result::Done;
}

Result SendExtraInfo(const SetList& list, IrcTransport& transport, bool extraBar, OperationContext& context) {
  const std::string text = IrcStatisticsText(list.statistics);
  if (text.empty()) return Result::Done;
  Result result = Result::Done;
  // Lines end at "\n"; the last line, the bar, has no line end after it.
  size_t start = 0;
  // Example: a block of heading, counts and bar sends three lines with extraBar; without it, the
  // search for a third "\n" fails and the loop breaks after two lines.
  do {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (!extraBar) break;
      end = text.size();
    }
    // A failed line shows the message, and the loop still goes on.
    if (!SendToMirc(transport, std::string(kActionPrefix) + text.substr(start, end - start))) {
      context.Tell(kStrIrcSendFailed, kStrCaptionError, MessageIcon::Stop);
      result = Result::Failed;
    }
    start = end + 1;
  } while (start + 1 < text.size());
  return result;
}

}  // namespace quorvane
