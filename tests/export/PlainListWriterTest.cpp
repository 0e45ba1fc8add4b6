/*
 * Checks four plain writers reached through SaveList: a batch file of copy commands, a get list, a
 * simple list with statistics, and an HTML link list. The tests compare exact layouts, including
 * empty lists and lists with only one section. They also cover the title fallback, how long batch
 * names are cut, escaping for the command interpreter and for HTML, percent encoding of link
 * targets, keeping set names from forming a URL scheme, and derived file extensions and
 * cancelling.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "export/OutputFormats.h"
#include "model/ModelBuilders.h"
#include "model/SetList.h"
#include "operations/SaveList.h"

namespace quorvane {

using test::Rom;
using test::Set;

namespace {

std::string Written(const SetList& list, OutputKind kind) {
  test::TempDir dir;
  EXPECT_EQ(SaveList(list, dir.File("out.x"), kind, test::Silent()), Result::Done);
  return test::ReadFile(dir.File("out.x"));
}

// Two games (one without name) and a resource.
SetList SmallList() {
  SetList list;
  list.header.name = "Name";
  list.header.description = "My List";
  list.statistics.kind = ListStatistics::Kind::HaveList;  // "Max 3 - Have 1 - Miss 2"
  list.statistics.max = 3;
  list.statistics.have = 1;
  list.statistics.miss = 2;
  SetRecord pac = Set("pac%man");
  pac.description = "Pac-Man";
  // The game with an empty name is left out by every writer, as none of the expected texts below
  // holds an entry for it.
  list.games = {Set(""), Set("galaxian"), pac};
  list.resources = {Set("neogeo")};
  return list;
}

}  // namespace

TEST(PlainListWriters, WriteTheExactLayouts) {
  const SetList list = SmallList();
  // The batch file echoes the title, copies each set's files by wildcard into _temp, and finally
  // renames _temp to "_" plus the title. In the copy pattern "%" becomes "?", so pac%man is
  // written as pac?man.
  EXPECT_EQ(Written(list, OutputKind::BatchFile),
            "@echo off\r\necho My List\r\necho Copying files...\r\nmd _temp\r\n\r\n"
            "echo ---[ GAMES ]---\r\n\r\n"
            "copy \"galaxian.*\" _temp\r\ncopy \"pac?man.*\" _temp\r\n\r\n"
            "echo ---[ RESOURCES ]---\r\n\r\n"
            "copy \"neogeo.*\" _temp\r\n"
            "\r\nrename _temp \"_My List\"\r\n\r\necho Finished.\r\n");
  // Each set becomes "get <name>.zip" under a section heading. The get list has no statistics
  // line.
  EXPECT_EQ(Written(list, OutputKind::GetList),
            "My List\r\n\r\n---[ GAMES ]---\r\n\r\nget galaxian.zip\r\nget pac%man.zip\r\n\r\n"
            "---[ RESOURCES ]---\r\n\r\nget neogeo.zip\r\n");
  // The statistics line follows the title, then all names without headings: games first, then
  // resources.
  EXPECT_EQ(Written(list, OutputKind::SimpleList),
            "My List\r\nMax 3 - Have 1 - Miss 2\r\n\r\ngalaxian\r\npac%man\r\nneogeo\r\n");
  // Link text is the description when set, else the name. The address encodes "%" as %25.
  EXPECT_EQ(Written(list, OutputKind::LinkList),
            "<head>\r\n  <title>My List</title>\r\n</head>\r\n\r\n<body>\r\n  <h2>My List</h2>\r\n\r\n"
            "  <h3>---[ GAMES ]---</h3>\r\n\r\n"
            "  <a href=\"galaxian.zip\">galaxian</a><br>\r\n"
            "  <a href=\"pac%25man.zip\">Pac-Man</a><br>\r\n\r\n"
            "  <h3>---[ RESOURCES ]---</h3>\r\n\r\n"
            "  <a href=\"neogeo.zip\">neogeo</a><br>\r\n"
            "</body>\r\n");
}

// The batch frame stays and renames to a bare "_". The simple list keeps its empty title line. The
// link list drops the title element.
TEST(PlainListWriters, EmptyListsAndSingleSections) {
  SetList empty;
  EXPECT_EQ(Written(empty, OutputKind::BatchFile),
            "@echo off\r\necho Copying files...\r\nmd _temp\r\n\r\n\r\nrename _temp \"_\"\r\n\r\necho Finished.\r\n");
  EXPECT_EQ(Written(empty, OutputKind::GetList), "");
  EXPECT_EQ(Written(empty, OutputKind::SimpleList), "\r\n");
  EXPECT_EQ(Written(empty, OutputKind::LinkList), "<head>\r\n</head>\r\n\r\n<body>\r\n</body>\r\n");

  // Only a section that holds sets gets a heading. The lists here have no header, so no title line
  // comes first.
  SetList resourcesOnly;
  resourcesOnly.resources = {Set("bios")};
  EXPECT_EQ(Written(resourcesOnly, OutputKind::GetList), "---[ RESOURCES ]---\r\n\r\nget bios.zip\r\n");
  SetList gamesOnly;
  gamesOnly.games = {Set("g")};
  EXPECT_EQ(Written(gamesOnly, OutputKind::GetList), "---[ GAMES ]---\r\n\r\nget g.zip\r\n");
}

// The title is the description, else the name, else the list's file path, else an empty line.
TEST(PlainListWriters, TitleIsDescriptionElseNameElsePath) {
  struct Case {
    const char* description;
    const char* name;
    const char* path;
    const char* firstLine;
  };
  const Case cases[] = {
      {"D", "N", "/p/l.dat", "D\r\n"},
      {"", "N", "/p/l.dat", "N\r\n"},
      {"", "", "/p/l.dat", "/p/l.dat\r\n"},
      {"", "", "", "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    SetList list;
    list.header.description = c.description;
    list.header.name = c.name;
    list.filePath = c.path;
    EXPECT_EQ(Written(list, OutputKind::SimpleList).substr(0, std::string(c.firstLine).size()), c.firstLine);
  }
}

// Names up to 112 characters are written whole, giving a 127-character copy line. Longer ones keep
// their first 56 and last 55 characters around a "*", which is again 112 characters.
TEST(BatchFileWriter, LongNamesAreCutAroundAStar) {
  struct Case {
    size_t length;
    size_t lineLength;
    bool cut;
  };
  const Case cases[] = {{112, 127, false}, {113, 127, true}, {300, 127, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string name;
    for (size_t i = 0; i < c.length; ++i) name += static_cast<char>('a' + i % 26);
    SetList list;
    list.games = {Set(name)};
    const std::string written = Written(list, OutputKind::BatchFile);
    const size_t begin = written.find("copy ");
    const std::string line = written.substr(begin, written.find("\r\n", begin) - begin);
    EXPECT_EQ(line.size(), c.lineLength);
    // Example: for a 300-character name, 56 + 1 + 55 = 112. Six characters of `copy "` and nine of
    // `.*" _temp` make 127.
    const std::string expected = c.cut ? name.substr(0, 56) + "*" + name.substr(name.size() - 55) : name;
    EXPECT_EQ(line, "copy \"" + expected + ".*\" _temp");
  }
}

// Each text goes three ways, each escaped differently. In echo, & | < > ^ get a caret and % is
// doubled. In the copy pattern, % " CR and LF become "?", é becomes the byte 0x82, and € becomes
// "?". In the rename target, * and < > become "_", | becomes "-", " becomes ', CR and LF become
// spaces, and % is doubled.
TEST(BatchFileWriter, EscapesWhatTheCommandInterpreterWouldRun) {
  struct Case {
    const char* text;
    const char* echoLine;
    const char* copyLine;
    const char* renameLine;
  };
  const Case cases[] = {
      {"Foo & del *.*", "echo Foo ^& del *.*", "copy \"Foo & del *.*.*\" _temp", "rename _temp \"_Foo & del _._\""},
      {"a|b<c>d^e", "echo a^|b^<c^>d^^e", "copy \"a|b<c>d^e.*\" _temp", "rename _temp \"_a-b_c_d^e\""},
      {"100% %PATH%", "echo 100%% %%PATH%%", "copy \"100? ?PATH?.*\" _temp", "rename _temp \"_100%% %%PATH%%\""},
      {"say \"hi\"", "echo say \"hi\"", "copy \"say ?hi?.*\" _temp", "rename _temp \"_say 'hi'\""},
      {"one\r\ntwo", "echo one  two", "copy \"one??two.*\" _temp", "rename _temp \"_one  two\""},
      {"Pokémon €", "echo Pokémon €", "copy \"Pok\x82mon ?.*\" _temp", "rename _temp \"_Pokémon €\""},
      {"Pok\xE9mon", "echo Pok\xE9mon", "copy \"Pok\x82mon.*\" _temp", "rename _temp \"_Pok\xE9mon\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetList list;
    list.header.description = c.text;
    list.games = {Set(c.text)};
    const std::string written = Written(list, OutputKind::BatchFile);
    EXPECT_NE(written.find(std::string("\r\n") + c.echoLine + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find(std::string("\r\n") + c.copyLine + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find(std::string("\r\n") + c.renameLine + "\r\n"), std::string::npos) << written;
  }
}

// Title, heading, link text and address all have < > & " escaped as HTML entities. In the address,
// the base is escaped as HTML but not percent-encoded. In the name, space # ? % / & and each UTF-8
// byte of é are percent-encoded, while ~!$'()*+,;=:@ stay as they are.
TEST(LinkListWriter, EscapesMarkupAndEncodesAddresses) {
  SetList list;
  list.header.description = "<Tom & \"Jerry\">";
  list.linkBase = "http://host/get?a=1&b=\"2\"/";
  SetRecord set = Set("a b#1?%/&é~!$'()*+,;=:@");
  set.description = "<script>alert(\"x\")</script>";
  list.games = {set, Set("x<y")};
  const std::string written = Written(list, OutputKind::LinkList);
  EXPECT_NE(written.find("  <title>&lt;Tom &amp; &quot;Jerry&quot;&gt;</title>\r\n"), std::string::npos);
  EXPECT_NE(written.find("  <h2>&lt;Tom &amp; &quot;Jerry&quot;&gt;</h2>\r\n"), std::string::npos);
  EXPECT_NE(written.find("  <a href=\"http://host/get?a=1&amp;b=&quot;2&quot;/a%20b%231%3F%25%2F%26%C3%A9~!$'()*+,;=:@"
                         ".zip\">&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;</a><br>\r\n"),
            std::string::npos)
      << written;
  // The "<" is encoded as %3C in the address and escaped as &lt; in the link text.
  EXPECT_NE(written.find("/x%3Cy.zip\">x&lt;y</a><br>\r\n"), std::string::npos);
}

// When base plus name would start with something read as a scheme (a colon before any "/"), "./"
// is put in front. "java" + "script:" counts because the two are joined first. A base ending in
// "/", or one with its own scheme, already ends the first segment and gets no prefix.
TEST(LinkListWriter, NamesNeverBringASchemeOfTheirOwn) {
  struct Case {
    const char* base;
    const char* name;
    const char* href;
  };
  const Case cases[] = {
      {"", "javascript:alert(document.domain)//", "./javascript:alert(document.domain)%2F%2F.zip"},
      {"", "Street Fighter II", "Street%20Fighter%20II.zip"},  // ordinary names stay as they were
      {"java", "script:alert(1)", "./javascript:alert(1).zip"},
      {"roms/", "a:b", "roms/a:b.zip"},  // the base ends the first segment
      {"http://host/", "data:x", "http://host/data:x.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetList list;
    list.linkBase = c.base;
    list.games = {Set(c.name)};
    const std::string written = Written(list, OutputKind::LinkList);
    EXPECT_NE(written.find(std::string("  <a href=\"") + c.href + "\">"), std::string::npos) << written;
  }
}

TEST(PlainListWriters, PathRuleAndCancel) {
  struct Case {
    OutputKind kind;
    const char* extension;
  };
  // An empty path takes the list's path with the extension each kind uses. A path with no
  // extension gets that extension appended.
  const Case cases[] = {{OutputKind::BatchFile, ".bat"},
                        {OutputKind::SimpleList, ".txt"},
                        {OutputKind::GetList, ".txt"},
                        {OutputKind::LinkList, ".htm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    test::TempDir dir;
    SetList list;
    list.filePath = dir.File("list.dat");
    list.games = {Set("a"), Set("b"), Set("c")};
    EXPECT_EQ(SaveList(list, "", c.kind, test::Silent()), Result::Done);
    EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("list") + c.extension)));
    EXPECT_EQ(SaveList(list, dir.File("noext"), c.kind, test::Silent()), Result::Done);
    EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("noext") + c.extension)));

    // A cancelled save returns Cancelled and leaves no file. The folder then holds only list.* and
    // noext.*, which is the count of 2 checked below.
    test::RecordingContext cancelling(2);
    EXPECT_EQ(SaveList(list, dir.File("cancelled.x"), c.kind, cancelling), Result::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("cancelled.x")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  }
}

}  // namespace quorvane
