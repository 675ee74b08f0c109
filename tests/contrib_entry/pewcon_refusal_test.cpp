// A sum that no longer fits an account's fields refuses the whole filing before anything is
// written, so no transaction number is given out twice.

#include <gtest/gtest.h>

#include <filesystem>

#include "contrib_entry/pewcon_fixture.h"

namespace pews::pewcon {
namespace {

class PewconRefusalTest : public PewconTest {
 protected:
  // Account `record` of ACCOUNTS.DAT given the balance text `balance` (8 characters).
  void SetBalance(int record, const std::string& balance) {
    std::string file = File("ACCOUNTS.DAT");
    file.replace(static_cast<size_t>(record - 1) * 267 + 44, 8, balance);
    tm.temp().WriteFile("ACCOUNTS.DAT", file);
  }
};

TEST_F(PewconRefusalTest, ContributionThatOverflowsABalanceWritesNothing) {
  // 999,999.00 in the section head 100000 (record 2) or in GENERAL FUND 200801 (record 6): 25.00
  // more needs nine digits.
  for (int record : {2, 6}) {
    SCOPED_TRACE(record);
    SetUp();
    WriteMembers();
    SetBalance(record, "99999900");
    const std::string accounts = File("ACCOUNTS.DAT");
    const std::string env = File("ENV.NDX");
    Run(OneLine("12", "25", "122026", "01"));
    EXPECT_EQ(tm.Row(21), " ACCOUNT BALANCE TOO LARGE FOR THE ACCOUNTS FILE  [ENTER] to continue");
    EXPECT_EQ(File("MEMCON.DAT"), "");
    EXPECT_EQ(File("ACCOUNTS.DAT"), accounts);
    EXPECT_EQ(File("ENV.NDX"), env);
    EXPECT_EQ(File("TRANSCON.DAT"), "");
    // A smaller amount to another account is filed as transaction 1.
    Run(OneLine("12", "25", "122026", "01") + "{ENTER}" + OneLine("12", "1", "122026", "02") +
        "{ESC}I");
    if (record == 2) {
      EXPECT_EQ(File("MEMCON.DAT"), "");  // the section head takes every total
    } else {
      EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 21),
                "0000102"
                "00000100"
                "122026");
    }
  }
}

TEST_F(PewconRefusalTest, CorrectionThatOverflowsABalanceCancelsNothing) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "{ESC}S");
  // GENERAL FUND at -99,999.99: taking 25.00 off needs nine characters.
  SetBalance(6, "-9999999");
  const std::string memcon = File("MEMCON.DAT");
  const std::string accounts = File("ACCOUNTS.DAT");
  const std::string slip = File("DEPSLIP.SPL");
  const std::string journal = File("TRANSCON.DAT");
  Run("-12{ENTER}1{ENTER}");
  EXPECT_EQ(tm.Row(21), " ACCOUNT BALANCE TOO LARGE FOR THE ACCOUNTS FILE  [ENTER] to continue");
  EXPECT_EQ(File("MEMCON.DAT"), memcon);
  EXPECT_EQ(File("ACCOUNTS.DAT"), accounts);
  EXPECT_EQ(File("DEPSLIP.SPL"), slip);
  EXPECT_EQ(File("TRANSCON.DAT"), journal);
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

// A chain pointer far past the end of MEMCON.DAT, negative or looping, in ENV.NDX or in a
// block's next-block field: the run-time error is shown and no file changes (such a pointer
// once grew MEMCON.DAT by megabytes of empty blocks).
TEST_F(PewconRefusalTest, ADamagedChainPointerStopsTheFilingWithNothingWritten) {
  struct Case {
    const char* Name;
    bool InIndex;  // ENV.NDX's first-block field, else the first block's next-block field
    int Pointer;
  };
  const Case cases[] = {
      {"an ENV.NDX pointer of 32000", true, 32000},
      {"a negative ENV.NDX pointer", true, -5},
      {"a next-block link of 32000", false, 32000},
      {"a next-block link back to its own block", false, 2},
  };
  int cases_run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* name : {"MEMCON.DAT", "TRANSCON.DAT", "DEPSLIP.SPL", "GIVSUM.SPL"}) {
      std::filesystem::remove(tm.dir() / name);
    }
    SetUp();
    WriteMembers();
    // Envelope 12 (ENV.NDX record 2) gives: its chain is block 2.
    Run(OneLine("12", "10", "122026", "01") + "{ESC}I");
    ASSERT_EQ(Record("ENV.NDX", 2, 49).substr(4, 2), std::string("\x02\x00", 2));
    if (c.InIndex) {
      std::string env = File("ENV.NDX");
      env[49 + 4] = static_cast<char>(c.Pointer & 0xFF);
      env[49 + 5] = static_cast<char>((c.Pointer >> 8) & 0xFF);
      tm.temp().WriteFile("ENV.NDX", env);
    } else {
      std::string memcon = File("MEMCON.DAT");
      const std::string link =
          std::string(5 - std::to_string(c.Pointer).size(), '0') + std::to_string(c.Pointer);
      memcon.replace(131 + 126, 5, link);
      tm.temp().WriteFile("MEMCON.DAT", memcon);
    }
    const std::string memcon = File("MEMCON.DAT");
    const std::string env = File("ENV.NDX");
    const std::string accounts = File("ACCOUNTS.DAT");
    const std::string journal = File("TRANSCON.DAT");
    Run(OneLine("12", "25", "122026", "01") + "{SNAP}");
    // The snapshots of every case so far: one error screen each.
    ++cases_run;
    int shown = 0;
    for (size_t at = 0; (at = tm.snapshots().find("ERROR NUMBER 63", at)) != std::string::npos;
         ++at) {
      ++shown;
    }
    EXPECT_EQ(shown, cases_run) << tm.snapshots();
    EXPECT_EQ(File("MEMCON.DAT"), memcon);
    EXPECT_EQ(File("ENV.NDX"), env);
    EXPECT_EQ(File("ACCOUNTS.DAT"), accounts);
    EXPECT_EQ(File("TRANSCON.DAT"), journal);
  }
}

}  // namespace
}  // namespace pews::pewcon
