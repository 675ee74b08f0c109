// A whole run: the files reopened every tenth contribution, the end after 300, printing faults
// and [F1], and keys that do not belong.

#include <gtest/gtest.h>

#include <random>

#include "contrib_entry/pewcon_fixture.h"
#include "platform/printer.h"

namespace pews::pewcon {
namespace {

class PewconRunTest : public PewconTest {};

// A printer that takes every byte but never delivers a job, as a print command that fails.
class DeadPrinter : public Printer {
 public:
  void Write(std::string_view bytes, std::source_location) override { Job.append(bytes); }
  void EndJob(std::source_location at) override {
    if (!Job.empty()) throw RunTimeError{kErrDeviceFault, at};
  }
  void DiscardJob() override { Job.clear(); }
  std::string Job;
};

TEST_F(PewconRunTest, EscapeAtAPrinterFaultGoesHomeAtOnceWithTheJobGivenUp) {
  WriteMembers();
  DeadPrinter printer;
  // Exception report question (none), the slip printed: the fault line, [ESC]. No key follows,
  // so a second fault line would end the session without starting PEWS.
  tm.SetKeys(OneLine("12", "10", "122026", "01") + "{ESC}P{SNAP}{ESC}");
  Machine& t = tm.machine();
  Machine m{t.Screen, t.Console, t.Files, printer, t.Clock, t.Starter, t.Monochrome};
  EXPECT_EQ(RunProgram(m, common, RunPewcon), "PEWS");
  const std::string fault = "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING";
  const std::string& snaps = tm.snapshots();
  ASSERT_NE(snaps.find("\n" + fault), std::string::npos) << snaps;
  // On row 24 of the snapshot: 23 rows of 81 characters before it, after the heading line.
  const size_t row24 = snaps.find('\n') + 1 + 23 * 81;
  EXPECT_EQ(snaps.substr(row24, fault.size()), fault) << snaps;
  EXPECT_TRUE(printer.Job.empty());
}

TEST_F(PewconRunTest, ThreeHundredContributionsEndTheRunWithFilesReopenedEveryTenth) {
  WriteMembers();
  std::string keys;
  for (int i = 0; i < 300; ++i) keys += OneLine(i % 2 ? "12" : "7", "5", "122026", "01");
  keys += "S";  // no [ESC]: the deposit slip question comes by itself
  WatchedFiles files(tm.files());
  EXPECT_EQ(RunWatched(keys, files), "PEWS");
  EXPECT_EQ(files.Opens["ACCOUNTS.DAT"], 31);
  EXPECT_EQ(files.Opens["NAM.NDX"], 31);
  EXPECT_GE(files.Flushes, 30 * 7);  // seven files open: no spool file before a Save
  const std::string slip = File("DEPSLIP.SPL");
  ASSERT_EQ(slip.size(), 301u * 17);
  EXPECT_EQ(slip.substr(0, 5), " 301 ");
  EXPECT_EQ(slip.substr(300 * 17 + 15, 2), std::string("\x2C\x01", 2));  // transaction 300
  EXPECT_EQ(File("TRANSCON.DAT").substr(0, 12), " 301   300  ");
  EXPECT_EQ(Record("ACCOUNTS.DAT", 2, 267).substr(44, 8), " 150000 ");
}

TEST_F(PewconRunTest, PrinterFaultRetriesTheLineAndF1AbortEndsAtTheMasterMenu) {
  WriteMembers();
  Run(OneLine("12", "10", "122026", "01") + "{ESC}S");
  const std::string slip = File("DEPSLIP.SPL");

  // [F1] while printing, "Y": the aborted mark, PEWS, the spool files untouched.
  EXPECT_EQ(Run("{ESC}P{F1}{SNAP}Y"), "PEWS");
  EXPECT_NE(tm.snapshots().find("\nABORT PRINTING? [Y/N]: _"), std::string::npos);
  const std::string& paper = tm.printer().Text;
  EXPECT_NE(paper.find("\r\n" + std::string(29, ' ') + "** REPORT ABORTED **\r\n\f"),
            std::string::npos)
      << paper;
  EXPECT_EQ(File("DEPSLIP.SPL"), slip);
}

TEST_F(PewconRunTest, PrinterFaultShowsTheLineAndAKeyPrintsTheSameLineOnce) {
  WriteMembers();
  FailingPrinter printer(tm.printer(), 1);
  tm.SetKeys(OneLine("12", "10", "122026", "01") + "{ESC}P{SNAP}xN");
  Machine& t = tm.machine();
  Machine m{t.Screen, t.Console, t.Files, printer, t.Clock, t.Starter, t.Monochrome};
  EXPECT_EQ(RunProgram(m, common, RunPewcon), "PEWS");
  EXPECT_NE(
      tm.snapshots().find("PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING"),
      std::string::npos);
  const std::string& paper = tm.printer().Text;
  EXPECT_EQ(paper.find(std::string(33, ' ') + "FIRST CHURCH\r\n"), 0u);
  EXPECT_EQ(paper.find("BANK DEPOSIT SLIP"), paper.rfind("BANK DEPOSIT SLIP"));
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
}

TEST_F(PewconRunTest, WrongKeyInEachFieldGetsTheMessageAndWritesNothing) {
  WriteMembers();
  const std::string invalid_entry = std::string(25, ' ') + "Invalid entry...please reenter";
  const std::string invalid_account =
      std::string(20, ' ') + "Invalid account number...please reenter";
  // A date names the year it must be a day of.
  const std::string invalid_date = std::string(25, ' ') + "Date must be a day of 2026...please reenter";
  struct Case {
    std::string Keys;
    std::string Row21;
  };
  const Case cases[] = {
      {"1A", invalid_entry},                                         // envelope
      {"12{ENTER}X", invalid_entry},                                 // dollars
      {"12{ENTER}5..", invalid_entry},                               // "." in the cents
      {"12{ENTER}5{ENTER}{ENTER}13", invalid_date},                  // month 13
      {"12{ENTER}5{ENTER}{ENTER}124", invalid_date},                 // day above 31
      {"12{ENTER}5{ENTER}{ENTER}{ENTER}", invalid_date},             // no earlier date
      {"12{ENTER}5{ENTER}{ENTER}122025", invalid_date},              // another year
      {"12{ENTER}5{ENTER}{ENTER}122026A", invalid_entry},            // check number
      {"12{ENTER}5{ENTER}{ENTER}122026{ENTER}03", invalid_account},  // no such account
      {"12{ENTER}5{ENTER}{ENTER}122026{ENTER}01X", invalid_entry},   // line amount
      {"12{ENTER}5{ENTER}{ENTER}122026{ENTER}016{ENTER}{ENTER}",
       std::string(10, ' ') + "Subtotal exceeds total amount...please reenter"},
      {"12{ENTER}5{ENTER}{ENTER}122026{ENTER}012{ENTER}{ENTER}01", invalid_account},  // used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    Run(c.Keys);
    EXPECT_EQ(tm.Row(21), c.Row21);
    EXPECT_EQ(File("MEMCON.DAT"), "");
  }
}

TEST_F(PewconRunTest, RandomKeysNeverCrashAndWriteNothingBeforeTheBreakdownIsConfirmed) {
  WriteMembers();
  const std::string before_memcon = File("MEMCON.DAT");
  const std::string before_accounts = File("ACCOUNTS.DAT");
  const std::string before_env = File("ENV.NDX");
  std::mt19937 random(20261222);
  const std::string keys_pool[] = {"0", "1", "2",       "7",    "9",    "-",    ".",     "A", "S",
                                   "z", " ", "{ENTER}", "{BS}", "{F1}", "{UP}", "{TAB}", "/", "Y"};
  for (int round = 0; round < 40; ++round) {
    std::string keys = round % 2 ? "12{ENTER}" : "";
    for (int i = 0; i < 120; ++i) {
      const std::string& k = keys_pool[random() % std::size(keys_pool)];
      if (k == "Y") continue;  // never confirm, so nothing may be filed
      keys += k;
    }
    SCOPED_TRACE(keys);
    Run(keys);
    EXPECT_EQ(File("MEMCON.DAT"), before_memcon);
    EXPECT_EQ(File("ACCOUNTS.DAT"), before_accounts);
    EXPECT_EQ(File("ENV.NDX"), before_env);
    EXPECT_EQ(File("TRANSCON.DAT"), "");
    EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  }
}

}  // namespace
}  // namespace pews::pewcon
