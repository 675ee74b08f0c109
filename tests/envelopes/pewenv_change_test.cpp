// Changes and deletions: the three files record by record after each, the refusals of numbers
// that carry contributions, and the files SORT then leaves for the check.

#include <string>
#include <vector>

#include "envelopes/pewenv_fixture.h"

namespace pews {
namespace {

TEST_F(PewenvTest, ChangeAndDeleteGoIntoBothIndexesAndTheMemberRecord) {
  struct Case {
    const char* Keys;  // at JONES, envelope 7, no contributions
    int Envelope;
    const char* RecordEnvelope;
  };
  const Case cases[] = {
      {"40{ENTER}", 40, "0040"},      {"0040", 40, "0040"},  // four digits end the field
      {"4{BS}40{ENTER}", 40, "0040"}, {"D", 10000, "0000"},  // delete: a free entry
      {"{CTRL-D}", 10000, "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    Install(false);
    EXPECT_EQ(Run("{ENTER}" + std::string(c.Keys) + "{SNAP}{ESC}"), "SORT");
    // The walk went on to SMITH.
    EXPECT_NE(tm->snapshots().find("SMITH, JOHN Q"), std::string::npos);
    EnvelopeFiles expected = before;
    SetEnvelope(expected.Env[kJones - 1], c.Envelope);
    SetEnvelope(expected.Envny[kJones - 1], c.Envelope);
    SetRecordEnvelope(expected, 2, c.RecordEnvelope);
    ExpectFiles(expected);
    const CommonBlock handed = Handed();
    EXPECT_EQ(handed.SortRequest, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(handed.ReturnProgram, "CONTRIB");

    // SORT: 12, 20, 30, then JONES (40, or freed: before the free entry that was there), the
    // free entry; next year's records move with them.
    Sort();
    ExpectFiles(InOrder(expected, {kSmith, kWhite, kBrown, kJones, kFree}));
    EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
  }
}

TEST_F(PewenvTest, NumbersWithContributionsAreNeitherDeletedNorChanged) {
  struct Case {
    const char* Keys;
    const char* Message;
  };
  const Case cases[] = {
      {"D", "  Contributions entered for envelope (cannot delete)... [ENTER] to continue"},
      {"50{ENTER}", "  Contributions entered for envelope (cannot change)... [ENTER] to continue"},
      {"0050", "  Contributions entered for envelope (cannot change)... [ENTER] to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    Install(false);
    // SMITH: refused, [ENTER] to go on, the field again; [ENTER] keeps 0012 and the walk goes on.
    EXPECT_EQ(Run("12{ENTER}" + std::string(c.Keys) + "{SNAP}x{ENTER}{SNAP}{ENTER}{SNAP}{ESC}"),
              "SORT");
    const std::string snap = tm->snapshots();
    EXPECT_NE(snap.find(std::string(c.Message) + "  "), std::string::npos) << snap;
    // Only [ENTER] leaves the message; the row is blank then and SMITH asked again.
    const size_t second = snap.find("=== SCREEN", 1);
    const size_t third = snap.find("=== SCREEN", second + 1);
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(snap.substr(second, third - second).find("Contributions"), std::string::npos);
    EXPECT_NE(snap.substr(second, third - second).find("SMITH, JOHN Q"), std::string::npos);
    EXPECT_NE(snap.substr(third).find("BROWN, ANN Q"), std::string::npos);
    ExpectFiles(before);
    EXPECT_EQ(Handed().SortRequest[0], 0);
  }
}

TEST_F(PewenvTest, TIsNoKeyWithoutTheFullMemberFile) {
  Install(false);
  EXPECT_EQ(Run("{ENTER}T{SNAP}t45{ENTER}{ESC}"), "SORT");
  const std::string snap = tm->snapshots();
  EXPECT_EQ(snap.find("Transfer"), std::string::npos) << snap;
  EXPECT_NE(snap.find("Change to: ____"), std::string::npos) << snap;
  // The digits after the refused "t" are the new number.
  EnvelopeFiles expected = before;
  SetEnvelope(expected.Env[kJones - 1], 45);
  SetEnvelope(expected.Envny[kJones - 1], 45);
  SetRecordEnvelope(expected, 2, "0045");
  ExpectFiles(expected);
}

TEST_F(PewenvTest, NumberGivenTwiceIsLeftForContributionEntryToReport) {
  Install(false);
  EXPECT_EQ(Run("{ENTER}0030{ESC}"), "SORT");
  EnvelopeFiles expected = before;
  SetEnvelope(expected.Env[kJones - 1], 30);
  SetEnvelope(expected.Envny[kJones - 1], 30);
  SetRecordEnvelope(expected, 2, "0030");
  ExpectFiles(expected);
  Sort();
  // Equal numbers keep their order: JONES (record 1) before BROWN.
  EXPECT_EQ(Files().Env[2], expected.Env[0]);
  EXPECT_EQ(Files().Env[3], expected.Env[3]);
}

}  // namespace
}  // namespace pews
