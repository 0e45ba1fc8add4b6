/*
 * Tests the batch operations that handle several list files at once: ConvertEach writes chosen
 * output kinds for each input, MergeAll joins all inputs into one receiving list, and
 * ShowMultiFileSummary turns either's MultiFileReport into a message. The fixture gives each test
 * a temporary folder with an empty "out" subfolder. The helpers build small clrmamepro texts,
 * record progress and messages, and cancel after a set number of bar moves. Each test writes its
 * inputs, runs one operation, and then checks the files written, the report's problem kinds and
 * flags, and the recorded status texts and bar positions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "TestSupport.h"
#include "model/SetList.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "operations/MultiFile.h"
#include "platform/StringTable.h"
#include "settings/MultiSettings.h"

namespace quorvane {

namespace {

// Wraps set text in a clrmamepro header; the description given here is what ConvertEach names its
// output files after, as the tests below show.
std::string Dat(const std::string& description, const std::string& sets) {
  return "clrmamepro ( name list description \"" + description + "\" version 1 )\n" + sets;
}

// One game with one ROM, the smallest list that is not empty; kEmptyDat has a header and no sets,
// so the summary tests count it as empty.
const std::string kOneSet = "game ( name g rom ( name r size 1 crc 1 ) )\n";
const std::string kEmptyDat = "clrmamepro ( name nothing )\n";

// A context whose cancel is asked for at the first poll after the bar moved
// `afterSteps` times, or at the very first poll with 0.
class CancelAfterSteps : public ProgressSink {
 public:
  explicit CancelAfterSteps(int afterSteps) : afterSteps_(afterSteps) {}
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void SetRange(int, int) override {}
  void SetPos(int position) override { positions.push_back(position); }
  bool CheckCancel() override {
    // Answers true exactly once, at the first poll after SetPos was called afterSteps times; every
    // later poll is false again, so the operation must keep the cancel itself. Example: with 1,
    // polls are false until the first SetPos, the next poll is true and all after it are false.
    if (asked_ || static_cast<int>(positions.size()) < afterSteps_) return false;
    asked_ = true;
    return true;
  }
  std::vector<std::string> statusTexts;
  std::vector<int> positions;

 private:
  int afterSteps_;
  bool asked_ = false;
};

// Flattens the shown messages to their text ids so one EXPECT_EQ can compare the whole sequence.
std::vector<int> ShownIds(const test::RecordingMessenger& messenger) {
  std::vector<int> ids;
  for (const test::ShownMessage& message : messenger.messages) ids.push_back(message.textId);
  return ids;
}

// Flattens the report's problems to their kinds, in the order the report lists them.
std::vector<MultiFileProblem::Kind> ProblemKinds(const MultiFileReport& report) {
  std::vector<MultiFileProblem::Kind> kinds;
  for (const MultiFileProblem& problem : report.problems) kinds.push_back(problem.kind);
  return kinds;
}

class MultiFileTest : public ::testing::Test {
 protected:
  MultiFileTest() {
    // Ends in "/" because the tests join file names straight onto it and ConvertEach takes it as a
    // folder prefix.
    out = dir.File("out") + "/";
    mkdir(out.c_str(), 0700);
  }
  std::string Write(const std::string& name, const std::string& text) {
    test::WriteFile(dir.File(name), text);
    return dir.File(name);
  }
  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    // Sorting makes the comparison independent of the order the directory is listed in.
    for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempRegistry registry;
  test::TempDir dir;
  std::string out;
};

}  // namespace

TEST_F(MultiFileTest, ConvertEachWritesTheChosenKindsNamedAfterTheDescriptions) {
  // The description "First: A/B?" shows how names are made usable: "/" becomes "-" and "?" becomes
  // "_", while ":" stays.
  const std::vector<std::string> inputs = {Write("a.dat", Dat("First: A/B?", kOneSet)),
                                           Write("b.dat", Dat("Second", kOneSet))};
  MultiSettings batchOnly;
  // Default MultiSettings choose only the batch file, as the single ".bat" per input shows.
  const MultiFileReport batch = ConvertEach(inputs, out, ChosenOutputKinds(batchOnly), {}, test::Silent());
  EXPECT_FALSE(batch.Error());
  EXPECT_FALSE(batch.allEmpty);
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"First: A-B_.bat", "Second.bat"}));

  // Every kind at once, each in its order; the bar counts files.
  std::filesystem::remove_all(out);
  // remove_all also deleted the folder itself, so it is made again before the second run.
  mkdir(out.c_str(), 0700);
  test::RecordingContext context;
  // The true flags at the first, third and fourth places select these three kinds, which come back
  // in the order checked next.
  const MultiSettings all{true, false, true, true, false, false};
  EXPECT_EQ(ChosenOutputKinds(all),
            (std::vector<OutputKind>{OutputKind::ClrMameProDat, OutputKind::BatchFile, OutputKind::SimpleList}));
  ConvertEach(inputs, out, ChosenOutputKinds(all), {}, context);
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"First: A-B_.bat", "First: A-B_.dat", "First: A-B_.txt",
                                                     "Second.bat", "Second.dat", "Second.txt"}));
  EXPECT_EQ(context.progress.statusTexts, std::vector<std::string>{LoadString(kStrStatusCreating)});
  // The bar moves once per input file, not once per output, so two files with three outputs each
  // give two positions.
  EXPECT_EQ(context.progress.positions, (std::vector<int>{250, 500}));
  EXPECT_TRUE(context.messenger.messages.empty());
  // The written clrmamepro list uses CRLF line ends.
  EXPECT_EQ(test::ReadFile(out + "Second.dat").substr(0, 14), "clrmamepro (\r\n");
}

TEST_F(MultiFileTest, ConvertEachSkipsWhatItCannotReadAndGoesOn) {
  mkdir(dir.File("folder").c_str(), 0700);
  // Four inputs fail in different ways (a folder, a rename log that is not a list, unreadable
  // text, a file that does not exist), and each is skipped while good.dat is still converted.
  const std::vector<std::string> inputs = {
      dir.File("folder"),
      Write("rename.log", "N: \"new name\"  O: \"old name\"\n"),
      Write("junk.dat", "not a list\n"),
      dir.File("missing.dat"),
      Write("good.dat", Dat("Good", kOneSet)),
  };
  const MultiFileReport report = ConvertEach(inputs, out, {OutputKind::BatchFile}, {}, test::Silent());
  using Kind = MultiFileProblem::Kind;
  EXPECT_EQ(ProblemKinds(report), (std::vector<Kind>{Kind::Skipped, Kind::Skipped, Kind::Skipped, Kind::Skipped}));
  // Problems keep the input's path and come in input order, so the second problem belongs to the
  // rename log.
  EXPECT_EQ(report.problems[1].path, inputs[1]);
  EXPECT_EQ(OutputFiles(), std::vector<std::string>{"Good.bat"});

  // An output that cannot be written is an error as well.
  const MultiFileReport unwritable =
      ConvertEach({inputs.back()}, dir.File("nofolder/"), {OutputKind::BatchFile}, {}, test::Silent());
  EXPECT_EQ(ProblemKinds(unwritable), std::vector<Kind>{Kind::NotWritten});
  // The problem names the output path that could not be written, not the input path.
  EXPECT_EQ(unwritable.problems[0].path, dir.File("nofolder/Good.bat"));
}

TEST_F(MultiFileTest, EqualDescriptionsWriteTheSameFileAndTheLaterWins) {
  const std::vector<std::string> inputs = {Write("a.dat", Dat("Same", "game ( name first rom ( name r size 1 )  )\n")),
                                           Write("b.dat", Dat("Same", "game ( name second rom ( name r size 1 ) )\n"))};
  // Both inputs have the description "Same", so both write Same.txt; this is not reported as a
  // problem.
  const MultiFileReport report = ConvertEach(inputs, out, {OutputKind::SimpleList}, {}, test::Silent());
  EXPECT_FALSE(report.Error());
  EXPECT_EQ(OutputFiles(), std::vector<std::string>{"Same.txt"});
  EXPECT_NE(test::ReadFile(out + "Same.txt").find("second"), std::string::npos);
}

// Converting into the inputs' own folder must not replace an input: one not
// read yet would be lost.
TEST_F(MultiFileTest, AnOutputThatWouldReplaceAnInputIsRefused) {
  const std::string later = Dat("Other", "game ( name h rom ( name r size 1 crc 1 ) )\n");
  // x.dat's description "Later" would name its .dat output Later.dat, which is the second input,
  // still unread at that point.
  const std::vector<std::string> inputs = {Write("x.dat", Dat("Later", kOneSet)), Write("Later.dat", later)};
  const MultiFileReport report =
      ConvertEach(inputs, dir.Path() + "/", {OutputKind::ClrMameProDat, OutputKind::BatchFile}, {}, test::Silent());
  using Kind = MultiFileProblem::Kind;
  // Only the .dat output of x.dat is refused; its .bat is still written and the second input is
  // then read intact.
  EXPECT_EQ(ProblemKinds(report), std::vector<Kind>{Kind::WouldOverwriteInput});
  EXPECT_EQ(report.problems[0].path, dir.File("Later.dat"));
  EXPECT_EQ(test::ReadFile(dir.File("Later.dat")), later);
  for (const char* written : {"Later.bat", "Other.dat", "Other.bat"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.File(written))) << written;
  }
}

TEST_F(MultiFileTest, TheSummaryNamesTheWorstOutcome) {
  const std::string good = Write("good.dat", Dat("Good", kOneSet));
  const std::string empty = Write("empty.dat", kEmptyDat);
  const std::string junk = Write("junk.dat", "not a list\n");
  struct Case {
    std::vector<std::string> inputs;
    std::vector<int> shown;
  };
  // Each case lists the ids of the messages expected; an empty input list counts as all empty
  // rather than as an error.
  const Case cases[] = {
      {{good, good}, {}},
      {{good, empty}, {kStrMultiSomeEmpty}},
      {{empty, empty}, {kStrMultiAllEmpty}},
      {{empty, junk}, {kStrMultiErrors}},
      {{}, {kStrMultiAllEmpty}},
  };
  for (const Case& c : cases) {
    // Traces the first expected id, or 0 when no message is expected.
    SCOPED_TRACE(c.shown.empty() ? 0 : c.shown.front());
    // Both operations fill the same kind of report, so each case must give the same summary either
    // way.
    for (const bool merging : {false, true}) {
      test::RecordingMessenger messenger;
      if (merging) {
        SetList receiving;
        ShowMultiFileSummary(MergeAll(receiving, c.inputs, {}, test::Silent()), messenger);
      } else {
        ShowMultiFileSummary(ConvertEach(c.inputs, out, {OutputKind::BatchFile}, {}, test::Silent()), messenger);
      }
      EXPECT_EQ(ShownIds(messenger), c.shown);
      if (!messenger.messages.empty()) {
        // Only the error summary uses the stop icon; both empty summaries are informational.
        EXPECT_EQ(messenger.messages[0].icon,
                  c.shown[0] == kStrMultiErrors ? MessageIcon::Stop : MessageIcon::Information);
      }
    }
  }
}

TEST_F(MultiFileTest, ConvertEachStopsBetweenFilesAndBetweenOutputs) {
  const std::vector<std::string> inputs = {Write("a.dat", Dat("A", kOneSet)), Write("b.dat", Dat("B", kOneSet))};
  const std::vector<OutputKind> kinds = {OutputKind::BatchFile, OutputKind::SimpleList};
  struct Case {
    int afterSteps;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      // Asked for while the first file loads: it is not written at all.
      {0, {}},
      // Asked for after the first file: the second is not begun.
      {1, {"A.bat", "A.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.afterSteps);
    std::filesystem::remove_all(out);
    mkdir(out.c_str(), 0700);
    CancelAfterSteps progress(c.afterSteps);
    test::RecordingMessenger messenger;
    OperationContext context(&progress, &messenger, true);
    const MultiFileReport report = ConvertEach(inputs, out, kinds, {}, context);
    // Both cases end with the report marked cancelled, even when the first file was fully written.
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(OutputFiles(), c.written);
  }
}

TEST_F(MultiFileTest, MergeAllIntoANewMultiList) {
  // The file path is the folder prefix plus "MultiList.dat"; the time 86400 * 365 gives the
  // version string, and the description is the name followed by that version in parentheses.
  const std::unique_ptr<SetList> fresh = NewMultiList("/saved/", "Klaus", 86400 * 365);
  EXPECT_EQ(fresh->filePath, "/saved/MultiList.dat");
  EXPECT_EQ(fresh->header.name, "MultiList");
  EXPECT_EQ(fresh->header.version, "1971-01-01");
  EXPECT_EQ(fresh->header.description, "MultiList (1971-01-01)");
  EXPECT_EQ(fresh->header.author, "Klaus");

  // "zeta" and "ZETA" come from different files and are joined into one set with both ROMs; the
  // clone in a.dat names a parent found only in b.dat; the third path does not exist and is
  // skipped.
  const std::vector<std::string> inputs = {
      Write("a.dat", Dat("A",
                         "game ( name zeta rom ( name z size 1 crc 1 ) )\n"
                         "game ( name clone cloneof alpha rom ( name c size 2 crc 2 ) )\n")),
      Write("b.dat", Dat("B",
                         "game ( name alpha rom ( name a size 3 crc 3 ) )\n"
                         "game ( name ZETA rom ( name z2 size 4 crc 4 ) )\n")),
      dir.File("folder-or-nothing"),
  };
  test::RecordingContext context;
  SetList& merged = *fresh;
  const MultiFileReport report = MergeAll(merged, inputs, {}, context);
  EXPECT_FALSE(report.cancelled);
  EXPECT_EQ(ProblemKinds(report), std::vector<MultiFileProblem::Kind>{MultiFileProblem::Kind::Skipped});
  // The merged games come out sorted by name.
  ASSERT_EQ(merged.games.size(), 3u);
  EXPECT_EQ(merged.games[0].name, "alpha");
  EXPECT_EQ(merged.games[1].name, "clone");
  EXPECT_EQ(merged.games[1].cloneOf, &merged.games[0]);  // linked once, after the last file
  EXPECT_EQ(merged.games[2].name, "zeta");
  EXPECT_EQ(merged.games[2].roms.size(), 2u);
  // The receiving list keeps its own header; the inputs' headers do not replace it.
  EXPECT_EQ(merged.header.name, "MultiList");
  EXPECT_EQ(context.progress.statusTexts.front(), LoadString(kStrStatusJoining));
  // No message: the merges are quiet, and the summary is the caller's.
  EXPECT_TRUE(context.messenger.messages.empty());
}

// The first list is taken over whole instead of being copied in; the result
// must be what merging every list, one by one, gives.
TEST_F(MultiFileTest, MergeAllGivesWhatMergingEachListGives) {
  QUORVANE_REQUIRE_SHARED_DATA();
  const std::vector<std::string> inputs = {test::SharedFile("clrmamepro/Neo-Geo 20080325.dat"),
                                           test::SharedFile("romcenter/mame 36.dat"),
                                           test::SharedFile("clrmamepro/MAME v0.124b.dat")};
  SetList expected;
  size_t largest = 0;
  // Builds the expected list the long way: each file is loaded and merged into an empty list in
  // turn, and folding and linking run once at the end.
  for (const std::string& path : inputs) {
    SetList loaded;
    ASSERT_EQ(LoadFile(loaded, path, true, {}, test::Silent()).result, Result::Done);
    largest = std::max(largest, loaded.SetCount());
    Merge(expected, loaded, true, test::Silent());
  }
  ASSERT_EQ(FoldAndLink(expected, test::Silent()), Result::Done);

  SetList merged;
  const MultiFileReport report = MergeAll(merged, inputs, {}, test::Silent());
  EXPECT_FALSE(report.Error());
  ASSERT_EQ(WriteClrMameProDat(expected, dir.File("expected.dat"), test::Silent()), Result::Done);
  ASSERT_EQ(WriteClrMameProDat(merged, dir.File("merged.dat"), test::Silent()), Result::Done);
  // Comparing the written files catches any difference in saved form; using == keeps a failure
  // from printing both large files.
  EXPECT_TRUE(test::ReadFile(dir.File("expected.dat")) == test::ReadFile(dir.File("merged.dat")));
  // More sets than the largest input shows that the later files really added sets.
  EXPECT_GT(merged.SetCount(), largest);
}

// Nothing loaded: the empty list is the result and the summary says why,
// instead of the cancel message that the empty list's folding once caused.
TEST_F(MultiFileTest, MergeAllOfNothingIsNoCancel) {
  const std::vector<std::string> inputs = {Write("junk.dat", "not a list\n"), Write("empty.dat", kEmptyDat)};
  SetList receiving;
  test::RecordingContext context;
  // The junk file is skipped and the empty one loads with no sets, so nothing is merged.
  const MultiFileReport report = MergeAll(receiving, inputs, {}, context);
  EXPECT_FALSE(report.cancelled);
  EXPECT_TRUE(report.allEmpty);
  EXPECT_TRUE(report.someEmpty);
  // The skipped junk file makes the report an error even though nothing was cancelled.
  EXPECT_TRUE(report.Error());
  EXPECT_EQ(receiving.SetCount(), 0u);
}

TEST_F(MultiFileTest, MergeAllCancelledInTheLoopOrWhileLinking) {
  const std::vector<std::string> inputs = {Write("a.dat", Dat("A", kOneSet)), Write("b.dat", Dat("B", kOneSet))};
  // 0 cancels while the first file loads, 1 after the first file, and 2 after both files, when
  // only the folding is left.
  for (const int afterSteps : {0, 1, 2}) {
    SCOPED_TRACE(afterSteps);
    CancelAfterSteps progress(afterSteps);
    OperationContext context(&progress, nullptr, true);
    SetList receiving;
    EXPECT_TRUE(MergeAll(receiving, inputs, {}, context).cancelled);
    // Cancelled after both files, the folding is what stops.
    if (afterSteps == 2) {
      // rfind with position 0 checks that the last status text begins with the cleaning text.
      EXPECT_EQ(progress.statusTexts.back().rfind(LoadString(kStrStatusCleaning), 0), 0u);
    }
  }
}

}  // namespace quorvane
