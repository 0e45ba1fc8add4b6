#pragma once

#include <cstdint>
#include <functional>

#include "mirc/IrcTransport.h"
#include "model/OperationContext.h"
#include "model/Result.h"

namespace quorvane {

class SetList;

// What a list line shows of each set.
enum class SendMode : int {
  Names = 0,
  Descriptions = 1,
  Both = 2,  // description, then the name in grey brackets
};

// The sending settings as the sender uses them (see LoadIrcSendOptions):
// a pause of `delay` ms after every `lines` lines.
struct IrcSendOptions {
  int32_t lines = 9999999;
  int32_t delay = 0;
  bool extraBar = true;  // Extra Info sends the bar line too
};

// The options as stored under SOFTWARE\Quorvane\Options, read afresh for
// each send: without "FloodProtection" the sender never pauses, whatever
// "Lines" and "Delay" hold; with it, a lacking "Lines" or "Delay" means no
// pause either (the dialog's defaults of 10 lines and 10000 ms are only
// what it proposes).
IrcSendOptions LoadIrcSendOptions();

// How the sender waits out a pause step; tests record instead of sleeping.
using PauseFunction = std::function<void(int milliseconds)>;
void SleepMilliseconds(int milliseconds);

// Counts one sent line; after every `lines`-th line it waits `delay` ms,
// rounded down to whole 100 ms steps, checking for a cancel before each
// step. True when the user cancelled during the pause.
bool FloodPause(int& counter, int32_t lines, int32_t delay, OperationContext& context, const PauseFunction& pause);

// Announces the list in the client's active window: a header line with the
// title and set count, "Games"/"Resources" headings when the list has both,
// a line per named set, and a closing line. When the header line is not
// accepted, message 104 is shown and nothing more is sent (Failed); later
// failures are not checked. A cancel (at each set or pause step) still
// sends "Canceled" (Cancelled, no message).
Result SendListToMirc(const SetList& list, SendMode mode, IrcTransport& transport, const IrcSendOptions& options,
                      OperationContext& context, const PauseFunction& pause = SleepMilliseconds);

// Sends the list's statistics block as action lines, the bar line only
// with `extraBar`. Each line that is not accepted shows message 104 and the
// rest is still tried. Failed when any line failed; Done otherwise, also
// when the list has no statistics and nothing was sent.
Result SendExtraInfo(const SetList& list, IrcTransport& transport, bool extraBar, OperationContext& context);

}  // namespace quorvane
