#include "scanner/ScanFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "model/SetList.h"
#include "platform/StringTable.h"
#include "scanner/FileHash.h"
#include "scanner/Md5Context.h"
#include "scanner/ScanNames.h"
#include "scanner/ZipArchive.h"
#include "util/DateText.h"
#include "util/PathUtil.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

struct FolderEntry {
  std::string name;
  unsigned char type;  // the directory's d_type; DT_UNKNOWN when it gives none
};

// The entries of a folder other than "." and "..", in byte order of their
// names, so that a scan does not depend on the order the file system keeps.
// Returns 0 or the errno value of opening the folder.
int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return errno;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), entry->d_type});
  }
  closedir(directory);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// A real folder, not a symbolic link to one: links are never followed into,
// so a link to a folder above cannot make the walk endless.
bool IsRealFolder(const std::string& path, unsigned char type) {
  if (type != DT_UNKNOWN) return type == DT_DIR;
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

enum class EntryKind {
  Folder,
  Regular,
  Special,       // FIFO, socket or device: skipped, never opened
  LinkToFolder,  // not followed: adds nothing
  Gone,          // vanished since the folder was listed, or a dangling link
};

EntryKind Classify(const std::string& path, unsigned char type, off_t& size) {
  size = 0;
  struct stat status {};
  if (type == DT_UNKNOWN) {
    if (lstat(path.c_str(), &status) != 0) return EntryKind::Gone;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(status.st_mode))
      type = DT_LNK;
    else if (!S_ISREG(status.st_mode))
      return EntryKind::Special;
    else
      type = DT_REG;
  }
  switch (type) {
    case DT_DIR: return EntryKind::Folder;
    case DT_REG:
    case DT_LNK:
      // A link to a file is read as the file.
      if (stat(path.c_str(), &status) != 0) return EntryKind::Gone;
      if (S_ISDIR(status.st_mode)) return type == DT_LNK ? EntryKind::LinkToFolder : EntryKind::Folder;
      if (!S_ISREG(status.st_mode)) return EntryKind::Special;
      size = status.st_size;
      return EntryKind::Regular;
    default: return EntryKind::Special;
  }
}

bool HasExtension(const std::string& name, std::string_view extension) {
  return EqualsNoCase(FileExtension(name), extension);
}

// The MD5 that the header of a CHD disk image holds, or "" when the file has
// none there. Only versions 1 to 3 keep the MD5 of the data at offset 44;
// later versions hold other values at that place.
std::string ReadChdHeaderMd5(const std::string& path) {
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, &size);
  if (fd < 0) return std::string();
  unsigned char header[60];
  const bool read = size > 60 && pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  close(fd);
  if (!read || std::string_view(reinterpret_cast<const char*>(header), 8) != "MComprHD") return std::string();
  const uint32_t version = static_cast<uint32_t>(header[12]) << 24 | static_cast<uint32_t>(header[13]) << 16 |
                           static_cast<uint32_t>(header[14]) << 8 | header[15];
  if (version < 1 || version > 3) return std::string();
  return Md5Hex(header + 44);
}

// What one scan carries through all folder levels.
class FolderScan {
 public:
  FolderScan(SetList& list, const ScanOptions& options, OperationContext& context, std::string root, int total)
      : list_(list), options_(options), context_(context), root_(std::move(root)), total_(total) {}

  // One folder level: false when a file or folder could not be read (it is
  // in `fileError`). A cancel passes through to ScanFolder.
  bool ScanDirectory(const std::string& folder, int depth) {
    std::vector<FolderEntry> entries;
    const int listed = ListFolder(folder, entries);
    if (listed != 0 && !(listed == ENOENT && depth > 0)) {
      // A folder that cannot be listed would give a list that silently
      // lacks its files; one that vanished since it was listed is gone.
      fileError = FileError{folder, listed};
      return false;
    }
    for (const FolderEntry& entry : entries) {
      context_.PollCancel();
      if (!ScanEntry(folder, entry, depth)) return false;
      ++done_;
      context_.ReportProgress(done_, total_);
    }
    return true;
  }

  // Damaged archives are left out and told about once, after the scan.
  const std::vector<std::string>& DamagedArchives() const { return damagedArchives_; }

  FileError fileError;

 private:
  bool ScanEntry(const std::string& folder, const FolderEntry& entry, int depth) {
    const std::string path = JoinPath(folder, entry.name);
    if (depth == 0 && entry.type == DT_REG && HasExtension(entry.name, "ZIP")) {
      ScanArchive(path, entry.name);  // the archive's own opening checks the file
      return true;
    }
    off_t size = 0;
    switch (Classify(path, entry.type, size)) {
      case EntryKind::Folder: {
        if (depth == 0) StartSet(entry.name);
        if (!ScanDirectory(path, depth + 1)) return false;
        if (depth == 0) FinishSet();
        return true;
      }
      case EntryKind::Regular:
        if (depth == 0 && HasExtension(entry.name, "ZIP")) {
          ScanArchive(path, entry.name);
          return true;
        }
        return ScanFile(path, entry.name, depth, size);
      // Opening a FIFO or device could block or never end, and none holds
      // a ROM: skipped like a dangling link.
      case EntryKind::Special:
      case EntryKind::LinkToFolder:
      case EntryKind::Gone: return true;
    }
    return true;
  }

  void StartSet(const std::string& name) {
    set_ = SetRecord();
    set_.name = ConvertCase(name, options_.gameCase);
  }

  void FinishSet() {
    set_.SortRoms();
    set_.SortSamples();
    list_.games.push_back(std::move(set_));
    set_ = SetRecord();
  }

  void AddSample(const std::string& name) { set_.samples.push_back({ConvertCase(name, options_.romCase)}); }

  // A loose file: its own set in the scanned folder, else a ROM or sample of
  // the set folder it lies in.
  bool ScanFile(const std::string& path, const std::string& name, int depth, off_t size) {
    std::string diskMd5;
    if (options_.createMd5 && HasExtension(name, "CHD")) diskMd5 = ReadChdHeaderMd5(path);
    if (depth == 0) StartSet(options_.dontCutExt ? name : FileTitle(name));
    const std::string entryName = MakeEntryName(path, root_, depth, options_.stripPaths);
    if (HasExtension(name, "WAV")) {
      AddSample(entryName);
    } else {
      RomRecord rom;
      rom.name = ConvertCase(entryName, options_.romCase);
      if (!diskMd5.empty()) {
        rom.md5 = diskMd5;
      } else {
        rom.size = static_cast<uint64_t>(size);
        rom.crc = FileCrc32(path);
        if (options_.createMd5) {
          rom.md5 = FileMd5(path, fileError, Poll());
          if (fileError.IsSet()) return false;
        }
      }
      set_.roms.push_back(std::move(rom));
    }
    if (depth == 0) FinishSet();
    return true;
  }

  // An archive in the scanned folder: one set of its members. An archive
  // that cannot be read gives no set and is reported after the scan; one
  // without members gives no set and no report.
  void ScanArchive(const std::string& path, const std::string& name) {
    ZipArchive archive;
    if (!archive.Open(path, options_.createMd5)) {
      damagedArchives_.push_back(path);
      return;
    }
    ZipStep step = archive.GoToFirstMember();
    if (step != ZipStep::Member) {
      if (step == ZipStep::Damaged) damagedArchives_.push_back(path);
      return;
    }
    bool damaged = false;
    StartSet(FileTitle(name));
    ZipMember member;
    do {
      if (!archive.ReadMember(member)) {
        step = ZipStep::Damaged;
        break;
      }
      if (member.isDirectory) continue;
      const std::string entryName = MakeEntryName(member.name, root_, 0, options_.stripPaths);
      if (HasExtension(member.name, "WAV")) {
        AddSample(entryName);
        continue;
      }
      RomRecord rom;
      rom.name = ConvertCase(entryName, options_.romCase);
      rom.crc = member.crc;
      rom.size = member.size;
      if (options_.createMd5) {
        std::string md5;
        if (archive.ReadMemberMd5(md5, Poll()) == ZipRead::Damaged) damaged = true;
        if (!md5.empty()) rom.md5 = md5;
      }
      set_.roms.push_back(std::move(rom));
    } while ((step = archive.GoToNextMember()) == ZipStep::Member);
    if (damaged || step == ZipStep::Damaged) damagedArchives_.push_back(path);
    FinishSet();
  }

  // Lets a cancel request end the reading of a large file.
  PollFunction Poll() const {
    if (!context_.CanCancel()) return {};
    return [this] { context_.PollCancel(); };
  }

  SetList& list_;
  const ScanOptions& options_;
  OperationContext& context_;
  const std::string root_;
  const int total_;
  int done_ = 0;
  SetRecord set_;
  std::vector<std::string> damagedArchives_;
};

// The absolute form that entry names are cut against; a relative folder is
// taken from the working folder.
std::string AbsoluteFolder(const std::string& folder) {
  if (!folder.empty() && folder.front() == '/') return folder;
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return folder;
  std::string absolute = cwd;
  free(cwd);
  if (absolute.back() != '/') absolute += '/';
  return absolute + folder;
}

}  // namespace

int CountEntries(const std::string& folder, int count) {
  std::vector<FolderEntry> entries;
  ListFolder(folder, entries);
  for (const FolderEntry& entry : entries) {
    const std::string path = JoinPath(folder, entry.name);
    if (IsRealFolder(path, entry.type)) count = CountEntries(path, count);
    ++count;
  }
  return count;
}

ReadResult ScanFolder(SetList& list, const std::string& givenFolder, const ScanOptions& options,
                      const std::string& userName, OperationContext& context) {
  list.Reset(std::string());
  context.ResetProgress(false);
  const std::string folder = TrimFolder(givenFolder);
  const std::string root = AbsoluteFolder(folder);
  ReadResult read;
  try {
    FolderScan scan(list, options, context, root, CountEntries(root, 0));
    if (!scan.ScanDirectory(root, 0)) {
      read.fileError = scan.fileError;
      list.Clear();
      return read;
    }
    if (!scan.DamagedArchives().empty()) {
      std::string names;
      for (const std::string& path : scan.DamagedArchives()) names += path + "\n";
      names.pop_back();
      context.TellWithDetails(kStrZipErrors, kStrCaptionWarning, MessageIcon::Exclamation, names);
    }
  } catch (const ExCancel&) {
    list.Clear();
    read.result = Result::Cancelled;
    return read;
  }
  list.filePath = folder;
  list.header.name = FolderName(folder);
  list.header.version = LocalDateText(time(nullptr));
  list.header.description = list.header.name + " (" + list.header.version + ")";
  list.header.author = userName;
  context.ResetProgress(true);
  list.SortGames();
  read.result = Result::Done;
  return read;
}

}  // namespace quorvane
