// No filed contribution misses the deposit slip: every way out of a run that did not settle the
// slip (Print confirmed, Save or Ignore) saves the run's entries to the spool files as Save does,
// and the next Print lists each of them once.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "contrib_entry/pewcon_fixture.h"
#include "formats/spool.h"

namespace pews::pewcon {
namespace {

class PewconWayOutTest : public PewconTest {
 protected:
  // The envelopes on the slip the next run prints, in the order printed.
  std::string NextSlip() {
    tm.printer().Text.clear();
    tm.SetCommitFault({});
    Run("{ESC}PN");
    return tm.printer().Text;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
      ++count;
    }
    return count;
  }
};

const std::string kCash12 = OneLine("12", "10", "122026", "01");
const std::string kCash7 = OneLine("7", "20", "122026", "01");

TEST_F(PewconWayOutTest, EveryWayOutSavesTheRunsEntriesForTheNextSlip) {
  struct Case {
    const char* Name;
    std::string Keys;
    std::function<int()> Fault;  // asked before each write of a commit
    const char* Cash;            // the cash total the next slip prints
  };
  int seen = 0;
  const Case cases[] = {
      {"the key script ends at the slip question", kCash12 + kCash7 + "{ESC}", {}, "$30.00"},
      {"the key script ends in the middle of an entry", kCash12 + "7{ENTER}5", {}, "$10.00"},
      {"[F1] and Y while the slip prints", kCash12 + "{ESC}P{F1}Y", {}, "$10.00"},
      // The second contribution's filing fails with error 70: the error, [SPACE], home.
      {"a run-time error", kCash12 + kCash7 + " ", [&seen] { return ++seen == 16 ? EACCES : 0; },
       "$10.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    for (const char* spool : {"DEPSLIP.SPL", "GIVSUM.SPL"}) {
      if (tm.files().Exists(spool)) tm.files().Delete(spool);
    }
    WriteMembers();
    seen = 0;
    // Counted: one filing commits in 7 writes (journal, 4 data, a sync each for 2 files... ),
    // so the fault of the run-time error case falls in the second filing.
    tm.SetCommitFault(c.Fault);
    Run(c.Keys);
    EXPECT_TRUE(tm.files().Exists("DEPSLIP.SPL"));
    const std::string slip = NextSlip();
    EXPECT_NE(slip.find("TOTAL CASH:" + std::string(7, ' ') + c.Cash), std::string::npos) << slip;
    EXPECT_EQ(Count(slip, "BANK DEPOSIT SLIP"), 1u) << slip;
    EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  }
}

TEST_F(PewconWayOutTest, AnInterruptedPrintKeepsTheSavedEntriesAndAddsTheRunsOnce) {
  WriteMembers();
  ASSERT_EQ(Run(OneLine("30", "5", "122026", "01") + "{ESC}S"), "PEWS");
  Run(kCash12 + "{ESC}P{F1}Y");  // the saved and this run's on paper, aborted
  const std::string slip = NextSlip();
  EXPECT_NE(slip.find("TOTAL CASH:" + std::string(7, ' ') + "$15.00"), std::string::npos) << slip;
}

TEST_F(PewconWayOutTest, IgnoreIsTheClerksWordAndSavesNothing) {
  WriteMembers();
  ASSERT_EQ(Run(kCash12 + "{ESC}I"), "PEWS");
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  EXPECT_FALSE(tm.files().Exists("GIVSUM.SPL"));
}

}  // namespace
}  // namespace pews::pewcon
