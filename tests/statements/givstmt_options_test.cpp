// The option box: how it looks, where each answer goes, backspace and [ESC].

#include <string>

#include "statements/givstmt_fixture.h"

namespace pews {
namespace {

class GivstmtOptions : public GivstmtTest {
 protected:
  void SetUp() override {
    GivstmtTest::SetUp();
    FixtureMember smith = Giver("SMITH", "JOHN", 12, {1000, 0, 0}, "W");
    WriteMembers({smith});
    WriteChain(12, {{SlotOf(7, 1, 1000, "020826")}});
  }
};

TEST_F(GivstmtOptions, BoxWithShadowTitleAndDefaults) {
  Run("");  // the keys run out at the first question
  auto repeat = [](const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  EXPECT_EQ(tm.Row(9), std::string(9, ' ') + "╔" + repeat("═", 11) +
                           " Contribution statement print options " + repeat("═", 15) + "╗");
  EXPECT_EQ(tm.Row(10),
            "         ║    Display, Printer, or data File [D/P/F]: P                   ║░░");
  EXPECT_EQ(tm.Row(11),
            "         ║    Range of envelope numbers: 0001 thru 9999                   ║░░");
  EXPECT_EQ(tm.Row(12),
            "         ║    Detail (YTD), Monthly or Quarterly [D/M/Q]: D               ║░░");
  EXPECT_EQ(tm.Row(13),
            "         ║                                                                ║░░");
  EXPECT_EQ(tm.Row(14),
            "         ║    Use or Bypass address configuration [U/B]: U                ║░░");
  EXPECT_EQ(tm.Row(15),
            "         ║    Print for persons whom have not given [Y/N]: Y              ║░░");
  EXPECT_EQ(tm.Row(16),
            "         ║    Print for persons whom have not pledged [Y/N]: Y            ║░░");
  EXPECT_EQ(tm.Row(18),
            "         ║                         MESSAGE                                ║░░");
  EXPECT_EQ(tm.Row(19), "         ║ " + std::string(60, '_') + "   ║░░");
  EXPECT_EQ(tm.Row(23), std::string(9, ' ') + "╚" + repeat("═", 64) + "╝░░");
  EXPECT_EQ(tm.Row(24), std::string(10, ' ') + repeat("░", 67));
  const TextScreen& s = tm.screen();
  EXPECT_EQ(s.AttributeAt(10, 10), MakeAttribute(12, 1));  // frame: scheme 3 role 4 on role 2
  EXPECT_EQ(s.AttributeAt(9, 22), MakeAttribute(14, 1));   // title: role 6 on role 2
  EXPECT_EQ(s.AttributeAt(10, 76), 7);                     // shadow
  EXPECT_EQ(s.AttributeAt(24, 11), 7);
  EXPECT_EQ(s.AttributeAt(10, 55), MakeAttribute(13, 1));  // the default in the input colour
  EXPECT_EQ(s.AttributeAt(18, 36), MakeAttribute(15, 1));  // MESSAGE bright white
  EXPECT_EQ(s.CursorRow(), 10);
  EXPECT_EQ(s.CursorColumn(), 55);

  common.VideoSegment = static_cast<int16_t>(kVideoSegmentMono);
  Run("");
  EXPECT_EQ(tm.screen().AttributeAt(9, 22), 0x70);
  EXPECT_EQ(tm.screen().AttributeAt(10, 76), 0);
}

TEST_F(GivstmtOptions, EscapeAnywhereGoesHomeWithoutPrinting) {
  const char* keys[] = {"{ESC}",
                        "F{ESC}",
                        "P{ESC}",
                        "P12{ENTER}{ESC}",
                        "PMX{ESC}",
                        "PQ{ESC}",
                        "P{ENTER}{ENTER}D{ESC}",
                        "P{ENTER}{ENTER}DUY{ESC}",
                        "P{ENTER}{ENTER}DUYYHELLO{ESC}"};
  for (const char* k : keys) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Run(k), "PEWS");
    EXPECT_EQ(tm.printer().Text, "");
    EXPECT_FALSE(std::filesystem::exists(tm.dir() / "CONTRIB.TXT"));
  }
}

TEST_F(GivstmtOptions, AnswersShownWhereTheyGoAndBackspaceStepsBack) {
  // F, then backspace at the file name: row 17 blank again, the device asked again.
  Run("F{BS}");
  EXPECT_EQ(tm.Row(17),
            "         ║                                                                ║░░");
  // The file name row and its default.
  Run("F");
  EXPECT_EQ(tm.Row(17),
            "         ║    Enter file name: CONTRIB.TXT___________________             ║░░");
  // Envelopes: letters refused, zero-padded, 0 is the default number; backspace from the
  // first envelope blanks row 17 and asks the device again.
  Run("FX{ENTER}12A{ENTER}0{ENTER}");
  EXPECT_EQ(tm.Row(11),
            "         ║    Range of envelope numbers: 0012 thru 9999                   ║░░");
  Run("FX{ENTER}{BS}");
  EXPECT_EQ(tm.Row(17),
            "         ║                                                                ║░░");
  EXPECT_EQ(tm.screen().CursorRow(), 10);
  // Month: values outside 1..12 are asked again; stored with two digits.
  Run("P{ENTER}{ENTER}M13{ENTER}00{ENTER}2{ENTER}");
  EXPECT_EQ(tm.Row(13),
            "         ║    Enter month: 02                                             ║░░");
  EXPECT_EQ(tm.Row(12),
            "         ║    Detail (YTD), Monthly or Quarterly [D/M/Q]: M               ║░░");
  // Quarter: only 1-4; backspace back to the period, which blanks row 13.
  Run("P{ENTER}{ENTER}Q7{SNAP}");
  EXPECT_NE(tm.snapshots().find("Enter quarter: _"), std::string::npos);
  Run("P{ENTER}{ENTER}Q{BS}");
  EXPECT_EQ(tm.Row(13),
            "         ║                                                                ║░░");
  // The message: backspace on line 2 edits line 1 again.
  Run("P{ENTER}{ENTER}DUYNHELLO{ENTER}{BS}");
  EXPECT_EQ(tm.Row(19), "         ║ " + std::string(60, '_') + "   ║░░");
  EXPECT_EQ(tm.Row(16),
            "         ║    Print for persons whom have not pledged [Y/N]: N            ║░░");
}

}  // namespace
}  // namespace pews
