/*
 * Tests ReadXmlDat and DetectFileKind on XML DAT files. XmlReader keeps the text alive while the
 * reader runs and exposes the filled SetList. Tests feed it whole documents and check the header,
 * the sorted sets, the ROMs and disks, and which sets go to resources. Other tests cover
 * references, CDATA, line ends, attribute values, documents that must fail as a whole, reading a
 * large file in blocks, and cancelling.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "import/InputFormats.h"
#include "import/ListSource.h"
#include "import/XmlDatReader.h"
#include "model/SetList.h"

namespace quorvane {

namespace {

// Reads `text` as an XML file into a fresh list.
class XmlReader {
 public:
  Result Read(const std::string& text, OperationContext& context = test::Silent()) {
    text_ = text;
    return ReadXmlDat(list, ListSource::Bytes(text_, "in.xml"), context);
  }
  SetList list;

 private:
  std::string text_;
};

// This datafile document exercises header fields with an entity, a comment holding markup
// characters, and a clone with CDATA and character references. It also has single-quoted
// attributes, a ROM size above 32 bits, a disk, a sample, a set nested in a dir element, a BIOS
// set and an empty set.
const char kLogiqx[] =
    "<?xml version=\"1.0\"?>\r\n"
    "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
    "\"http://www.logiqx.com/Dats/datafile.dtd\">\r\n"
    "<datafile>\n"
    "\t<header>\n"
    "\t\t<name>Arcade</name><description>Arcade &amp; more</description><category>C</category>\n"
    "\t\t<version>1.0</version><date>2024-01-02</date><author>Me</author><email>e</email>\n"
    "\t\t<homepage>h</homepage><url>u</url><comment>c</comment><clrmamepro forcenodump=\"required\"/>\n"
    "\t</header>\n"
    "\t<!-- a comment with <tags> & ampersands -->\n"
    "\t<game name=\"clone\" cloneof=\"parent\" romof=\"parent\" sampleof=\"parent\" rebuildto=\"r\">\n"
    "\t\t<description><![CDATA[Clone <2> & \"x\"]]></description>\n"
    "\t\t<year>1999</year><manufacturer>M&#233;ga &#x41;</manufacturer>\n"
    "\t\t<release name=\"clone\" region=\"EUR\"/>\n"
    "\t\t<rom name=\"a.bin\" merge=\"a.bin\" size=\"4481286144\" crc=\"ABCDEF01\" "
    "md5=\"0123456789ABCDEF0123456789ABCDEF\" sha1=\"0123456789ABCDEF0123456789ABCDEF01234567\" status=\"verified\"/>\n"
    "\t\t<rom name='b.bin' size='16' status='nodump'></rom>\n"
    "\t\t<disk name=\"hdd\" sha1=\"00000000000000000000000000000000000000ff\" status=\"baddump\"/>\n"
    "\t\t<sample name=\"s1\"/>\n"
    "\t</game>\n"
    "\t<dir name=\"sub\"><game name=\"parent\"><rom name=\"a.bin\" size=\"4481286144\" "
    "crc=\"abcdef01\"/></game></dir>\n"
    "\t<game name=\"bios\" isbios=\"yes\" cloneof=\"x\"><rom name=\"b\" merge=\"m\" size=\"1\" crc=\"1\"/>"
    "<disk name=\"d\" sha1=\"0000000000000000000000000000000000000001\"/></game>\n"
    "\t<game name=\"empty\"/>\n"
    "</datafile>\n";

}  // namespace

TEST(XmlDatReader, ReadsALogiqxDatafile) {
  XmlReader reader;
  ASSERT_EQ(reader.Read(kLogiqx), Result::Done);
  const SetList& list = reader.list;
  const DatHeader& h = list.header;
  EXPECT_EQ(h.name, "Arcade");
  EXPECT_EQ(h.description, "Arcade & more");
  EXPECT_EQ(h.category, "C");
  EXPECT_EQ(h.version, "1.0");
  EXPECT_EQ(h.date, "2024-01-02");
  EXPECT_EQ(h.author, "Me");
  EXPECT_EQ(h.email + h.homepage + h.url + h.comment, "ehuc");

  ASSERT_EQ(list.games.size(), 3u);  // sorted; the set inside "dir" counts; an empty set is kept for folding
  const SetRecord& clone = list.games[0];
  EXPECT_EQ(clone.name, "clone");
  EXPECT_EQ(clone.description, "Clone <2> & \"x\"");
  EXPECT_EQ(clone.year, "1999");
  // &#233; becomes its two-byte UTF-8 form, and &#x41; becomes A.
  EXPECT_EQ(clone.manufacturer, "M\xC3\xA9ga A");
  EXPECT_EQ(clone.cloneOfName, "parent");
  EXPECT_EQ(clone.romOfName, "parent");
  EXPECT_EQ(clone.sampleOfName, "parent");
  EXPECT_EQ(clone.rebuildTo, "r");
  ASSERT_EQ(clone.roms.size(), 3u);
  const RomRecord& a = clone.roms[0];
  EXPECT_EQ(a.name, "a.bin");
  EXPECT_EQ(a.mergeName, "a.bin");
  // 4481286144 is above 2^32, so the size is kept at more than 32 bits.
  EXPECT_EQ(a.size, 4481286144u);
  EXPECT_EQ(a.crc, 0xABCDEF01u);
  // MD5 and SHA-1 hex are stored lowercase whatever case the file used.
  EXPECT_EQ(a.md5, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(a.sha1.Hex(), "0123456789abcdef0123456789abcdef01234567");
  EXPECT_EQ(a.status, DumpStatus::Verified);
  EXPECT_FALSE(a.IsDisk());
  const RomRecord& b = clone.roms[1];
  EXPECT_EQ(b.size, 16u);
  // b.bin has no crc or sha1 attribute, so CRC stays 0 and no SHA-1 is set; its status comes from
  // a single-quoted attribute.
  EXPECT_EQ(b.crc, 0u);
  EXPECT_FALSE(b.HasSha1());
  EXPECT_EQ(b.status, DumpStatus::NoDump);
  const RomRecord& disk = clone.roms[2];
  EXPECT_EQ(disk.name, "hdd");
  EXPECT_TRUE(disk.IsDisk());
  EXPECT_EQ(disk.status, DumpStatus::BadDump);
  EXPECT_TRUE(disk.HasSha1());
  ASSERT_EQ(clone.samples.size(), 1u);
  EXPECT_EQ(clone.samples[0].name, "s1");
  EXPECT_EQ(list.games[1].name, "empty");
  EXPECT_EQ(list.games[2].name, "parent");

  // A BIOS set is a resource, without parents, merges and disks, as in a
  // ClrMamePro DAT.
  ASSERT_EQ(list.resources.size(), 1u);
  EXPECT_EQ(list.resources[0].roms.size(), 1u);
  EXPECT_EQ(list.resources[0].name, "bios");
  EXPECT_EQ(list.resources[0].cloneOfName, "");
  EXPECT_EQ(list.resources[0].roms[0].mergeName, "");
}

TEST(XmlDatReader, ReadsMameListxmlAndLeavesOutMachinesWithoutFiles) {
  XmlReader reader;
  // The DOCTYPE internal subset holds declarations and a comment containing "] >", which must not
  // be taken as the end of the subset. Machines with neither a ROM nor a sample are left out, so
  // z80 is dropped while dev, a device with a ROM, and snd, with only a sample, stay. neogeo is a
  // BIOS and goes to resources, and elements such as chip and dipswitch are passed over.
  ASSERT_EQ(
      reader.Read("<?xml version=\"1.0\"?>\n"
                  "<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n"
                  "<!ATTLIST machine name CDATA #REQUIRED>\n<!-- ] > -->\n"
                  "<!ATTLIST rom status (baddump|nodump|good) \"good\">\n]>\n\n"
                  "<mame build=\"0.251 (mame0251)\" debug=\"no\" mameconfig=\"10\">\n"
                  "\t<machine name=\"neogeo\" isbios=\"yes\"><rom name=\"sp\" size=\"2\" crc=\"9\"/></machine>\n"
                  "\t<machine name=\"kof98\" romof=\"neogeo\">\n"
                  "\t\t<description>The King</description>\n"
                  "\t\t<chip type=\"cpu\" name=\"a&gt;b\"/>\n"
                  "\t\t<rom name=\"p1\" bios=\"x\" size=\"5\" crc=\"0000000a\" sha1=\"" +
                  std::string(40, 'A') +
                  "\" region=\"r\" offset=\"0\"/>\n"
                  "\t\t<dipswitch name=\"d\"><dipvalue name=\"v\" value=\"0\"/></dipswitch>\n"
                  "\t</machine>\n"
                  "\t<machine name=\"z80\" isdevice=\"yes\" runnable=\"no\"><description>Z80</description></machine>\n"
                  "\t<machine name=\"snd\"><sample name=\"x.wav\"/></machine>\n"
                  "\t<machine name=\"dev\" isdevice=\"yes\"><rom name=\"d\" size=\"1\" crc=\"1\"/></machine>\n"
                  "</mame>\n"),
      Result::Done);
  const SetList& list = reader.list;
  // The header version comes from the root's build attribute.
  EXPECT_EQ(list.header.version, "0.251 (mame0251)");
  ASSERT_EQ(list.games.size(), 3u);
  EXPECT_EQ(list.games[0].name, "dev");
  EXPECT_EQ(list.games[1].name, "kof98");
  EXPECT_EQ(list.games[1].romOfName, "neogeo");
  EXPECT_EQ(list.games[1].description, "The King");
  EXPECT_EQ(list.games[1].roms[0].sha1.Hex(), std::string(40, 'a'));
  EXPECT_EQ(list.games[2].name, "snd");
  ASSERT_EQ(list.resources.size(), 1u);
  EXPECT_EQ(list.resources[0].name, "neogeo");
}

TEST(XmlDatReader, DetectsXmlByItsFirstLine) {
  struct Case {
    const char* text;
    FileKind kind;
  };
  // Detection looks at the start of the text, where a byte-order mark, leading blanks or a blank
  // line may come first. The declaration matches in any case, and a DOCTYPE or a datafile or mame
  // root is enough. Another root name, even one beginning with mame, is not.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<datafile/>", FileKind::XmlDat},
      {"\xEF\xBB\xBF  <?XML version='1.0'?>", FileKind::XmlDat},
      {"\n<!DOCTYPE datafile PUBLIC \"x\" \"y\">", FileKind::XmlDat},
      {"<datafile>", FileKind::XmlDat},
      {"<mame build=\"0.251\">", FileKind::XmlDat},
      {"<mamex>", FileKind::Unknown},
      {"<softwarelist name=\"x\">", FileKind::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DetectFileKind(ListSource::Bytes(c.text, "list.dat")), c.kind);
  }
}

TEST(XmlDatReader, TextDetailsOfWellFormedDocuments) {
  struct Case {
    const char* name;
    std::string text;
    const char* description;
  };
  // Line ends in text become LF, predefined and numeric references are replaced, and child
  // elements inside text are dropped with their text. Bytes without references are copied
  // unchanged. With a declared single-byte encoding, each reference gives one byte, as the
  // expected string shows.
  const Case cases[] = {
      {"CR LF in text becomes LF", "<datafile><game name=\"g\"><description>a\r\nb\rc</description></game></datafile>",
       "a\nb\nc"},
      {"references of every kind",
       "<datafile><game name='g'><description>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;</description></game></datafile>",
       "<>&\"'AB"},
      {"elements inside text are passed over",
       "<datafile><game name='g'><description>a<b>skip</b>c</description></game></datafile>", "ac"},
      {"a declared single-byte encoding keeps references as its bytes",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><datafile><game "
       "name='g'><description>&#233;&#8364;</description>"
       "</game></datafile>",
       "\xE9\x80"},
      {"bytes stay as they are", "<datafile><game name='g'><description>\xE9t\xC3\xA9</description></game></datafile>",
       "\xE9t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlReader reader;
    ASSERT_EQ(reader.Read(c.text), Result::Done);
    ASSERT_EQ(reader.list.games.size(), 1u);
    EXPECT_EQ(reader.list.games[0].description, c.description);
  }
  XmlReader reader;
  // In an attribute value, a tab and a CR LF each become one space, as XML value normalization
  // does, while &#10; keeps a real LF.
  ASSERT_EQ(reader.Read("<datafile><game name=\"a\tb\r\nc&#10;d\"/></datafile>"), Result::Done);
  EXPECT_EQ(reader.list.games[0].name, "a b c\nd");
}

// Each is refused as a whole: the list stays empty and the load fails, so
// the caller reports that the file could not be loaded.
TEST(XmlDatReader, RefusesMalformedAndHostileDocuments) {
  // deep opens a million nested elements after the root and never closes them.
  const std::string set = "<game name=\"g\"><rom name=\"r\" size=\"1\" crc=\"1\"/></game>";
  std::string deep = "<datafile>";
  for (int i = 0; i < 1000000; ++i) deep += "<d>";
  struct Case {
    const char* name;
    std::string text;
  };
  // Entity declarations in a DOCTYPE are neither expanded nor loaded from outside, so their
  // references count as unknown. Character references must name an allowed character. NUL bytes,
  // misplaced declarations, DOCTYPE or CDATA sections, and unknown markup declarations also fail
  // the whole document.
  const Case cases[] = {
      {"empty", ""},
      {"declaration only", "<?xml version=\"1.0\"?>"},
      {"another root", "<?xml version=\"1.0\"?><softwarelist>" + set + "</softwarelist>"},
      {"cut off", "<datafile>" + set},
      {"mismatched end tag", "<datafile>" + set + "</datafil>"},
      {"end tag without start", "<datafile></game></datafile>"},
      {"two roots", "<datafile/><datafile/>"},
      {"text after the root", "<datafile/>x"},
      {"text before the root", "x<datafile/>"},
      {"unknown entity", "<datafile><game name=\"&foo;\"/></datafile>"},
      {"entity of the internal subset is not expanded",
       "<!DOCTYPE datafile [<!ENTITY lol \"lol\"><!ENTITY lol2 "
       "\"&lol;&lol;&lol;\">]><datafile><header><name>&lol2;</name>"
       "</header></datafile>"},
      {"external entity is not loaded",
       "<!DOCTYPE datafile [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><datafile><header><name>&xxe;</name></header>"
       "</datafile>"},
      {"reference without semicolon", "<datafile><game name=\"a &amp b\"/></datafile>"},
      {"character reference to NUL", "<datafile><game name=\"&#0;\"/></datafile>"},
      {"character reference beyond Unicode", "<datafile><game name=\"&#x110000;\"/></datafile>"},
      {"control character reference", "<datafile><game name=\"&#1;\"/></datafile>"},
      {"less-than in a value", "<datafile><game name=\"a<b\"/></datafile>"},
      {"unquoted value", "<datafile><game name=g/></datafile>"},
      {"attributes run together", "<datafile><game name=\"g\"cloneof=\"p\"/></datafile>"},
      {"NUL byte", std::string("<datafile><game name=\"g") + '\0' + "\"/></datafile>"},
      {"declaration after the start", "<datafile><?xml version=\"1.0\"?></datafile>"},
      {"comment without end", "<datafile><!-- </datafile>"},
      {"CDATA outside the root", "<![CDATA[x]]><datafile/>"},
      {"DOCTYPE inside the root", "<datafile><!DOCTYPE datafile></datafile>"},
      {"unknown markup declaration", "<datafile><!ELEMENT x ANY></datafile>"},
      {"nested a million deep", deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlReader reader;
    EXPECT_EQ(reader.Read(c.text), Result::Failed);
    EXPECT_EQ(reader.list.SetCount(), 0u);
    // The file path is recorded even when the read fails.
    EXPECT_EQ(reader.list.filePath, "in.xml");
  }
}

// A file is read in blocks: values cut by a block end read whole, and a
// single tag larger than the bound is refused without reading it all.
TEST(XmlDatReader, ReadsFilesInBoundedBlocks) {
  test::TempDir dir;
  // 30000 sets push the text past 3 MiB, so many sets straddle block ends; each must still decode
  // &amp; and &quot; and its CRC.
  std::string text = "<?xml version=\"1.0\"?>\n<datafile>\n";
  const int sets = 30000;
  for (int i = 0; i < sets; ++i) {
    text += "<game name=\"g" + std::to_string(i) + "\"><description>d&amp;" + std::to_string(i) +
            "</description><rom name=\"r&quot;\" size=\"12345\" crc=\"0badcafe\"/></game>\r\n";
  }
  text += "</datafile>\n";
  ASSERT_GT(text.size(), 3u << 20);
  test::WriteFile(dir.File("big.xml"), text);
  SetList list;
  ASSERT_EQ(ReadXmlDat(list, ListSource::File(dir.File("big.xml")), test::Silent()), Result::Done);
  ASSERT_EQ(list.games.size(), static_cast<size_t>(sets));
  for (const SetRecord& set : list.games) {
    // substr(1) drops the leading g of the name, leaving the number the description carries after
    // "d&".
    ASSERT_EQ(set.description, "d&" + set.name.substr(1));
    ASSERT_EQ(set.roms.size(), 1u);
    ASSERT_EQ(set.roms[0].name, "r\"");
    ASSERT_EQ(set.roms[0].crc, 0x0badcafeu);
  }

  // A single name of 17 MiB makes one tag larger than the reader accepts, so the read fails, as it
  // does for a file that does not exist.
  const std::string huge = "<datafile><game name=\"" + std::string(17u << 20, 'x') + "\"/></datafile>";
  test::WriteFile(dir.File("huge.xml"), huge);
  EXPECT_EQ(ReadXmlDat(list, ListSource::File(dir.File("huge.xml")), test::Silent()), Result::Failed);
  EXPECT_EQ(ReadXmlDat(list, ListSource::File(dir.File("missing.xml")), test::Silent()), Result::Failed);
}

TEST(XmlDatReader, CancelEmptiesTheList) {
  // Cancelling drops both the sets and the header, leaving the list empty.
  test::RecordingContext context(2);
  XmlReader reader;
  EXPECT_EQ(reader.Read(kLogiqx, context), Result::Cancelled);
  EXPECT_EQ(reader.list.SetCount(), 0u);
  EXPECT_EQ(reader.list.header.name, "");
}

}  // namespace quorvane
