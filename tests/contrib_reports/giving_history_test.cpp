// The pledge/giving history: the yearly files read in step with the year before the open one,
// the year lines byte for byte, the number of years, and the columns of three pledge accounts on
// the display and on the printer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contrib_reports/givlog2_fixture.h"
#include "formats/giving_history.h"

namespace pews {
namespace {

struct Year {
  int Year;
  std::vector<std::string> Codes;
  std::vector<GivingHistoryRecord> Members;
};

GivingHistoryRecord Member(int number, std::array<float, 3> pledge, std::array<float, 4> giving,
                           const char* frequency = "W") {
  GivingHistoryRecord r;
  r.MemberNumber = number;
  r.Pledge = pledge;
  r.Giving = giving;
  r.Frequency = frequency;
  return r;
}

class GivingHistoryReport : public Givlog2Test {
 protected:
  void SetUp() override {
    Givlog2Test::SetUp();
    FixtureMember gone = Giver("CARTER", "CAL", 3);
    gone.Present = false;
    WriteMembers({Giver("ADAMS", "ANN", 1), Giver("BAKER", "BOB", 2), gone});
  }
  void WriteYear(const Year& y) {
    GivingHistory h;
    h.Header.MemberCount = static_cast<int>(y.Members.size());
    for (size_t k = 0; k < y.Codes.size(); ++k) h.Header.PledgeCodes[k] = y.Codes[k];
    h.Members = y.Members;
    auto file = tm.files().OpenRandom("giv" + std::to_string(y.Year) + ".dat",
                                      kGivingHistoryRecordLength);
    WriteGivingHistory(*file, h);
  }
  // 2025: two pledge accounts; ADAMS, the deleted CARTER, BAKER (giving without pledges).
  // 2024: three; BAKER before ADAMS, and ADAMS twice.
  void WriteTwoYears() {
    WriteYear({2025,
               {"01", "02", "00"},
               {Member(1, {52000, 10000, 0}, {50000, 9000, 0, 2500}),
                Member(3, {100, 0, 0}, {100, 0, 0, 0}), Member(2, {0, 0, 0}, {1000, 0, 0, 500}, "A")}});
    WriteYear({2024,
               {"01", "02", "05"},
               {Member(2, {700, 0, 0}, {700, 0, 0, 0}, "A"),
                Member(1, {48000, 0, 1200}, {47000, 0, 1200, 1999}, "W"),
                Member(1, {100, 200, 300}, {400, 500, 600, 700}, "M")}});
  }
};

const std::string kHeading = FileHeading(
    T({{2, "12/22/26"}, {30, "Pledge/giving History"}, {72, "Page 1"}}),
    {T({{1, "Rec"}, {32, "Year"}, {38, "Pledge"}, {45, "|"}, {47, "Pledge amounts / Giving amounts"}}),
     T({{2, "#"}, {7, "Name"}, {40, "type"}, {45, "|"}, {48, "200.801"}, {59, "200.802"},
        {66, " Non-pledge"}})});

TEST_F(GivingHistoryReport, YearLinesOfEachMemberOfTheYearBefore) {
  WriteTwoYears();
  EXPECT_EQ(Run(8, "F{ENTER}2"), "CONTRIB");
  const std::string expected =
      kHeading + "\r\n" + L({{1, "    1"}, {7, "ADAMS, ANN"}}) +
      L({{32, "2025"}, {42, "W"}, {46, "   520.00"}, {57, "   100.00"}}) +
      L({{46, "   500.00"}, {57, "    90.00"}, {68, "    25.00"}}) +
      // The older year: three accounts, the giving to the others in a fourth column.
      L({{32, "2024"}, {42, "W"}, {46, "   480.00"}, {57, "     0.00"}, {68, "    12.00"}}) +
      L({{46, "   470.00"}, {57, "     0.00"}, {68, "    12.00"}, {79, "    19.99"}}) +
      L({{32, "2024"}, {42, "M"}, {46, "     1.00"}, {57, "     2.00"}, {68, "     3.00"}}) +
      L({{46, "     4.00"}, {57, "     5.00"}, {68, "     6.00"}, {79, "     7.00"}}) +
      // Giving without pledges: the pledge line with zero amounts. BAKER's 2024 record stands
      // before the scan position, so it is not listed.
      "\r\n" + L({{1, "    2"}, {7, "BAKER, BOB"}}) +
      L({{32, "2025"}, {42, "A"}, {46, "     0.00"}, {57, "     0.00"}}) +
      L({{46, "    10.00"}, {57, "     0.00"}, {68, "     5.00"}}) + kFileEnd;
  EXPECT_EQ(File("PLDHIST.TXT"), expected);
}

TEST_F(GivingHistoryReport, PreviousYearsOneReadsOnlyTheYearBefore) {
  WriteTwoYears();
  EXPECT_EQ(Run(8, "F{ENTER}1"), "CONTRIB");
  const std::string text = File("PLDHIST.TXT");
  EXPECT_NE(text.find("2025"), std::string::npos);
  EXPECT_EQ(text.find("2024"), std::string::npos);
}

TEST_F(GivingHistoryReport, FivePreviousYearsWithOneMissing) {
  WriteYear({2025, {"01"}, {Member(1, {100, 0, 0}, {200, 300, 0, 0})}});
  WriteYear({2024, {"01"}, {Member(1, {400, 0, 0}, {500, 600, 0, 0})}});
  WriteYear({2022, {"01"}, {Member(1, {700, 0, 0}, {800, 900, 0, 0})}});
  WriteYear({2021, {"01"}, {Member(1, {1000, 0, 0}, {1100, 1200, 0, 0})}});
  WriteYear({2020, {"01"}, {Member(1, {1300, 0, 0}, {1400, 1500, 0, 0})}});  // the sixth: not read
  EXPECT_EQ(Run(8, "F{ENTER}{ENTER}"), "CONTRIB");  // [ENTER]: five years
  const std::string text = File("PLDHIST.TXT");
  std::string years;
  for (const char* year : {"2025", "2024", "2023", "2022", "2021", "2020"}) {
    if (text.find(L({{32, year}, {42, "W"}}).substr(0, 42)) != std::string::npos) years += year;
  }
  EXPECT_EQ(years, "2025202420222021");
  EXPECT_FALSE(tm.files().Exists("giv2023.dat"));  // a missing year is not made
}

TEST_F(GivingHistoryReport, ThreeAccountsOnTheDisplayAndOnThePrinter) {
  WriteYear({2025, {"01", "02", "05"}, {Member(1, {100, 200, 300}, {400, 500, 600, 700})}});
  // The display: three giving amounts, no non-pledge column.
  EXPECT_EQ(Run(8, "D1{SNAP}{ENTER}"), "CONTRIB");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(T({{46, "     4.00"}, {57, "     5.00"}, {68, "     6.00"}}) +
                      std::string(4, ' ') + "\n"),
            std::string::npos)
      << snap;
  EXPECT_EQ(snap.find("Non-pledge"), std::string::npos);

  // The printer: four, in the narrow pitch, and the normal pitch after the end mark; SYSFL.DAT
  // record 29 says which sequences the printer takes.
  struct Case {
    char Option;
    std::string Narrow, Normal;
  };
  const Case cases[] = {{'Y', "\x1b(s16.66h0B", "\x1b" "E"}, {'N', "\x0f", "\x12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Option);
    WriteSysfl({"200801", "200802", "200805"}, c.Option);
    tm.printer().Text.clear();
    EXPECT_EQ(Run(8, "P1"), "CONTRIB");
    const std::string& printed = tm.printer().Text;
    EXPECT_EQ(printed.substr(0, c.Narrow.size()), c.Narrow);
    EXPECT_NE(printed.find(L({{46, "     4.00"}, {57, "     5.00"}, {68, "     6.00"},
                              {79, "     7.00"}})),
              std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - c.Normal.size() - 1), "\f" + c.Normal);
  }
}

TEST_F(GivingHistoryReport, F1PutsThePitchBackAfterTheAbortedMark) {
  WriteYear({2025, {"01", "02", "05"}, {Member(1, {100, 200, 300}, {400, 500, 600, 700})}});
  EXPECT_EQ(Run(8, "P1{F1}Y"), "CONTRIB");
  const std::string& printed = tm.printer().Text;
  EXPECT_NE(printed.find("** REPORT ABORTED **\r\n\f"), std::string::npos) << printed;
  EXPECT_EQ(printed.substr(printed.size() - 2), "\f\x12");
}

TEST_F(GivingHistoryReport, TwoAccountsOnThePrinterNeedNoNarrowPitch) {
  WriteYear({2025, {"01", "02"}, {Member(1, {100, 200, 0}, {400, 500, 600, 0})}});
  EXPECT_EQ(Run(8, "P1"), "CONTRIB");
  const std::string& printed = tm.printer().Text;
  EXPECT_EQ(printed.find('\x0f'), std::string::npos);
  EXPECT_EQ(printed.substr(0, 45), std::string(33, ' ') + "FIRST CHURCH");
  // The pitch is put back after every history on the printer.
  EXPECT_EQ(printed.substr(printed.size() - 2), "\f\x12");
}

TEST_F(GivingHistoryReport, BackspaceAtTheYearsGoesBackToTheOutput) {
  WriteYear({2025, {"01"}, {Member(1, {100, 0, 0}, {200, 300, 0, 0})}});
  EXPECT_EQ(Run(8, "P{BS}F{ENTER}{ESC}"), "CONTRIB");
  EXPECT_EQ(tm.printer().Text, "");
  EXPECT_FALSE(tm.files().Exists("PLDHIST.TXT"));
}

}  // namespace
}  // namespace pews
