/*
 * Checks how a program is started, run and left: the refusal to run, the hand-off of the common
 * block to the next program, and the exit status and stderr text of the main function. Some tests
 * call RunProgram, StartProgram or StartProgramFrame on a TestMachine and look at its screen, keys
 * and recorded starts. Others go through RunMain, which calls ProgramMain inside a temporary
 * folder where the block and the data files must have been written first. StartProgram leaves by
 * throwing ProgramHandOff, which RunProgram turns into the name of the next program.
 */
#include "common/program_frame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "support/common_blocks.h"
#include "common/required_files.h"
#include "common/system_files.h"
#include "formats/journal.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Every path under `dir`, to see that nothing was made or removed.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // An entry is the relative path, a colon and the size, a folder counting 0, so a file of 300
    // bytes gives "NAME:300". A change of length therefore shows as well as a new or lost name; a
    // rewrite of the same length does not.
    names.insert(fs::relative(entry.path(), dir).string() + ":" +
                 std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
  }
  return names;
}

// Runs ProgramMain in `dir` as the working directory, stdin from /dev/null; returns its status
// and what it wrote to stderr.
struct MainRun {
  int Status;
  std::string ErrorOutput;
};
MainRun RunMain(const fs::path& dir, std::vector<std::string> args,
                const ProgramFunction& program) {
  // The working folder and descriptor 0 belong to the whole process, so both are kept here and put
  // back before the return, or the tests that follow would run in the wrong place.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const int saved_stdin = ::dup(0);
  const int null_fd = ::open("/dev/null", O_RDONLY);
  ::dup2(null_fd, 0);
  ::close(null_fd);
  // The pointers lead into the strings of `args`, which is taken by value and so outlives the
  // call. The closing null is there as for a real main and is not counted in the size passed.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStderr();
  MainRun run;
  run.Status = ProgramMain(static_cast<int>(args.size()), argv.data(), "PEWTEST", program);
  run.ErrorOutput = testing::internal::GetCapturedStderr();
  ::dup2(saved_stdin, 0);
  ::close(saved_stdin);
  // A program that reads to the end of /dev/null leaves std::cin in its end-of-file state, which
  // putting the descriptor back does not undo.
  std::cin.clear();
  fs::current_path(before);
  return run;
}

// The data files every installation has, in `dir` (the data and system paths of EntryBlock):
// empty, the journal with its counters.
void WriteDataFiles(TempDir& dir) {
  const FileSet set = FileSet::From("", "", "00");
  for (const std::string& name : RequiredDataFiles(set)) dir.WriteFile(name, "");
  // Written after the loop, so that the record of blanks is what stays under the journal's name
  // and not an empty file.
  dir.WriteFile(JournalName(set), std::string(kJournalRecordLength, ' '));
}

TEST(ProgramFrame, NotStartedByAMenuEndsAtOnceTouchingNothing) {
  // Keys are queued and the cursor moved away from the corner beforehand, so that a key read or a
  // cursor move would show at the end.
  TestMachine tm("123{ENTER}");
  tm.screen().Locate(7, 7);
  const auto screen = tm.screen().Memory();
  const auto files = Listing(tm.dir());
  CommonBlock common = EntryBlock();
  common.EnterKeyCode = 0;
  bool ran = false;
  // RunProgram returns the name of the program started next, and an empty string when there is
  // none.
  EXPECT_EQ(RunProgram(tm.machine(), common,
                       [&](Machine& m, CommonBlock&) {
                         ran = true;
                         m.Screen.Print("X");
                       }),
            "");
  EXPECT_FALSE(ran);
  EXPECT_EQ(std::memcmp(screen.data(), tm.screen().Memory().data(), screen.size()), 0);
  EXPECT_EQ(tm.screen().CursorRow(), 7);
  EXPECT_EQ(Listing(tm.dir()), files);
  EXPECT_TRUE(tm.starter().Starts.empty());
  EXPECT_TRUE(tm.machine().PollKey().has_value());  // no key read
}

TEST(ProgramFrame, MainWithoutABlockSaysHowProgramsStartAndWithEnterKeyCodeZeroEndsSilently) {
  TempDir dir;
  CommonBlock common = EntryBlock();
  common.EnterKeyCode = 0;
  dir.WriteFile("COMMON.BLK", EncodeCommonBlock(common));
  // Taken once the block is written, so the block counts on both sides of the comparison. The
  // folder holds none of the required data files, yet the second run gives status 0: an
  // EnterKeyCode of 0 ends the program before their absence can give status 2.
  const auto files = Listing(dir.path());
  bool ran = false;
  const ProgramFunction program = [&](Machine&, CommonBlock&) { ran = true; };
  // Started by hand: how programs are started, status 2.
  MainRun run = RunMain(dir.path(), {"PEWTEST"}, program);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.ErrorOutput,
            "PEWTEST: start the programs from the master menu PEWS in the installation's folder, "
            "or with pewsetup run PEWTEST\n");
  // A block whose EnterKeyCode is 0: the program ends at once, as it always has.
  run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"}, program);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.ErrorOutput, "");
  EXPECT_FALSE(ran);
  EXPECT_EQ(Listing(dir.path()), files);  // no PEWS.INI asked for, no printer file made
}

TEST(ProgramFrame, MainRefusesADamagedOrMissingBlock) {
  TempDir dir;
  std::string text = EncodeCommonBlock(EntryBlock());
  // "EnterKeyCode=13" is 15 characters long and must stand in the encoded block, as replace throws
  // when find gives npos. The new text puts a blank inside the number.
  text.replace(text.find("EnterKeyCode=13"), 15, "EnterKeyCode=1 3");
  dir.WriteFile("COMMON.BLK", text);
  bool ran = false;
  const ProgramFunction program = [&](Machine&, CommonBlock&) { ran = true; };
  MainRun run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"}, program);
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.ErrorOutput.find("PEWTEST"), std::string::npos) << run.ErrorOutput;
  EXPECT_NE(run.ErrorOutput.find("bad value for EnterKeyCode"), std::string::npos);

  run = RunMain(dir.path(), {"PEWTEST", "NOSUCH.BLK"}, program);
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.ErrorOutput.find("NOSUCH.BLK"), std::string::npos) << run.ErrorOutput;
  EXPECT_FALSE(ran);
}

TEST(ProgramFrame, MainRunsTheProgramWithTheBlockAndReportsEscapedErrors) {
  TempDir dir;
  // Without these files ProgramMain would stop with status 2 before it reached the program.
  WriteDataFiles(dir);
  CommonBlock common = EntryBlock();
  common.MenuChoice = 7;
  dir.WriteFile("COMMON.BLK", EncodeCommonBlock(common));
  float seen = 0;
  MainRun run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"}, [&](Machine& m, CommonBlock& c) {
    seen = c.MenuChoice;
    m.ReadKey();  // the script (empty stdin) has run out: the session ends
  });
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(seen, 7);

  // The throw stands two lines below this one, and current() gives the line it is written on. A
  // line put in between, or a reformatting, breaks the expected number.
  const int line = __LINE__ + 2;
  run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"}, [](Machine&, CommonBlock&) {
    throw RunTimeError{53, std::source_location::current()};
  });
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.ErrorOutput.find("ERROR NUMBER 53 IN LINE " + std::to_string(line)),
            std::string::npos)
      << run.ErrorOutput;

  // The block and the data files are the ones the two runs above accepted, so the settings file
  // alone accounts for the status 2.
  dir.WriteFile("PEWS.INI", "[installation]\ntoday = 13\n");  // a bad settings file
  run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"}, [](Machine&, CommonBlock&) {});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.ErrorOutput.find("PEWS.INI"), std::string::npos) << run.ErrorOutput;
}

TEST(ProgramFrame, MainNamesWhatIsMissingOfTheDataAndRunsNothing) {
  const FileSet set = FileSet::From("", "", "00");
  // A case without Damage is run once for each required file, with that file removed and its name
  // expected in the message. The other cases run once and expect Named.
  struct Case {
    const char* Name;
    std::function<void(TempDir&)> Damage;
    std::string Named;
  };
  const Case cases[] = {
      {"each file every installation has", {}, ""},
      {"an empty journal", [&](TempDir& d) { d.WriteFile(JournalName(set), ""); },
       "TRANSCON.DAT HAS LOST ITS COUNTERS"},
      {"counters that cannot be read",
       [&](TempDir& d) {
         std::string damaged;
         // The length 2 is needed because the first byte is a zero, which would otherwise end the
         // literal. 36 pairs and the closing byte make 73 bytes.
         for (int i = 0; i < 36; ++i) damaged += std::string("\x00\xff", 2);
         d.WriteFile(JournalName(set), damaged + "\x01");
       },
       "THE COUNTERS OF THE JOURNAL TRANSCON.DAT CANNOT BE READ"},
      {"a folder in a file's place",
       [](TempDir& d) {
         // The file has to go first, since a folder cannot be made under a name that is taken.
         fs::remove(d.path() / "ENV.NDX");
         fs::create_directory(d.path() / "ENV.NDX");
       },
       "A FOLDER STANDS IN THE PLACE OF THE DATA FILE ENV.NDX"},
      {"a data folder that is missing", [](TempDir&) {}, "THE DATA FOLDER"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names =
        c.Damage ? std::vector<std::string>{""} : RequiredDataFiles(set);
    for (const std::string& missing : names) {
      SCOPED_TRACE(std::string(c.Name) + " " + missing);
      TempDir dir;
      WriteDataFiles(dir);
      CommonBlock common = EntryBlock();
      // This case is known by its name because the change is in the block, while Damage is given
      // just the folder. Its Damage does nothing but is still set, which keeps the case to one
      // run.
      if (std::string(c.Name) == "a data folder that is missing") common.DataPath = "DATA/";
      dir.WriteFile("COMMON.BLK", EncodeCommonBlock(common));
      if (c.Damage) {
        c.Damage(dir);
      } else {
        fs::remove(dir.path() / missing);
      }
      const auto files = Listing(dir.path());
      bool ran = false;
      const MainRun run = RunMain(dir.path(), {"PEWTEST", "COMMON.BLK"},
                                  [&](Machine&, CommonBlock&) { ran = true; });
      EXPECT_EQ(run.Status, 2);
      EXPECT_FALSE(ran);
      const std::string named = c.Damage ? c.Named : "THE DATA FILE " + missing + " IS MISSING";
      EXPECT_NE(run.ErrorOutput.find(named), std::string::npos) << run.ErrorOutput;
      std::set<std::string> after = Listing(dir.path());
      // The colon in the prefix ends the name as Listing writes it, so the lock is matched
      // whatever its size and a longer name is not.
      std::erase_if(after, [](const std::string& n) { return n.starts_with("PEWS.LCK:"); });
      EXPECT_EQ(after, files);  // nothing created but the session's lock
    }
  }
}

TEST(ProgramFrame, StartProgramHandsOnTheWholeBlock) {
  TestMachine tm;
  CommonBlock common = EntryBlock();
  common.ReturnProgram = "CONTRIB";
  // Bytes above 127 and blanks inside the text show that the encoding carries them through to the
  // decoded block.
  common.WorkText[2] = "\xB3 work \xFF";
  EXPECT_EQ(RunProgram(tm.machine(), common,
                       [](Machine& m, CommonBlock& c) {
                         // Changed by the program itself just before the start: the block handed
                         // on must be the one as it now stands, not the one RunProgram was given.
                         c.SortRequest[0] = 1;
                         StartProgram(m, "SORT", c);
                       }),
            "SORT");
  ASSERT_EQ(tm.starter().Starts.size(), 1u);
  EXPECT_EQ(tm.starter().Starts[0].Program, "SORT");
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(tm.starter().Starts[0].CommonBlk, handed, &error)) << error;
  CommonBlock expected = common;
  expected.SortRequest[0] = 1;
  EXPECT_EQ(handed, expected);
}

TEST(ProgramFrame, ShutDownShowsTheEndMessageAndStartsTheMenu) {
  TestMachine tm;
  CommonBlock common = EntryBlock();
  // The 14 must give way to 15 while the background 1 stays: 1 * 16 + 15 = 0x1F. The row is filled
  // with X to show how far it is cleared: 24 blanks, 30 characters of message and 25 blanks make
  // 79, so column 80 keeps its X.
  tm.screen().Color(14, 1);
  tm.screen().Locate(21, 1);
  tm.screen().Print(std::string(80, 'X'));
  EXPECT_EQ(RunProgram(tm.machine(), common,
                       [](Machine& m, CommonBlock& c) { ShutDown(m, c, "PEWS", 21); }),
            "PEWS");
  EXPECT_EQ(tm.Row(21),
            std::string(24, ' ') + "-- RETURNING TO MASTER MENU --" + std::string(25, ' ') + "X");
  EXPECT_EQ(tm.screen().AttributeAt(21, 1), 0x1F);   // 15 on the background 1
  EXPECT_EQ(tm.screen().AttributeAt(21, 25), 0x1F);  // the message too
  ASSERT_EQ(tm.starter().Starts.size(), 1u);
  EXPECT_EQ(tm.starter().Starts[0].Program, "PEWS");

  TestMachine other;
  EXPECT_EQ(RunProgram(other.machine(), common,
                       [](Machine& m, CommonBlock& c) {
                         ShutDown(m, c, "CONTRIB", 25, "-- RETURNING TO CONTRIBUTION MENU --");
                       }),
            "CONTRIB");
  EXPECT_EQ(other.Row(25), std::string(24, ' ') + "-- RETURNING TO CONTRIBUTION MENU --");
}

TEST(ProgramFrame, RunProgramEndsNormallyWhenTheKeysRunOut) {
  TestMachine tm("1");
  CommonBlock common = EntryBlock();
  int keys = 0;
  EXPECT_EQ(RunProgram(tm.machine(), common,
                       [&](Machine& m, CommonBlock&) {
                         // The loop has no exit of its own; the second ReadKey finds no key and
                         // leaves by an exception. The count goes up after a successful read,
                         // hence 1.
                         for (;;) {
                           m.ReadKey();
                           ++keys;
                         }
                       }),
            "");
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(tm.starter().Starts.empty());
}

TEST(ProgramFrame, StartUpSplitsTodayAndReadsTheChurchName) {
  TestMachine tm;
  CommonBlock common = EntryBlock();
  common.TodayDate = "070426";
  // The name is joined to the path as it stands, so the path needs its closing slash.
  common.DataPath = "data/";
  tm.temp().WriteFile("data/CHURCH.DAT", EncodeChurchName("ST. MARK LUTHERAN"));
  StartUp start = StartProgramFrame(tm.machine(), common, common.DataPath + kChurchDat);
  EXPECT_EQ(start.Month, "07");
  EXPECT_EQ(start.Day, "04");
  EXPECT_EQ(start.Year, "26");
  EXPECT_EQ(start.ChurchName, "ST. MARK LUTHERAN");

  common.TodayDate = "0704";  // a short date gives short parts, never garbage
  start = StartProgramFrame(tm.machine(), common, "");
  EXPECT_EQ(start.Day, "04");
  EXPECT_EQ(start.Year, "");
  EXPECT_EQ(start.ChurchName, "");
}

// Records every job it is sent; the first `failures` job ends fail with out of paper.
class JobPrinter : public Printer {
 public:
  explicit JobPrinter(int failures) : failures_(failures) {}
  void Write(std::string_view bytes, std::source_location) override { job_.append(bytes); }
  void EndJob(std::source_location at) override {
    // An empty job is neither recorded nor charged against the failures.
    if (job_.empty()) return;
    if (failures_ > 0) {
      --failures_;
      // Thrown with job_ left as it is, so another EndJob sends the same bytes.
      throw RunTimeError{kErrOutOfPaper, at};
    }
    Sent.push_back(job_);
    job_.clear();
  }
  std::vector<std::string> Sent;

 private:
  std::string job_;
  int failures_;
};

TEST(ProgramFrame, StartProgramSendsThePrintJobStillInHand) {
  struct Case {
    int Failures;
    std::string Keys;
    std::vector<std::string> Sent;
    // Used just as the label of the case in a failure message.
    std::string Bells;
  };
  const Case cases[] = {
      {0, "", {"LINE 1\r\n\f"}, ""},
      {1, "x", {"LINE 1\r\n\f"}, "fault, a key, sent on the second try"},
      {2, "{ESC}", {}, "fault, [ESC] gives the job up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bells);
    TestMachine tm(c.Keys);
    JobPrinter printer(c.Failures);
    Machine& t = tm.machine();
    // The printer is replaced and the rest shared, so the screen, the keys and the starts can
    // still be read from `tm`.
    Machine m{t.Screen, t.Console, t.Files, printer, t.Clock, t.Starter};
    // Written without an EndJob, which is what leaves a job in hand for StartProgram to finish.
    printer.Write("LINE 1\r\n\f", std::source_location::current());
    CommonBlock common = EntryBlock();
    EXPECT_THROW(StartProgram(m, "PEWS", common), ProgramHandOff);
    EXPECT_EQ(printer.Sent, c.Sent);
    ASSERT_EQ(tm.starter().Starts.size(), 1u);  // the menu starts either way
    EXPECT_EQ(tm.starter().Starts[0].Program, "PEWS");
    EXPECT_EQ(tm.Row(25), "");  // the fault line is gone again
  }
}

TEST(ProgramFrame, StartProgramWithNoJobInHandCountsNoJob) {
  TestMachine tm;
  tm.printer().Write("PAGE\f", std::source_location::current());
  // The job is complete before StartProgram runs, so the count has to stay at 1.
  tm.printer().EndJob(std::source_location::current());
  CommonBlock common = EntryBlock();
  EXPECT_THROW(StartProgram(tm.machine(), "PEWS", common), ProgramHandOff);
  EXPECT_EQ(tm.printer().Jobs, 1);
  EXPECT_EQ(tm.printer().Text, "PAGE\f");
}

}  // namespace
}  // namespace pews
