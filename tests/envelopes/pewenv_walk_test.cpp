// The screen, the starting point and the walk: which entries are shown in which order, and that
// looking and [ESC] change nothing and still end through SORT.

#include <string>
#include <vector>

#include "envelopes/pewenv_fixture.h"

namespace pews {
namespace {

TEST_F(PewenvTest, ScreenShowsTheHintOfTheMemberFileInUse) {
  struct Case {
    bool FullMemberFile;
    const char* Hint;
  };
  const Case cases[] = {
      {false, "                        ('D' to delete envelope number)"},
      {true, "              ('D' to delete envelope number or 'T' to transfer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Hint);
    Install(c.FullMemberFile);
    EXPECT_EQ(Run(""), "");  // the script ends at the starting point
    EXPECT_EQ(tm->ScreenText(),
              "\n\n\n\n"
              "                            ENVELOPE CHANGE ROUTINE               <12/22/26>\n"
              "                            ───────────────────────\n"
              "\n"
              "════════════════════════════════════════════════════════════════════════════════\n"
              "\n"
              "         RECORD NUMBER:   _____\n"
              "         NAME:            _____________________________________________\n"
              "\n\n"
              "         Envelope number: ____    Change to: ____\n"
              "\n"
              "════════════════════════════════════════════════════════════════════════════════\n"
              "\n" +
                  std::string(c.Hint) +
                  "\n\n"
                  "Enter beginning envelope number: ____\n"
                  "\n\n\n\n");
    // The key letters of the hint are highlighted, the rest in the input colour.
    const int hint_column = c.FullMemberFile ? 15 : 25;
    EXPECT_EQ(tm->screen().AttributeAt(18, hint_column + 2) & 0x0F,
              common.Colour(kSchemeEntry, kRoleHighlight));
    EXPECT_EQ(tm->screen().AttributeAt(18, hint_column) & 0x0F,
              common.Colour(kSchemeEntry, kRoleInput));
    ExpectFiles(before);
  }
}

// The name row of the entry shown first after the starting point `keys`.
TEST_F(PewenvTest, StartingPointPicksTheFirstEntryAtOrAboveTheNumber) {
  struct Case {
    const char* Keys;
    const char* Record;
    const char* Name;
  };
  const Case cases[] = {
      {"{ENTER}", "00002", "JONES, MARY Q"},        // 0001: the first entry
      {"12{ENTER}", "00001", "SMITH, JOHN Q"},      // the entry itself
      {"0008", "00001", "SMITH, JOHN Q"},           // four digits end the field
      {"13{ENTER}", "00003", "BROWN, ANN Q"},       // 20 belongs to a member who is gone
      {"9999", "00002", "JONES, MARY Q"},           // above every number (the free entry is none)
      {"D{ENTER}", "00002", "JONES, MARY Q"},       // "D" asks again
      {"5{BS}9{ENTER}", "00001", "SMITH, JOHN Q"},  // backspace takes the 5 back
      {"0{BS}{BS}31{ENTER}", "00002", "JONES, MARY Q"},  // 31 is above every number
      {"000{ENTER}01", "00002", "JONES, MARY Q"},        // 0 is refused; 0000 cannot be typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    Install(false);
    EXPECT_EQ(Run(std::string(c.Keys) + "{SNAP}{ESC}"), "SORT");
    const std::string snap = tm->snapshots();
    EXPECT_NE(snap.find("RECORD NUMBER:   " + std::string(c.Record)), std::string::npos) << snap;
    EXPECT_NE(snap.find("NAME:            " + std::string(c.Name) + "_"), std::string::npos)
        << snap;
    // Row 20 is blanked once the walk starts.
    EXPECT_EQ(snap.find("Enter beginning"), std::string::npos) << snap;
    ExpectFiles(before);
    const CommonBlock handed = Handed();
    EXPECT_EQ(handed.ReturnProgram, "CONTRIB");
    EXPECT_EQ(handed.SortRequest, (std::array<float, 3>{0, 0, 0}));
  }
}

TEST_F(PewenvTest, EnterKeepsEachNumberAndTheWalkSkipsFreeEntriesAndAbsentMembers) {
  Install(false);
  // [ENTER] at JONES, SMITH and BROWN; WHITE and the free entry are passed over; the walk ends
  // by itself after the last entry.
  EXPECT_EQ(Run("{ENTER}{SNAP}{ENTER}{SNAP}{ENTER}{SNAP}{ENTER}"), "SORT");
  const std::string snap = tm->snapshots();
  const size_t jones = snap.find("JONES, MARY Q");
  const size_t smith = snap.find("SMITH, JOHN Q");
  const size_t brown = snap.find("BROWN, ANN Q");
  ASSERT_NE(jones, std::string::npos) << snap;
  ASSERT_NE(smith, std::string::npos) << snap;
  ASSERT_NE(brown, std::string::npos) << snap;
  EXPECT_LT(jones, smith);
  EXPECT_LT(smith, brown);
  EXPECT_EQ(snap.find("WHITE"), std::string::npos);
  EXPECT_NE(snap.find("Envelope number: 0030    Change to: ____"), std::string::npos) << snap;
  ExpectFiles(before);
  EXPECT_EQ(Handed().SortRequest[0], 0);
  // The end: rows 18 and 20 blank, the message on row 19.
  EXPECT_EQ(tm->Row(18), "");
  EXPECT_EQ(tm->Row(19), "                        -- RETURNING TO MASTER MENU --");
  EXPECT_EQ(tm->Row(20), "");
}

TEST_F(PewenvTest, EscapeAtTheStartEndsThroughSortWithTheBlockOtherwiseAsItCame) {
  Install(false);
  common.ReturnProgram = "PEWLST";
  common.SortRequest = {1, 2, 3};
  CommonBlock expected = common;
  expected.ReturnProgram = "CONTRIB";
  expected.SortRequest = {0, 0, 0};
  EXPECT_EQ(Run("{ESC}"), "SORT");
  EXPECT_EQ(Handed(), expected);
  ExpectFiles(before);
  EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pews
