/*
 * Checks the MD5 context against published test messages, and against itself when data arrive in
 * pieces. It then checks the file helpers FileCrc32 and FileMd5 on real files in a temporary
 * folder. Md5Of, one Update followed by Final, is the reference that every split feeding must
 * match. One FileError is shared by the FileMd5 calls, so a success must leave it unset, and it is
 * cleared before the FIFO case to keep the two errors apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "TestSupport.h"
#include "model/ProgressSink.h"
#include "platform/StringTable.h"
#include "scanner/FileHash.h"
#include "scanner/Md5Context.h"

namespace quorvane {

namespace {

// Feeds the whole string in a single Update, so any split feeding can be checked against it.
std::string Md5Of(const std::string& data) {
  Md5Context md5;
  md5.Update(data.data(), data.size());
  return md5.Final();
}

}  // namespace

TEST(Md5Context, GivesTheDigestsOfTheStandardSuite) {
  struct Case {
    const char* message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Md5Of(c.message), c.digest);
  }
}

// Padding crosses a block boundary at 56 bytes; pieces of every length must
// give the digest of the whole.
TEST(Md5Context, PiecesGiveTheDigestOfTheWhole) {
  std::string data;
  // The bytes i * 7 + 3 wrap in char, so the 1000 bytes are not one repeated value.
  for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7 + 3);
  // The lengths sit on both sides of the one- and two-block ends (63/64/65 and 119/120), and 1000
  // spans many blocks.
  for (const size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
    const std::string message = data.substr(0, length);
    const std::string whole = Md5Of(message);
    for (const size_t piece : {1u, 3u, 63u, 64u, 100u}) {
      SCOPED_TRACE(std::to_string(length) + " in pieces of " + std::to_string(piece));
      Md5Context md5;
      for (size_t at = 0; at < message.size(); at += piece) {
        // The last piece is cut to what is left: length 65 in pieces of 64 gives 64, then 1.
        md5.Update(message.data() + at, std::min(piece, message.size() - at));
      }
      // An empty Update after the data must not change the digest.
      md5.Update(message.data(), 0);
      EXPECT_EQ(md5.Final(), whole);
    }
  }
  // The same digest as md5sum prints for these bytes.
  EXPECT_EQ(Md5Of(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(FileHash, HashesWholeFilesAndReportsUnreadableOnes) {
  test::TempDir dir;
  std::string large;
  for (int i = 0; i < 3000000; ++i) large += static_cast<char>(i % 251);
  test::WriteFile(dir.File("abc"), "abc");
  test::WriteFile(dir.File("empty"), "");
  test::WriteFile(dir.File("large"), large);

  // Shared by every FileMd5 call below; the successful ones must leave it unset.
  FileError error;
  // FileCrc32 takes no error argument, so a failure shows only as a CRC of 0, as the missing file
  // below shows.
  EXPECT_EQ(FileCrc32(dir.File("abc")), 0x352441C2u);
  EXPECT_EQ(FileMd5(dir.File("abc"), error), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(FileCrc32(dir.File("empty")), 0u);
  EXPECT_EQ(FileMd5(dir.File("empty"), error), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(FileMd5(dir.File("large"), error), Md5Of(large));
  EXPECT_FALSE(error.IsSet());
  // A cancel request ends the reading of a large file.
  EXPECT_THROW(FileMd5(dir.File("large"), error, [] { throw ExCancel(); }), ExCancel);

  // A missing file: CRC 0 without a word, MD5 with the file named.
  EXPECT_EQ(FileCrc32(dir.File("missing")), 0u);
  // On failure FileMd5 gives an empty string and fills the error.
  EXPECT_EQ(FileMd5(dir.File("missing"), error), "");
  EXPECT_EQ(error.path, dir.File("missing"));
  EXPECT_EQ(error.TextId(), kStrFileNotFound);
  EXPECT_EQ(error.Message(), dir.File("missing") + " wurde nicht gefunden.");

  // A FIFO is never opened, so nothing waits for a writer.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(FileCrc32(dir.File("fifo")), 0u);
  // Cleared so that the FIFO's error is not mixed with the missing file's error.
  error.Clear();
  EXPECT_EQ(FileMd5(dir.File("fifo"), error), "");
  EXPECT_EQ(error.error, ENXIO);
  EXPECT_EQ(error.TextId(), kStrFileError);
  EXPECT_EQ(error.Args().size(), 2u);
}

}  // namespace quorvane
