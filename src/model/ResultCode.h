#pragma once

namespace quorvane {

// Result of every reader, writer, maintenance routine and list operation.
enum ResultCode : int {
  kResultFailed = 0,
  kResultDone = 1,
  kResultCancelled = 2,
  kResultEmpty = 3,  // done, but the list holds no sets afterwards
};

}  // namespace quorvane
