// What the breakdown screen shows of the accounts and of the giver's pledges.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"

namespace pews::pewcon {
namespace {

class PewconScreensTest : public PewconTest {
 protected:
  struct Pledger {
    int Envelope;
    std::array<int64_t, 3> Pledge, Prepaid;
    std::string Frequency;
  };
  // One member a pledger, named after the envelope number.
  void WritePledgers(const std::vector<Pledger>& pledgers) {
    MemberFixture members(tm.files(), FileSet::From("", "", common.InstallOptions));
    for (const Pledger& p : pledgers) {
      FixtureMember member;
      member.LastName = "GIVER" + std::to_string(p.Envelope);
      member.FirstName = "EVE";
      member.Envelope = p.Envelope;
      member.Pledge = p.Pledge;
      member.Prepaid = p.Prepaid;
      member.Frequency = p.Frequency;
      members.Add(member);
    }
    members.Write();
    common.NameIndexCount = static_cast<float>(members.NameIndexCount());
    common.EnvelopeIndexCount = static_cast<float>(members.EnvelopeIndexCount());
  }
  static std::string ToBreakdown(int envelope) {
    return std::to_string(envelope) + "{ENTER}40{ENTER}{ENTER}122026{ENTER}";
  }
  // SYSFL.DAT with `accounts` in records 17-19.
  void WritePledgeAccounts(const std::vector<std::string>& accounts) {
    std::string sysfl = File("SYSFL.DAT");
    for (size_t i = 0; i < accounts.size(); ++i) sysfl.replace((16 + i) * 6, 6, accounts[i]);
    tm.temp().WriteFile("SYSFL.DAT", sysfl);
  }
};

TEST_F(PewconScreensTest, AccountNameStandsTrimmedOverItsUnderscores) {
  WriteMembers();
  // Code 01 accepted, its amount not typed yet; then line 1 done and code 05 on line 2.
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}01{SNAP}");
  EXPECT_EQ(tm.Row(10).substr(0, 41), std::string(9, ' ') + "200.801     GENERAL FUND________");
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}014{ENTER}{ENTER}05");
  EXPECT_EQ(tm.Row(11).substr(0, 41), std::string(9, ' ') + "200.805     MISSIONS____________");
}

TEST_F(PewconScreensTest, AmountsOfLaterLinesKeepTheBlankBeforeTheirTemplate) {
  WriteMembers();
  const std::string line1 = "12{ENTER}10{ENTER}{ENTER}122026{ENTER}014{ENTER}{ENTER}";
  const std::string name2 = std::string(9, ' ') + "200.805     MISSIONS____________";
  struct Case {
    std::string Keys, Row11;
  };
  const Case cases[] = {
      // Waiting for line 2's dollars: no "$" appears at column 46.
      {"05", name2 + "     ______.__     ______.__"},
      // Digits typed stand right-aligned against the point.
      {"0523", name2 + "     ____23.__     ______.__"},
      // A zero amount: the empty template again.
      {"050{ENTER}{ENTER}", name2 + "     ______.__     ______.__"},
      // Accepted: one cents digit means tens of cents, the subtotal beside it.
      {"053{ENTER}5{ENTER}", name2 + "     _____3.50          7.50"},
  };
  for (const Case& c : cases) {
    Run(line1 + c.Keys);
    EXPECT_EQ(tm.Row(11), c.Row11) << c.Keys;
    EXPECT_EQ(tm.Row(10).substr(41), "    $_____4.00    $     4.00") << c.Keys;
  }
  // Backspace at the start of the cents goes back to the dollars, typed anew.
  Run(line1 + "053{ENTER}{BS}6{ENTER}{ENTER}Y{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(21, 15),
            "0000105"
            "00000600");
}

TEST_F(PewconScreensTest, PledgesStandInColumnsByTheNumberOfPledgeAccounts) {
  WritePledgeAccounts({"200801", "200802"});
  WritePledgers({{50, {52000, 1500, 0}, {0, 500, 0}, "M"}});
  Run(ToBreakdown(50));
  // Two categories: columns 17 and 42, the amounts five further right.
  EXPECT_EQ(tm.Row(22),
            std::string(16, ' ') + "GENERAL FUND" + std::string(13, ' ') + "BUILDING FUND");
  EXPECT_EQ(tm.Row(23), "Monthly:" + std::string(13, ' ') + "    $520.00" + std::string(14, ' ') +
                            "     $15.00");
  EXPECT_EQ(tm.Row(24), "Prepaid:" + std::string(38, ' ') + "      $5.00");
}

TEST_F(PewconScreensTest, ThreeCategoriesAndOnlyThosePledgedAreShown) {
  struct Case {
    int Envelope;
    std::string Row22, Row23;
  };
  const Case cases[] = {
      // Columns 5, 30 and 55; the second category has no pledge and is left out.
      {51, std::string(4, ' ') + "GENERAL FUND" + std::string(38, ' ') + "MISSIONS",
       "Annually:" + std::string("      $1.00") + std::string(39, ' ') + "  $1,234.56"},
      {52, std::string(29, ' ') + "BUILDING FUND",
       "Quarter:" + std::string(26, ' ') + "     $20.00"},
  };
  WritePledgeAccounts({"200801", "200802", "200805"});
  WritePledgers({{51, {100, 0, 123456}, {0, 0, 0}, "A"}, {52, {0, 2000, 0}, {0, 0, 0}, "Q"}});
  for (const Case& c : cases) {
    Run(ToBreakdown(c.Envelope));
    EXPECT_EQ(tm.Row(22), c.Row22) << c.Envelope;
    EXPECT_EQ(tm.Row(23), c.Row23) << c.Envelope;
    EXPECT_EQ(tm.Row(24), "") << c.Envelope;
  }
}

TEST_F(PewconScreensTest, NoPledgeShowsNoFrequencyLabel) {
  WritePledgers({{50, {0, 0, 0}, {0, 0, 0}, "W"}});
  Run(ToBreakdown(50));
  EXPECT_EQ(tm.Row(22), "");
  EXPECT_EQ(tm.Row(23), "");
  EXPECT_EQ(tm.Row(24), "");
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

TEST_F(PewconTest, BreakdownEndsWithIsInformationCorrect) {
  WriteMembers();
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}0110{ENTER}{ENTER}");
  EXPECT_EQ(tm.Row(21), "Is information correct? [Y/N]: _");
  EXPECT_EQ(tm.Row(10).substr(41), "    $____10.00    $    10.00");
}

TEST_F(PewconTest, EndOfRunWarnsBeforeAskingPrintSaveIgnore) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "{ESC}");
  EXPECT_EQ(tm.Row(14), std::string(10, ' ') +
                            "WARNING:  If the option of printing or saving a bank deposit slip");
  EXPECT_EQ(tm.Row(15),
            std::string(20, ' ') + "is not chosen, the deposit slip cannot be produced later");
  EXPECT_EQ(tm.Row(16), std::string(20, ' ') + "for the contributions just entered!!!");
  EXPECT_EQ(tm.Row(21), "  Bank slip & giving summary report [Print/Save/Ignore]: _");
  // Keys other than the three letters are passed over; the letter is shown.
  Run(OneLine("12", "25", "122026", "01") + "{ESC}xs");
  EXPECT_EQ(tm.Row(21), std::string(24, ' ') + "-- RETURNING TO MASTER MENU --");
  EXPECT_TRUE(tm.files().Exists("DEPSLIP.SPL"));
}

}  // namespace
}  // namespace pews::pewcon
