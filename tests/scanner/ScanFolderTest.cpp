/*
 * Scans temporary folder trees of loose files, ZIP archives, disk images and special files with
 * ScanFolder. It compares the filled SetList, rendered as text, against lines built from the same
 * bytes. The fixture gives each test its own folder, list and recording context. Scan resets the
 * list, runs one scan and keeps its result and file error for the checks. Line and Render share
 * one layout, so an expected line matches a scanned ROM only when set, name, size, CRC and, when
 * asked for, MD5 all agree.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "TestSupport.h"
#include "ZipWriter.h"
#include "model/SetList.h"
#include "platform/StringTable.h"
#include "scanner/Md5Context.h"
#include "scanner/ScanFolder.h"
#include "util/TextUtil.h"

namespace quorvane {

namespace {

std::string Md5Of(const std::string& data) {
  Md5Context md5;
  md5.Update(data.data(), data.size());
  return md5.Final();
}

// Formats through the scanner's own AppendHex8, so CRCs are written alike in expected and rendered
// lines.
std::string Hex8(uint32_t value) {
  std::string text;
  AppendHex8(text, value);
  return text;
}

// One line per ROM, "set: name size crc [md5]", and per sample, "set: ~name".
std::string Render(const SetList& list) {
  std::string out;
  for (const SetRecord& set : list.games) {
    // A set without ROMs or samples still gets a line, so a scan that adds empty sets shows up in
    // the comparison.
    if (set.roms.empty() && set.samples.empty()) out += set.name + ": (empty)\n";
    for (const RomRecord& rom : set.roms) {
      out += set.name + ": " + rom.name + " " + std::to_string(rom.size) + " " + Hex8(rom.crc);
      // The MD5 is written only when the record has one, so scans without MD5s render three fields
      // per ROM.
      if (rom.HasMd5()) out += " " + rom.md5.str();
      out += "\n";
    }
    for (const SampleRecord& sample : set.samples) out += set.name + ": ~" + sample.name + "\n";
  }
  return out;
}

// The line Render gives for a ROM holding `data`.
std::string Line(const std::string& set, const std::string& name, const std::string& data, bool md5 = false) {
  // Builds the expected line from the data itself: the size from its length and the CRC from the
  // test's own CRC-32.
  std::string line = set + ": " + name + " " + std::to_string(data.size()) + " " + Hex8(test::Crc32Of(data));
  if (md5) line += " " + Md5Of(data);
  return line + "\n";
}

// Gives the local date as YYYY-MM-DD; the 16-byte buffer holds the 10 characters and the
// terminating zero.
std::string Today() {
  const time_t now = time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The first 60 bytes of a CHD disk image of the given version, with `md5`
// (16 bytes) at offset 44, padded to `length`.
std::string ChdFile(uint32_t version, const std::string& md5, size_t length) {
  // The tag and the fixed bytes after it make 15 bytes, so the version becomes byte 15.
  std::string bytes("MComprHD\0\0\0\x4c\0\0\0", 15);
  bytes += static_cast<char>(version);
  // Filling with 0x01 up to offset 44 puts the MD5 at offsets 44 to 59. A length of 60 ends right
  // after it, and 61 leaves one byte more.
  bytes.resize(44, '\x01');
  bytes += md5;
  bytes.resize(length, '\x02');
  return bytes;
}

// Every test scans its own folder with a hive of its own.
class ScanFolderTest : public ::testing::Test {
 protected:
  // The roms folder must exist before any test writes into it. dir is declared before roms, so it
  // is built first and dir.File can be used here.
  ScanFolderTest() : roms(dir.File("roms")) { std::filesystem::create_directories(roms); }

  std::string Rom(const std::string& name) const { return roms + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    // Parent folders are made first, so names like "a/deep/er/y.bin" can be written in one call.
    std::filesystem::create_directories(std::filesystem::path(Rom(name)).parent_path());
    test::WriteFile(Rom(name), bytes);
  }
  void WriteZip(const std::string& name, const std::vector<test::ZipEntry>& entries) const {
    std::filesystem::create_directories(std::filesystem::path(Rom(name)).parent_path());
    ASSERT_TRUE(test::WriteZip(Rom(name), entries));
  }
  std::string Scan(const ScanOptions& options) {
    // Reset so that a second Scan in the same test does not add to the sets of the first one.
    list = SetList();
    const ReadResult read = ScanFolder(list, roms, options, "", context);
    result = read.result;
    fileError = read.fileError;
    return Render(list);
  }

  test::TempDir dir;
  std::string roms;
  SetList list;
  test::RecordingContext context;
  // A reference into the context, so tests read the recorded messages without going through the
  // messenger.
  std::vector<test::ShownMessage>& messages = context.messenger.messages;
  // Starts at Failed, so a test that never scans cannot pass a Done check.
  Result result = Result::Failed;
  FileError fileError;
};

// The ScanOptions fields in order: strip paths, keep extensions, make MD5s, set name case, ROM
// name case.
ScanOptions Options(bool stripPaths, bool dontCutExt, bool createMd5, uint32_t gameCase, uint32_t romCase) {
  return ScanOptions{stripPaths, dontCutExt, createMd5, gameCase, romCase};
}

}  // namespace

TEST_F(ScanFolderTest, NamesSetsRomsAndSamplesByTheOptions) {
  Write("B/x.bin", "abc");
  Write("a/x.bin", "xy");
  Write("a/sub/x.bin", "x");
  Write("a/deep/er/y.bin", "y");
  Write("a/snd.WAV", "w");
  WriteZip("a/inner.zip", {{"i.bin", "i"}});
  // The "gfx/" entry carries attribute 0x10 and no data. No line is expected for it, only for
  // gfx/c.bin.
  WriteZip("c.zip", {{"gfx/", "", 0, 0x10}, {"gfx/c.bin", "cc"}, {"sound.WAV", "s"}, {"ROM_A.bin", "abc"}});
  // An archive without members is expected to add no set, since no "empty: (empty)" line appears.
  WriteZip("empty.zip", {});
  Write("Tetris (U).gb", "t");
  Write("STREET FIGHTER II/sf2.bin", "abc");
  // a/inner.zip lies inside a set folder. It is expected as one ROM holding the archive's own
  // bytes, not opened.
  const std::string inner = test::ReadFile(Rom("a/inner.zip"));

  struct Case {
    const char* what;
    ScanOptions options;
    std::string expected;
  };
  // Sets come in an order that ignores case (a, B, c, STREET…, Tetris…). Within a set, equal ROM
  // names keep walk order, so sub/x.bin ("x") comes before x.bin ("xy"). As these lines show, case
  // mode 1 gives upper case, 2 lower case and 3 capitalised words.
  const Case cases[] = {
      {"defaults: paths cut", Options(true, false, false, 0, 0),
       Line("a", "inner.zip", inner) + Line("a", "x.bin", "x") + Line("a", "x.bin", "xy") + Line("a", "y.bin", "y") +
           "a: ~snd.WAV\n" + Line("B", "x.bin", "abc") + Line("c", "c.bin", "cc") + Line("c", "ROM_A.bin", "abc") +
           "c: ~sound.WAV\n" + Line("STREET FIGHTER II", "sf2.bin", "abc") + Line("Tetris (U)", "Tetris (U).gb", "t")},
      {"paths kept", Options(false, false, false, 0, 0),
       Line("a", "deep/er/y.bin", "y") + Line("a", "inner.zip", inner) + Line("a", "sub/x.bin", "x") +
           Line("a", "x.bin", "xy") + "a: ~snd.WAV\n" + Line("B", "x.bin", "abc") + Line("c", "gfx/c.bin", "cc") +
           Line("c", "ROM_A.bin", "abc") + "c: ~sound.WAV\n" + Line("STREET FIGHTER II", "sf2.bin", "abc") +
           Line("Tetris (U)", "Tetris (U).gb", "t")},
      {"extensions kept, words capitalised, ROMs upper case", Options(false, true, false, 3, 1),
       Line("A", "DEEP/ER/Y.BIN", "y") + Line("A", "INNER.ZIP", inner) + Line("A", "SUB/X.BIN", "x") +
           Line("A", "X.BIN", "xy") + "A: ~SND.WAV\n" + Line("B", "X.BIN", "abc") + Line("C", "GFX/C.BIN", "cc") +
           Line("C", "ROM_A.BIN", "abc") + "C: ~SOUND.WAV\n" + Line("Street Fighter Ii", "SF2.BIN", "abc") +
           Line("Tetris (U).gb", "TETRIS (U).GB", "t")},
      {"sets lower case, ROMs capitalised", Options(true, false, false, 2, 3),
       Line("a", "Inner.zip", inner) + Line("a", "X.bin", "x") + Line("a", "X.bin", "xy") + Line("a", "Y.bin", "y") +
           "a: ~Snd.wav\n" + Line("b", "X.bin", "abc") + Line("c", "C.bin", "cc") + Line("c", "Rom_A.bin", "abc") +
           "c: ~Sound.wav\n" + Line("street fighter ii", "Sf2.bin", "abc") + Line("tetris (u)", "Tetris (U).gb", "t")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scan(c.options), c.expected);
    EXPECT_EQ(result, Result::Done);
    // Each case must finish without any message to the user.
    EXPECT_TRUE(messages.empty());
  }
}

// Folder entries are taken in byte order of their names, whatever order the
// file system keeps: equal ROM names keep that order.
TEST_F(ScanFolderTest, TakesEntriesInByteOrder) {
  Write("s/y/f.bin", "second");
  Write("s/x/f.bin", "first");
  Write("s/X/f.bin", "capital");
  // "X" is a smaller byte than "x" and "y", so the capital folder's ROM comes first although it
  // was written last.
  EXPECT_EQ(Scan(Options(true, false, false, 0, 0)),
            Line("s", "f.bin", "capital") + Line("s", "f.bin", "first") + Line("s", "f.bin", "second"));
}

TEST_F(ScanFolderTest, FillsTheHeader) {
  Write("set/sub/a.bin", "abc");
  Write("b.bin", "b");
  SetList scanned;
  // The root is given with a trailing slash, and filePath is expected without it.
  ASSERT_EQ(ScanFolder(scanned, roms + "/", Options(true, false, false, 0, 0), "Chris", test::Silent()).result,
            Result::Done);
  EXPECT_EQ(scanned.filePath, roms);
  EXPECT_EQ(scanned.header.name, "roms");
  // The version is the scan date, which is also part of the description.
  EXPECT_EQ(scanned.header.version, Today());
  EXPECT_EQ(scanned.header.description, "roms (" + Today() + ")");
  // The author argument is expected back unchanged.
  EXPECT_EQ(scanned.header.author, "Chris");
  EXPECT_EQ(scanned.header.category, "");
  EXPECT_EQ(Render(scanned), Line("b", "b.bin", "b") + Line("set", "a.bin", "abc"));
}

TEST_F(ScanFolderTest, NamesTheListAfterTheFolderAsGiven) {
  struct Case {
    const char* folder;
    const char* name;
  };
  // "D:/" loses only its trailing slash, and "my.roms/snes" gives its last part. "roms.v2" keeps
  // its dot, so no extension is cut from the list name.
  const Case cases[] = {{"D:/", "D:"}, {"my.roms/snes", "snes"}, {"roms.v2", "roms.v2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = roms + "/" + c.folder;
    std::filesystem::create_directories(folder);
    test::WriteFile(folder + "/a.bin", "a");
    SetList scanned;
    ASSERT_EQ(ScanFolder(scanned, folder, Options(true, false, false, 0, 0), "", test::Silent()).result, Result::Done);
    EXPECT_EQ(scanned.header.name, c.name);
    EXPECT_EQ(scanned.header.description, std::string(c.name) + " (" + Today() + ")");
    EXPECT_EQ(Render(scanned), Line("a", "a.bin", "a"));
  }
}

// The root is cut from entry names by its absolute path: scanning the
// relative folder "g" keeps a member "gx.bin" whole.
TEST_F(ScanFolderTest, CutsRelativeFoldersByTheirAbsolutePath) {
  // "g/y.bin" starts with the relative root and a separator. It is still expected whole, because
  // the cut compares against the absolute path.
  WriteZip("g/set.zip", {{"gx.bin", "x"}, {"g/y.bin", "y"}});
  Write("g/folder/sub/z.bin", "z");
  const std::string previous = std::filesystem::current_path();
  // The scan runs from inside roms, so that "g" is a relative folder.
  std::filesystem::current_path(roms);
  SetList scanned;
  // The result is stored and the old folder restored before any ASSERT. A failed ASSERT returns at
  // once and would leave the process in the wrong folder.
  const Result scannedResult = ScanFolder(scanned, "g", Options(false, false, false, 0, 0), "", test::Silent()).result;
  std::filesystem::current_path(previous);
  ASSERT_EQ(scannedResult, Result::Done);
  // filePath keeps the folder as it was given, still relative.
  EXPECT_EQ(scanned.filePath, "g");
  EXPECT_EQ(scanned.header.name, "g");
  EXPECT_EQ(Render(scanned),
            Line("folder", "sub/z.bin", "z") + Line("set", "g/y.bin", "y") + Line("set", "gx.bin", "x"));
}

TEST_F(ScanFolderTest, TakesMd5sFromFilesMembersAndOldDiskHeaders) {
  const std::string headerMd5 = "0123456789abcdef";
  // The 16 header bytes written out as hex, the form an MD5 takes in a rendered line.
  const std::string headerMd5Text = "30313233343536373839616263646566";
  Write("v3.chd", ChdFile(3, headerMd5, 61));
  Write("v1.CHD", ChdFile(1, headerMd5, 200));
  Write("v5.chd", ChdFile(5, headerMd5, 61));     // later versions hold no MD5 there
  Write("short.chd", ChdFile(3, headerMd5, 60));  // too short for a header
  // The bytes after the tag are the same, so only the changed tag keeps this from counting as a
  // disk image.
  Write("fake.chd", "MComprHX" + ChdFile(3, headerMd5, 61).substr(8));
  Write("loose.bin", "abc");
  WriteZip("z.zip", {{"m.bin", "member data"}, {"e.bin", ""}});

  // v1 and v3 take the MD5 from the header and are listed with size 0 and CRC 00000000. Every
  // other file, the 60-byte one included, is hashed whole. The empty member e.bin still gets the
  // MD5 of no data.
  EXPECT_EQ(Scan(Options(true, false, true, 0, 0)),
            Line("fake", "fake.chd", test::ReadFile(Rom("fake.chd")), true) + Line("loose", "loose.bin", "abc", true) +
                Line("short", "short.chd", ChdFile(3, headerMd5, 60), true) + "v1: v1.CHD 0 00000000 " + headerMd5Text +
                "\n" + "v3: v3.chd 0 00000000 " + headerMd5Text + "\n" +
                Line("v5", "v5.chd", ChdFile(5, headerMd5, 61), true) + Line("z", "e.bin", "", true) +
                Line("z", "m.bin", "member data", true));
  // Without MD5s a disk image is read like any file.
  EXPECT_NE(Scan(Options(true, false, false, 0, 0)).find(Line("v3", "v3.chd", ChdFile(3, headerMd5, 61))),
            std::string::npos);
}

// Damaged archives do not end the scan; they are reported once, after it.
TEST_F(ScanFolderTest, ReportsDamagedArchivesOnce) {
  WriteZip("good.zip", {{"a.bin", "abc"}});
  Write("text.zip", "no archive");
  // The first 30 bytes of a good archive, which keep no directory and no end record.
  Write("cut.zip", test::ReadFile(Rom("good.zip")).substr(0, 30));
  WriteZip("crc.zip", {{"bad.bin", "abc", 0, 0, false, true, 3, 0x12345678}, {"ok.bin", "ok"}});
  // Archives inside a set folder are listed as plain ROMs and never opened. So neither one is
  // reported, although not-a-zip.zip is no archive.
  WriteZip("folder/nested.zip", {{"n.bin", "n"}});
  Write("folder/not-a-zip.zip", "only a file here");

  struct Case {
    bool createMd5;
    std::string crcSet;
    std::vector<std::string> damaged;  // a wrong CRC shows only when the member is read
  };
  const Case cases[] = {
      {false, "crc: bad.bin 3 12345678\n" + Line("crc", "ok.bin", "ok"), {"cut.zip", "text.zip"}},
      // The damaged member keeps the directory's size and CRC, without MD5.
      {true, "crc: bad.bin 3 12345678\n" + Line("crc", "ok.bin", "ok", true), {"crc.zip", "cut.zip", "text.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.createMd5 ? "with MD5" : "without MD5");
    // The fixture's messages persist across Scan calls, so each case clears them first.
    messages.clear();
    const std::string scanned = Scan(Options(true, false, c.createMd5, 0, 0));
    EXPECT_EQ(result, Result::Done);
    EXPECT_EQ(scanned, c.crcSet + Line("folder", "nested.zip", test::ReadFile(Rom("folder/nested.zip")), c.createMd5) +
                           Line("folder", "not-a-zip.zip", "only a file here", c.createMd5) +
                           Line("good", "a.bin", "abc", c.createMd5));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].textId, kStrZipErrors);
    EXPECT_EQ(messages[0].captionId, kStrCaptionWarning);
    EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
    // The details name each damaged archive once, and only those.
    const std::string& details = messages[0].details;
    std::string expected;
    // The names are joined by newlines with none at the end, in the order listed: crc, cut, text.
    for (const std::string& name : c.damaged) expected += (expected.empty() ? "" : "\n") + Rom(name);
    EXPECT_EQ(details, expected);
    EXPECT_EQ(details.find("good.zip"), std::string::npos);
  }
}

TEST_F(ScanFolderTest, SkipsSpecialFilesUnreadAndFollowsNoFolderLinks) {
  Write("set/a.bin", "abc");
  // FIFOs inside a set, at the top level and under a .zip name. A blocking open of any of them for
  // reading would wait for a writer.
  ASSERT_EQ(mkfifo(Rom("set/fifo.bin").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Rom("pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Rom("pipe.zip").c_str(), 0600), 0);
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Rom("set/socket.bin");
  // sun_path has a fixed size. The check keeps the copy inside it, and the zeroed address leaves a
  // terminating zero after the name.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A link to the folder above would make the walk endless if followed.
  ASSERT_EQ(symlink("..", Rom("set/loop").c_str()), 0);
  // A link to the set folder must not add a second set named "linked-set".
  ASSERT_EQ(symlink(Rom("set").c_str(), Rom("linked-set").c_str()), 0);
  // Links to files are followed (link.bin and linked.bin), while a link to nothing or to a FIFO is
  // skipped.
  ASSERT_EQ(symlink("a.bin", Rom("set/link.bin").c_str()), 0);
  ASSERT_EQ(symlink("missing", Rom("set/dangling.bin").c_str()), 0);
  ASSERT_EQ(symlink("fifo.bin", Rom("set/fifo-link.bin").c_str()), 0);
  ASSERT_EQ(symlink("set/a.bin", Rom("linked.bin").c_str()), 0);

  // Runs with and without MD5s, so neither reading path touches the special files.
  for (const bool createMd5 : {false, true}) {
    SCOPED_TRACE(createMd5 ? "with MD5" : "without MD5");
    EXPECT_EQ(Scan(Options(true, false, createMd5, 0, 0)), Line("linked", "linked.bin", "abc", createMd5) +
                                                               Line("set", "a.bin", "abc", createMd5) +
                                                               Line("set", "link.bin", "abc", createMd5));
    EXPECT_EQ(result, Result::Done);
  }
  // The count below is 12: 5 entries at the top (set, pipe, pipe.zip, linked-set, linked.bin) plus
  // 7 in set (a.bin, fifo.bin, socket.bin, loop, link.bin, dangling.bin, fifo-link.bin).
  close(socketFd);
  // Every entry is counted once, links included, but nothing behind them.
  EXPECT_EQ(CountEntries(roms, 0), 12);
}

TEST_F(ScanFolderTest, EndsWithTheFileThatCannotBeRead) {
  Write("a/ok.bin", "abc");
  // Reading address 0 of the process's own memory fails, also for root.
  std::filesystem::create_directories(Rom("b"));
  // Reached through a link, the entry is followed like any file link, yet reading through it
  // fails.
  ASSERT_EQ(symlink("/proc/self/mem", Rom("b/unreadable.bin").c_str()), 0);
  Scan(Options(true, false, true, 0, 0));
  // A read failure ends the whole scan: no sets and no path are kept, only the failing file in
  // fileError.
  EXPECT_EQ(result, Result::Failed);
  EXPECT_TRUE(list.games.empty());
  EXPECT_EQ(list.filePath, "");
  EXPECT_EQ(fileError.path, roms + "/b/unreadable.bin");
  EXPECT_EQ(fileError.TextId(), kStrFileError);
  // Without MD5s the file only gets CRC 0.
  EXPECT_EQ(Scan(Options(true, false, false, 0, 0)), Line("a", "ok.bin", "abc") + "b: unreadable.bin 0 00000000\n");

  // A root that does not exist fails at once, and the not-found error names that root.
  SetList missing;
  const ReadResult none = ScanFolder(missing, roms + "/none", Options(true, false, false, 0, 0), "", test::Silent());
  EXPECT_EQ(none.result, Result::Failed);
  EXPECT_EQ(none.fileError.path, roms + "/none");
  EXPECT_EQ(none.fileError.TextId(), kStrFileNotFound);
}

TEST_F(ScanFolderTest, NamesTheFileItMayNotRead) {
  // Permission bits do not stop root from reading, so the check would not hold there.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Write("c/locked.bin", "x");
  // Mode 0 removes every permission, and with MD5s on the file must be opened.
  chmod(Rom("c/locked.bin").c_str(), 0);
  Scan(Options(true, false, true, 0, 0));
  EXPECT_EQ(result, Result::Failed);
  EXPECT_EQ(fileError.TextId(), kStrAccessDenied);
  // The message puts the path into the string table's text.
  EXPECT_EQ(fileError.Message(), "Zugriff auf " + Rom("c/locked.bin") + " wurde verwehrt.");
}

TEST_F(ScanFolderTest, ReportsProgressAndEmptiesTheListOnCancel) {
  // Five set folders with one file each make 10 entries in the walk.
  for (int i = 0; i < 5; ++i) Write("s" + std::to_string(i) + "/a.bin", "a");
  test::RecordingProgress& progress = context.progress;
  ASSERT_EQ(ScanFolder(list, roms, Options(true, false, false, 0, 0), "", context).result, Result::Done);
  // One step per entry of the tree (10), the bar full at the end.
  EXPECT_NE(std::find(progress.positions.begin(), progress.positions.end(), 50), progress.positions.end());
  EXPECT_TRUE(std::is_sorted(progress.positions.begin() + 1, progress.positions.end()));
  EXPECT_EQ(progress.positions.back(), 500);
  // The cancel check is polled once for each of the 10 entries.
  EXPECT_EQ(progress.polls, 10);

  // For each cancelling context, the cancelled scan must leave the list as if nothing had been
  // read: no sets, no header name and no path.
  for (const int cancelAt : {1, 4, 10}) {
    SCOPED_TRACE(cancelAt);
    test::RecordingContext cancelling(cancelAt);
    SetList cancelled;
    EXPECT_EQ(ScanFolder(cancelled, roms, Options(true, false, false, 0, 0), "", cancelling).result, Result::Cancelled);
    EXPECT_TRUE(cancelled.games.empty());
    EXPECT_EQ(cancelled.header.name, "");
    EXPECT_EQ(cancelled.filePath, "");
  }
}

// Sizes and CRCs equal what unzip lists, MD5s what md5sum gives for the
// extracted members.
TEST_F(ScanFolderTest, AgreesWithUnzipAndMd5sum) {
  // unzip -v exits with 0 when unzip is present; otherwise the test is skipped rather than failed.
  if (std::system("unzip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>((i * 31) ^ (i >> 7));
  // Method 0 stores stored.bin uncompressed, while the other members use the default method.
  WriteZip("set.zip", {{"big.bin", big}, {"stored.bin", big.substr(0, 1000), 0}, {"tiny.bin", "abc"}});
  Scan(Options(true, false, true, 0, 0));
  // All three members belong to the one set "set".
  ASSERT_EQ(list.games.size(), 1u);

  const std::string listing = dir.File("listing.txt");
  ASSERT_EQ(std::system(("cd '" + roms + "' && unzip -v set.zip > '" + listing + "'").c_str()), 0);
  const std::string unzipText = test::ReadFile(listing);
  for (const RomRecord& rom : list.games[0].roms) {
    SCOPED_TRACE(rom.name);
    // unzip -v: "Length Method Size Cmpr Date Time CRC-32 Name".
    const size_t at = unzipText.find(" " + Hex8(rom.crc) + "  " + rom.name + "\n");
    ASSERT_NE(at, std::string::npos);
    // The line starts after the newline before the match. stoul skips the leading spaces and reads
    // the Length column.
    const size_t lineStart = unzipText.rfind('\n', at) + 1;
    EXPECT_EQ(std::stoul(unzipText.substr(lineStart)), rom.size);
    const std::string sums = dir.File("md5.txt");
    // unzip -p pipes the member's bytes into md5sum, and the first 32 characters of its output are
    // the digest.
    ASSERT_EQ(std::system(("unzip -p '" + Rom("set.zip") + "' '" + rom.name + "' | md5sum > '" + sums + "'").c_str()),
              0);
    EXPECT_EQ(test::ReadFile(sums).substr(0, 32), rom.md5);
  }
}

}  // namespace quorvane
