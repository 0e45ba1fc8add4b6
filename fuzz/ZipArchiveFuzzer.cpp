// Feeds arbitrary bytes to the ZIP reader as an archive file: every member
// is listed (from the directory alone and from the whole file), named as the
// scan names it and decompressed for its MD5.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "model/ProgressSink.h"
#include "scanner/ScanNames.h"
#include "scanner/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("quorvane_fuzz_zip", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (size_t written = 0; written < size;) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) {
      close(fd);
      return 0;
    }
    written += static_cast<size_t>(n);
  }

  // Once from the directory alone, once with the member data.
  for (const bool withData : {false, true}) {
    const int copy = withData ? fd : dup(fd);
    if (copy < 0) continue;
    quorvane::ZipArchive archive;
    if (!archive.OpenDescriptor(copy, withData)) continue;
    // Members may all point at the same highly compressed data: the
    // decompressed bytes of one input are bounded by cancelling the reading.
    int polls = 0;
    const quorvane::PollFunction poll = [&polls] {
      if (++polls > 64) throw quorvane::ExCancel();
    };
    try {
      for (quorvane::ZipStep step = archive.GoToFirstMember(); step == quorvane::ZipStep::Member;
           step = archive.GoToNextMember()) {
        quorvane::ZipMember member;
        if (!archive.ReadMember(member)) break;
        quorvane::ConvertCase(quorvane::MakeEntryName(member.name, "/roms", 0, false), quorvane::kCaseWords);
        std::string md5;
        if (!member.isDirectory) archive.ReadMemberMd5(md5, poll);
      }
    } catch (const quorvane::ExCancel&) {
    }
  }
  return 0;
}
