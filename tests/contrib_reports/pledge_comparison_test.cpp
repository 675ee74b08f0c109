// The pledge comparison report: the options window, the report text byte for byte in a file,
// the orders, one account of several, summary only, and the refusal without pledge accounts.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contrib_reports/givlog2_fixture.h"
#include "formats/env_index.h"

namespace pews {
namespace {

// Columns are 1-based: T pads with blanks up to each one, and FileHeading adds the CR LF and the
// rules. The amount columns are headed 2026, the ContribYear of the fixture, and the year after
// it, so another fixture year changes this text.
const std::string kHeading = FileHeading(
    T({{2, "12/22/26"}, {28, "PLEDGE COMPARISON REPORT"}, {72, "Page 1"}}),
    {T({{2, "Env"}, {28, "Pledge"}, {58, "Pledge amounts"}, {75, "Diff"}}),
     T({{3, "#"}, {12, "Name"}, {29, "type"}, {40, "Account"}, {58, "2026"}, {68, "2027"},
        {77, "%"}})});

// To a file (PLDCOMP.TXT), then the three answers as given.
std::string ToFile(const std::string& summary, const std::string& sequence,
                   const std::string& account) {
  // F chooses the data file and {ENTER} accepts the name offered. The arguments are bare
  // keystrokes joined in the order of the questions, so one may also hold a {BS} or an answer that
  // is refused first.
  return "F{ENTER}" + summary + sequence + account;
}

class PledgeComparison : public Givlog2Test {
 protected:
  FixtureMember Pledger(const std::string& last, const std::string& first, int envelope,
                        const std::string& frequency, std::array<int64_t, 3> now,
                        std::array<int64_t, 3> next) {
    FixtureMember member = Giver(last, first, envelope);
    member.Frequency = frequency;
    member.Pledge = now;
    member.NextYearPledge = next;
    return member;
  }
  // `count` envelopes 1, 2, ... of GIVER B, C, ... with the same pledges in all three accounts
  // both years.
  void WriteEqualPledgers(int count) {
    std::vector<FixtureMember> members;
    for (int e = 1; e <= count; ++e) {
      members.push_back(Pledger("GIVER", std::string(1, static_cast<char>('A' + e)), e, "W",
                                {100, 200, 300}, {100, 200, 300}));
    }
    WriteMembers(members);
  }
};

// The change is a whole percentage cut toward zero, not rounded: 105.00 to 125.50 is 19.52 % and
// shows +19, and 14,660.00 to 11,060.00 is -24.56 % and shows -24.
TEST_F(PledgeComparison, ListsEveryAccountWithTheChangeAndAnnualTotals) {
  // If CARTER were counted, his 1.00 a week would add 52.00 to both GENERAL FUND totals and make
  // three persons, so the closing lines check the omission too.
  FixtureMember gone = Pledger("CARTER", "CAL", 3, "W", {100, 0, 0}, {100, 0, 0});
  gone.Present = false;  // an envelope whose member is deleted is left out
  WriteMembers({Pledger("ADAMS", "ANN", 1, "W", {500, 0, 10000}, {500, 1000, 11050}),
                Pledger("BAKER", "BOB", 2, "M", {120000, 0, 0}, {90000, 0, 0}), gone},
               1);
  EXPECT_EQ(Run(1, ToFile("{ENTER}", "{ENTER}", "{ENTER}")), "CONTRIB");

  // On member lines the account name is right-aligned, ending at column 51 with its colon at 52,
  // so its start column moves with its length. In the totals the names start at column 32, and a
  // zero amount this year leaves the change empty where a member line shows ++.
  const std::string expected =
      kHeading +
      // Equal pledges leave the change empty; next year's alone shows "  ++".
      L({{1, "0001"}, {6, "ADAMS, ANN"}, {30, "W"}, {40, "GENERAL FUND:"}, {54, "      5.00"},
         {64, "      5.00"}}) +
      L({{39, "BUILDING FUND:"}, {54, "      0.00"}, {64, "     10.00"}, {75, "  ++"}}) +
      L({{44, "MISSIONS:"}, {54, "    100.00"}, {64, "    110.50"}, {75, " +10"}}) +
      L({{47, "Total:"}, {54, "    105.00"}, {64, "    125.50"}, {75, " +19"}}) + "\r\n" +
      L({{1, "0002"}, {6, "BAKER, BOB"}, {30, "M"}, {40, "GENERAL FUND:"}, {54, "  1,200.00"},
         {64, "    900.00"}, {75, " -25"}}) +
      L({{39, "BUILDING FUND:"}, {54, "      0.00"}, {64, "      0.00"}}) +
      L({{44, "MISSIONS:"}, {54, "      0.00"}, {64, "      0.00"}}) +
      L({{47, "Total:"}, {54, "  1,200.00"}, {64, "    900.00"}, {75, " -25"}}) + "\r\n" +
      L({{49, std::string(30, '-')}}) +
      // 5.00 weekly is 260.00 a year; 1,200.00 monthly 14,400.00.
      L({{32, "GENERAL FUND:"}, {54, " 14,660.00"}, {64, " 11,060.00"}, {75, " -24"}}) +
      L({{32, "BUILDING FUND:"}, {54, "      0.00"}, {64, "    520.00"}}) +
      L({{32, "MISSIONS:"}, {54, "  5,200.00"}, {64, "  5,746.00"}, {75, " +10"}}) +
      L({{32, "Number of persons: 2"}}) + kFileEnd;
  EXPECT_EQ(File("PLDCOMP.TXT"), expected);
}

// The largest weekly pledges the fields hold: the totals take the room they need, and a blank
// always stands between two figures.
TEST_F(PledgeComparison, FiguresWiderThanTheirColumnsKeepABlankBeforeTheNext) {
  WriteSysfl({"200801"});
  WriteMembers({Pledger("ADAMS", "ANN", 1, "W", {9999999, 0, 0}, {9999999, 0, 0}),
                Pledger("BAKER", "BOB", 2, "W", {4364999, 0, 0}, {9999999, 0, 0})});
  EXPECT_EQ(Run(1, ToFile("{ENTER}", "{ENTER}", "{ENTER}")), "CONTRIB");
  const std::string expected =
      kHeading +
      L({{1, "0001"}, {6, "ADAMS, ANN"}, {30, "W"}, {40, "GENERAL FUND"}, {54, " 99,999.99"},
         {64, " 99,999.99"}}) +
      L({{1, "0002"}, {6, "BAKER, BOB"}, {30, "W"}, {40, "GENERAL FUND"}, {54, " 43,649.99"},
         {64, " 99,999.99"}, {75, "+129"}}) +
      L({{49, std::string(30, '-')}}) +
      // 52 x 143,649.98 and 52 x 199,999.98.
      L({{32, "GENERAL FUND:"}, {54, "7,469,798.96"}, {67, "10,399,998.96"}, {81, "+39"}}) +
      L({{32, "Number of persons: 2"}}) + kFileEnd;
  EXPECT_EQ(File("PLDCOMP.TXT"), expected);
}

// With a single pledge account the member line loses the colon, and neither a Total line nor an
// empty line follows it. Equal amounts leave the change empty there but print +0 in the annual
// totals.
TEST_F(PledgeComparison, OneAccountHasNoTotalLineAndWeeklyFiveDollarsIsTwoHundredSixty) {
  WriteSysfl({"200801"});
  WriteMembers({Pledger("ADAMS", "ANN", 1, "W", {500, 0, 0}, {500, 0, 0})});
  EXPECT_EQ(Run(1, ToFile("{ENTER}", "{ENTER}", "{ENTER}")), "CONTRIB");
  const std::string expected =
      kHeading +
      L({{1, "0001"}, {6, "ADAMS, ANN"}, {30, "W"}, {40, "GENERAL FUND"}, {54, "      5.00"},
         {64, "      5.00"}}) +
      L({{49, std::string(30, '-')}}) +
      L({{32, "GENERAL FUND:"}, {54, "    260.00"}, {64, "    260.00"}, {75, "  +0"}}) +
      L({{32, "Number of persons: 1"}}) + kFileEnd;
  EXPECT_EQ(File("PLDCOMP.TXT"), expected);
}

TEST_F(PledgeComparison, OneAccountOfThreeChosenAlone) {
  // Quarterly pledges count four times, so 20.00 and 30.00 become 80.00 and 120.00 in the totals.
  WriteMembers({Pledger("ADAMS", "ANN", 1, "Q", {500, 2000, 0}, {500, 3000, 0})});
  // 03 is no pledge account: the bell, and the question again; two digits end the field.
  EXPECT_EQ(Run(1, ToFile("{ENTER}", "{ENTER}", "0302")), "CONTRIB");
  const std::string text = File("PLDCOMP.TXT");
  const std::string line =
      L({{1, "0001"}, {6, "ADAMS, ANN"}, {30, "Q"}, {39, "BUILDING FUND"}, {54, "     20.00"},
         {64, "     30.00"}, {75, " +50"}});
  const std::string rule = L({{49, std::string(30, '-')}});
  // Comparing exactly these two lines right behind the heading shows that no other account line
  // and no empty line stands between them.
  EXPECT_EQ(text.substr(kHeading.size(), line.size() + rule.size()), line + rule);
  EXPECT_EQ(text.find("Total:"), std::string::npos);
  // The totals still hold every pledge account.
  EXPECT_NE(text.find(L({{32, "BUILDING FUND:"}, {54, "     80.00"}, {64, "    120.00"},
                         {75, " +50"}})),
            std::string::npos);
}

TEST_F(PledgeComparison, NameOrderTakesTheFirstEnvelopeEntryOfAMember) {
  WriteSysfl({"200801"});
  WriteMembers({Pledger("ZIMMER", "ZOE", 1, "A", {1000, 0, 0}, {1000, 0, 0}),
                Pledger("ABEL", "AL", 4, "A", {2000, 0, 0}, {2000, 0, 0})});
  // A second entry of ZIMMER's (member 1), after the first in envelope order.
  EnvelopeIndexEntry again;
  again.EnvelopeNumber = 8;
  again.MemberNumber = 1;
  // This amount would give the duplicate away: the total of 30.00 would read 129.00 if it were
  // added, or 119.00 if it replaced ZIMMER's first entry.
  again.Pledge[0] = PledgeText(9900);
  again.Frequency = "A";
  {
    // Record 3 follows the two entries made by WriteMembers. Both index files get the new entry at
    // the same record number, and the braces end the use of the files before the program runs.
    auto env = tm.files().OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    env->Put(3, again.Encode());
    auto envny = tm.files().OpenRandom(kEnvnyNdx, kEnvNdxRecordLength);
    envny->Put(3, again.Encode());
  }
  // WriteMembers set the index counts for its own givers, so the count has to be raised by hand to
  // cover record 3.
  common.EnvelopeIndexCount = 3;
  // N at the sequence question asks for name order, which puts envelope 0004 ahead of 0001.
  EXPECT_EQ(Run(1, ToFile("{ENTER}", "N", "{ENTER}")), "CONTRIB");
  const std::string expected =
      kHeading +
      L({{1, "0004"}, {6, "ABEL, AL"}, {30, "A"}, {40, "GENERAL FUND"}, {54, "     20.00"},
         {64, "     20.00"}}) +
      L({{1, "0001"}, {6, "ZIMMER, ZOE"}, {30, "A"}, {40, "GENERAL FUND"}, {54, "     10.00"},
         {64, "     10.00"}}) +
      L({{49, std::string(30, '-')}}) +
      L({{32, "GENERAL FUND:"}, {54, "     30.00"}, {64, "     30.00"}, {75, "  +0"}}) +
      L({{32, "Number of persons: 2"}}) + kFileEnd;
  EXPECT_EQ(File("PLDCOMP.TXT"), expected);
}

TEST_F(PledgeComparison, SummaryOnlyPrintsTheTotals) {
  WriteSysfl({"200801"});
  // The two changes cancel out: 10.00 + 10.00 this year against 15.00 + 5.00 next year, each
  // counted once for frequency A, hence +0.
  WriteMembers({Pledger("ADAMS", "ANN", 1, "A", {1000, 0, 0}, {1500, 0, 0}),
                Pledger("BAKER", "BOB", 2, "A", {1000, 0, 0}, {500, 0, 0})});
  // Backspace from the sequence question goes back to the summary question.
  EXPECT_EQ(Run(1, ToFile("N", "{BS}Y", "{ENTER}{ENTER}")), "CONTRIB");
  // The totals follow the heading directly, yet both members are still added up and counted.
  EXPECT_EQ(File("PLDCOMP.TXT"),
            kHeading + L({{49, std::string(30, '-')}}) +
                L({{32, "GENERAL FUND:"}, {54, "     20.00"}, {64, "     20.00"}, {75, "  +0"}}) +
                L({{32, "Number of persons: 2"}}) + kFileEnd);
}

TEST_F(PledgeComparison, OptionsWindowAndEscapeGoBackToTheMenu) {
  WriteMembers({Giver("ADAMS", "ANN", 1)});
  EXPECT_EQ(Run(1, "{SNAP}P{ESC}"), "CONTRIB");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("         ╔══════════ Pledge comparison report options ══════════╗"),
            std::string::npos)
      << snap;
  EXPECT_NE(snap.find("         ║    Display, Printer, or data File [D/P/F]: D         ║"),
            std::string::npos);
  EXPECT_NE(snap.find("          " + [] {
              std::string shade;
              for (int i = 0; i < 57; ++i) shade += "░";
              return shade;
            }()),
            std::string::npos);
  EXPECT_EQ(tm.printer().Text, "");
  EXPECT_FALSE(tm.files().Exists("PLDCOMP.TXT"));
}

TEST_F(PledgeComparison, WithoutPledgeAccountsItIsRefused) {
  // Blanks and six zeros both count as no account; WriteSysfl leaves the third account record
  // blank as well.
  WriteSysfl({"      ", "000000"});
  WriteMembers({Giver("ADAMS", "ANN", 1)});
  EXPECT_EQ(Run(1, "{SNAP}{ENTER}"), "CONTRIB");
  EXPECT_NE(tm.snapshots().find("No pledge accounts are set up: no pledge comparison."),
            std::string::npos)
      << tm.snapshots();
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

// On the display a page holds 15 lines, one less with all of three accounts listed: three
// envelopes of five lines fill it, the fourth begins the next page after the pause.
TEST_F(PledgeComparison, DisplayPageOfThreeAccountsHoldsThreeEnvelopes) {
  WriteEqualPledgers(4);
  EXPECT_EQ(Run(1, "D{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{SNAP}{ENTER}"), "CONTRIB");
  const std::string snaps = tm.snapshots();
  const size_t second = snaps.find("=== SCREEN", 1);
  ASSERT_NE(second, std::string::npos);
  const std::string first_page = snaps.substr(0, second);
  EXPECT_NE(first_page.find("0003 GIVER, D"), std::string::npos) << first_page;
  EXPECT_EQ(first_page.find("0004 GIVER, E"), std::string::npos);
  EXPECT_NE(first_page.find("--  [ENTER] to continue or [ESC] to abort --"), std::string::npos);
  const std::string second_page = snaps.substr(second);
  EXPECT_NE(second_page.find("Page 2"), std::string::npos) << second_page;
  EXPECT_NE(second_page.find("0004 GIVER, E"), std::string::npos);
  EXPECT_NE(second_page.find("-- END OF REPORT... [ENTER] to continue --"), std::string::npos);
}

// Three envelopes of five lines stand on rows 6-20: the rule, the three totals and the count
// of persons would reach the pause row, so they begin the next page under its heading.
TEST_F(PledgeComparison, TotalsThatWouldRunOffTheScreenBeginTheNextPage) {
  WriteEqualPledgers(3);
  EXPECT_EQ(Run(1, "D{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{SNAP}{ENTER}"), "CONTRIB");
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  ASSERT_EQ(screens.size(), 2u) << tm.snapshots();
  const std::string pause = T({{20, "--  [ENTER] to continue or [ESC] to abort --"}});
  EXPECT_EQ(screens[0][24].substr(0, pause.size()), pause);
  const std::vector<std::string>& last = screens[1];
  EXPECT_EQ(last[0].substr(27, 24), "PLEDGE COMPARISON REPORT");
  EXPECT_EQ(last[0].substr(71, 6), "Page 2");
  EXPECT_EQ(last[5].substr(0, 51), std::string(48, ' ') + "\u2500");  // the rule, UTF-8
  for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{
           {6, "GENERAL FUND:"}, {8, "MISSIONS:"}, {9, "Number of persons: 3"}}) {
    const std::string line = T({{32, text}});
    EXPECT_EQ(last[static_cast<size_t>(row)].substr(0, line.size()), line);
  }
  const std::string end_mark = T({{19, "-- END OF REPORT... [ENTER] to continue --"}});
  EXPECT_EQ(last[24].substr(0, end_mark.size()), end_mark);
}

}  // namespace
}  // namespace pews
