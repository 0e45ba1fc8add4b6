#include "import/ReaderFrame.h"

#include "model/SetList.h"

namespace quorvane {

bool ReadUntilCancel(SetList& list, TextFile& file, const std::function<void()>& body) {
  try {
    body();
  } catch (const ExCancel&) {
    file.Close();
    list.Clear();
    return false;
  }
  file.Close();
  return true;
}

}  // namespace quorvane
