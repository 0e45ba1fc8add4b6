/*
 * Maps integer output kinds to a default extension and to a writer. SaveList shows the saving
 * status, then returns whatever the writer of `kind` returns.
 */
#include "export/SaveList.h"

#include "model/SetList.h"
#include "platform/StringTable.h"

namespace quorvane {

std::string DefaultExtension(int kind) {
  switch (kind) {
    case kOutClrMameProDat:
    case kOutRomCenterDat: return ".dat";
    case kOutBatchFile: return ".bat";
    case kOutSimpleList:
    case kOutGetList: return ".txt";
    case kOutLinkList: return ".htm";
    default: return std::string();
  }
}

int SaveList(const SetList& list, const std::string& path, int kind) {
  list.ShowStatus(kStrStatusSaving);
  switch (kind) {
    case kOutClrMameProDat: return WriteClrMameProDat(list, path);
    case kOutRomCenterDat: return WriteRomCenterDat(list, path);
    case kOutBatchFile: return WriteBatchFile(list, path);
    case kOutSimpleList: return WriteSimpleList(list, path);
    case kOutGetList: return WriteGetList(list, path);
    case kOutLinkList: return WriteLinkList(list, path);
    // A kind with no writer, such as 3 or 4, fails before any file is touched, though the saving
    // status was already shown.
    default: return kResultFailed;  // no format of this kind
  }
}

}  // namespace quorvane
