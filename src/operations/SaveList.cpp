/*
 * Saves a set list by showing a saving status, looking up the writer registered for the output
 * kind and handing the list to it.
 */
#include "operations/SaveList.h"

#include "model/OperationContext.h"
#include "platform/StringTable.h"

namespace quorvane {

Result SaveList(const SetList& list, const std::string& path, OutputKind kind, OperationContext& context) {
  context.ShowStatus(kStrStatusSaving);
  const OutputFormat* format = FindOutputFormat(kind);
  // The saving status is already shown when a kind without a writer fails here.
  if (format == nullptr) return Result::Failed;
  return format->write(list, path, context);
}

}  // namespace quorvane
