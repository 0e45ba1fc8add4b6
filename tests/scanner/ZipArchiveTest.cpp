#include <gtest/gtest.h>
#include <zip.h>

#include <tuple>

#include "TestSupport.h"
#include "ZipWriter.h"
#include "scanner/Md5Context.h"
#include "scanner/ZipArchive.h"

namespace quorvane {

namespace {

std::string Md5Of(const std::string& data) {
  Md5Context md5;
  md5.Update(data.data(), data.size());
  return md5.Final();
}

// Bytes that deflate cannot shrink much, so members span several windows.
std::string Noise(size_t length, unsigned seed) {
  std::string data(length, '\0');
  for (char& c : data) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return data;
}

struct Listed {
  std::string name;
  uint32_t crc;
  uint64_t size;
  bool isDirectory;
  ZipRead read;
  std::string md5;
};

// Walks the whole archive; with data every member's MD5 is read.
std::vector<Listed> ListArchive(const std::string& path, ZipStep& last, bool withData = true) {
  std::vector<Listed> listed;
  ZipArchive archive;
  last = ZipStep::Damaged;
  if (!archive.Open(path, withData)) return listed;
  for (ZipStep step = archive.GoToFirstMember(); (last = step) == ZipStep::Member; step = archive.GoToNextMember()) {
    ZipMember member;
    if (!archive.ReadMember(member)) break;
    std::string md5 = "-";
    const ZipRead read = withData ? archive.ReadMemberMd5(md5) : ZipRead::NotOpened;
    listed.push_back({member.name, member.crc, member.size, member.isDirectory, read, md5});
  }
  return listed;
}

// Listing without data reads only the directory and the end record; it must
// list exactly what the whole file gives.
void ExpectSameListing(const std::string& path) {
  ZipStep lastWhole;
  ZipStep lastDirectory;
  const std::vector<Listed> whole = ListArchive(path, lastWhole, true);
  const std::vector<Listed> directory = ListArchive(path, lastDirectory, false);
  EXPECT_EQ(lastDirectory, lastWhole);
  ASSERT_EQ(directory.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(directory[i].name, whole[i].name);
    EXPECT_EQ(directory[i].crc, whole[i].crc);
    EXPECT_EQ(directory[i].size, whole[i].size);
    EXPECT_EQ(directory[i].isDirectory, whole[i].isDirectory);
  }
}

}  // namespace

TEST(ZipArchive, ListsTheDirectoryAndHashesMembers) {
  test::TempDir dir;
  const std::string big = Noise(300000, 1);
  ASSERT_TRUE(test::WriteZip(dir.File("a.zip"), {
                                                    {"abc.bin", "abc"},
                                                    {"empty.bin", "", 0},
                                                    {"gfx/", "", 0, 0x10},
                                                    {"gfx/big.bin", big},
                                                    {"stored.bin", big.substr(0, 70000), 0},
                                                    {"made-by-java/", "", 0},  // a folder without the attribute
                                                    {"\xC3\xA4.bin", "u", Z_DEFLATED, 0, true},  // flagged as UTF-8
                                                    {"\x84\xE1.bin", "c", Z_DEFLATED},           // code page 437: ä ß
                                                }));
  ZipStep last;
  const std::vector<Listed> listed = ListArchive(dir.File("a.zip"), last);
  EXPECT_EQ(last, ZipStep::End);
  ASSERT_EQ(listed.size(), 8u);
  const struct {
    const char* name;
    std::string data;
    bool isDirectory;
  } expected[] = {
      {"abc.bin", "abc", false},
      {"empty.bin", "", false},
      {"gfx/", "", true},
      {"gfx/big.bin", big, false},
      {"stored.bin", big.substr(0, 70000), false},
      {"made-by-java/", "", true},
      {"\xC3\xA4.bin", "u", false},
      {"\xC3\xA4\xC3\x9F.bin", "c", false},
  };
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(listed[i].name, expected[i].name);
    EXPECT_EQ(listed[i].crc, test::Crc32Of(expected[i].data));
    EXPECT_EQ(listed[i].size, expected[i].data.size());
    EXPECT_EQ(listed[i].isDirectory, expected[i].isDirectory);
    EXPECT_EQ(listed[i].read, ZipRead::Done);
    EXPECT_EQ(listed[i].md5, Md5Of(expected[i].data));
  }
  EXPECT_EQ(listed[0].md5, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(listed[0].crc, 0x352441C2u);
  EXPECT_EQ(listed[1].md5, "d41d8cd98f00b204e9800998ecf8427e");
  ExpectSameListing(dir.File("a.zip"));

  // Data in front of the archive (a self-extractor's program) shift every
  // offset the directory gives.
  test::WriteFile(dir.File("prefixed.zip"), std::string(3000, 'M') + test::ReadFile(dir.File("a.zip")));
  const std::vector<Listed> prefixed = ListArchive(dir.File("prefixed.zip"), last);
  ASSERT_EQ(prefixed.size(), listed.size());
  EXPECT_EQ(prefixed[3].md5, Md5Of(big));
  ExpectSameListing(dir.File("prefixed.zip"));
}

// The end record is found behind a long comment, and a directory larger
// than the first read of the file's end is read completely.
TEST(ZipArchive, FindsDirectoriesBehindCommentsAndBeyondTheTail) {
  test::TempDir dir;
  for (const size_t members : {1u, 300u}) {
    for (const size_t commentLength : {0u, 5000u, 65000u}) {
      SCOPED_TRACE(std::to_string(members) + " members, comment of " + std::to_string(commentLength));
      const std::string path = dir.File("c.zip");
      zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
      ASSERT_NE(zip, nullptr);
      for (size_t i = 0; i < members; ++i) {
        const std::string name = "member-with-a-rather-long-name-" + std::to_string(i) + ".bin";
        const std::string data = Noise(100 + i, static_cast<unsigned>(i));
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zip);
      }
      const std::string comment(commentLength, 'c');
      ASSERT_EQ(zipClose(zip, comment.c_str()), ZIP_OK);

      ZipStep last;
      const std::vector<Listed> listed = ListArchive(path, last);
      EXPECT_EQ(last, ZipStep::End);
      ASSERT_EQ(listed.size(), members);
      const std::string data = Noise(100 + members - 1, static_cast<unsigned>(members - 1));
      EXPECT_EQ(listed.back().crc, test::Crc32Of(data));
      EXPECT_EQ(listed.back().md5, Md5Of(data));
      ExpectSameListing(path);
    }
  }
}

// Gives the member `name` another compression method number, in its local
// header and in the directory (minizip writes only the methods it knows).
void SetMethod(const std::string& path, const std::string& name, char method) {
  std::string bytes = test::ReadFile(path);
  for (const auto& [signature, nameAt, methodAt] :
       {std::tuple<std::string, size_t, size_t>{"PK\x03\x04", 30, 8}, {"PK\x01\x02", 46, 10}}) {
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
      if (bytes.compare(at + nameAt, name.size(), name) == 0) bytes[at + methodAt] = method;
    }
  }
  test::WriteFile(path, bytes);
}

TEST(ZipArchive, TellsDamagedMembersFromUndecodableOnes) {
  test::TempDir dir;
  const std::string data = Noise(5000, 7);
  const std::string deflated = test::Deflate(data);
  std::string brokenStream = deflated;
  brokenStream[brokenStream.size() / 2] ^= 0x55;
  ASSERT_TRUE(
      test::WriteZip(dir.File("d.zip"),
                     {
                         // The directory's CRC-32 does not match the data.
                         {"badcrc.bin", "abc", 0, 0, false, true, 3, 0x12345678},
                         // Deflate data that are garbled.
                         {"garbled.bin", brokenStream, Z_DEFLATED, 0, false, true, data.size(), test::Crc32Of(data)},
                         // Fewer bytes than the directory gives.
                         {"short.bin", deflated, Z_DEFLATED, 0, false, true, data.size() + 10, test::Crc32Of(data)},
                         // Compression methods that are not decoded: LZMA, and
                         // bzip2, whose bytes minizip would hand out raw (here
                         // as many as the size, so only the method tells).
                         {"lzma.bin", "xyz", 0, 0, false, true, 3, test::Crc32Of("xyz")},
                         {"bzip2.bin", "xyz", 0, 0, false, true, 3, test::Crc32Of("xyz")},
                         {"good.bin", data},
                     }));
  SetMethod(dir.File("d.zip"), "lzma.bin", 14);
  SetMethod(dir.File("d.zip"), "bzip2.bin", 12);
  ZipStep last;
  const std::vector<Listed> listed = ListArchive(dir.File("d.zip"), last);
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(listed[0].crc, 0x12345678u);  // the directory's values stay readable
  EXPECT_EQ(listed[0].size, 3u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(listed[i].read, ZipRead::Damaged) << i;
    EXPECT_EQ(listed[i].md5, "-") << i;
  }
  EXPECT_EQ(listed[5].read, ZipRead::Done);
  EXPECT_EQ(listed[5].md5, Md5Of(data));
}

TEST(ZipArchive, RefusesWhatIsNoArchive) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteZip(dir.File("good.zip"), {{"a.bin", "abc"}, {"b.bin", "def"}}));
  const std::string good = test::ReadFile(dir.File("good.zip"));
  test::WriteFile(dir.File("text.zip"), "no archive at all");
  test::WriteFile(dir.File("zero.zip"), "");
  test::WriteFile(dir.File("cut.zip"), good.substr(0, good.size() - 10));  // end record cut off
  // The directory's first entry is overwritten, the end record intact.
  std::string broken = good;
  const size_t directory = broken.find("PK\x01\x02");
  ASSERT_NE(directory, std::string::npos);
  broken[directory + 2] = 'X';
  test::WriteFile(dir.File("directory.zip"), broken);
  ASSERT_TRUE(test::WriteZip(dir.File("empty.zip"), {}));

  for (const bool withData : {true, false}) {
    SCOPED_TRACE(withData ? "with data" : "directory only");
    ZipArchive archive;
    EXPECT_FALSE(archive.Open(dir.File("text.zip"), withData));
    EXPECT_FALSE(archive.Open(dir.File("zero.zip"), withData));
    // minizip reads the missing end as zeros: the directory is then empty.
    EXPECT_TRUE(!archive.Open(dir.File("cut.zip"), withData) || archive.GoToFirstMember() == ZipStep::Damaged);
    EXPECT_FALSE(archive.Open(dir.File("missing.zip"), withData));
    EXPECT_FALSE(archive.Open(dir.Path(), withData));
    ASSERT_TRUE(archive.Open(dir.File("directory.zip"), withData));
    EXPECT_EQ(archive.GoToFirstMember(), ZipStep::Damaged);
    ASSERT_TRUE(archive.Open(dir.File("empty.zip"), withData));
    EXPECT_EQ(archive.GoToFirstMember(), ZipStep::End);
    ASSERT_TRUE(archive.Open(dir.File("good.zip"), withData));
    std::string md5;
    ASSERT_EQ(archive.GoToFirstMember(), ZipStep::Member);
    EXPECT_EQ(archive.ReadMemberMd5(md5), withData ? ZipRead::Done : ZipRead::NotOpened);
  }
}

}  // namespace quorvane
