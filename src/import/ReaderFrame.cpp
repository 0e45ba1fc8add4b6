/*
 * Wraps every text reader's body. It resets the list and opens the source; an ExCancel thrown from
 * the body empties the list, and success sorts games and resources.
 */
#include "import/ReaderFrame.h"

#include "import/ListSource.h"
#include "model/SetList.h"

namespace quorvane {

Result ReadListText(SetList& list, const ListSource& source, OperationContext& context,
                    const std::function<void(TextFile&)>& body) {
  list.Reset(source.path);
  context.ResetProgress(false);
  TextFile file;
  if (!file.Open(source)) return Result::Failed;
  try {
    body(file);
  } catch (const ExCancel&) {
    file.Close();
    list.Clear();
    return Result::Cancelled;
  }
  file.Close();
  context.ResetProgress(true);
  list.SortGames();
  list.SortResources();
  return Result::Done;
}

}  // namespace quorvane
