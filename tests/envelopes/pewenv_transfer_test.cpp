// Transfers (full member file): the record numbers refused, and the entry, its contributions and
// pledges moved to the new member while the former member's record loses the number.

#include <string>
#include <vector>

#include "envelopes/pewenv_fixture.h"

namespace pews {
namespace {

const char kTransferPrompt[] = " Transfer envelope number to record number...";

TEST_F(PewenvTest, TransfersToRecordsThatCannotTakeTheNumberAreAskedAgain) {
  struct Case {
    const char* Number;  // typed at SMITH, member 1
    const char* Row19;   // after the number
  };
  const Case cases[] = {
      {"1{ENTER}", ""},  // his own
      {"{ENTER}", ""},   // nothing: 0
      {"D", ""},         // no number
      {"6{ENTER}", ""},  // above NameIndexCount
      {"00006", ""},     // five digits
      {"5{ENTER}", "            * Record number does not exist... [ENTER] to continue *"},
      {"2{ENTER}", "   * Record number has envelope number established... [ENTER] to continue *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    Install(true);
    // After the refusal: [ENTER] (for a message), [ESC] leaves the transfer, SMITH is shown again,
    // [ESC] ends the walk.
    EXPECT_EQ(Run("12{ENTER}T" + std::string(c.Number) + "{SNAP}{ENTER}{SNAP}{ESC}{SNAP}{ESC}"),
              "SORT");
    const std::string snap = tm->snapshots();
    const size_t second = snap.find("=== SCREEN", 1);
    const size_t third = snap.find("=== SCREEN", second + 1);
    ASSERT_NE(third, std::string::npos);
    const std::string after_number = snap.substr(0, second);
    const std::string asked_again = snap.substr(second, third - second);
    const std::string shown_again = snap.substr(third);
    EXPECT_NE(after_number.find(kTransferPrompt), std::string::npos) << after_number;
    if (*c.Row19 != '\0') {
      EXPECT_NE(after_number.find(c.Row19), std::string::npos) << after_number;
    }
    EXPECT_EQ(asked_again.find("Record number"), std::string::npos) << asked_again;
    EXPECT_NE(asked_again.find(std::string(kTransferPrompt) + "_____"), std::string::npos)
        << asked_again;
    EXPECT_NE(shown_again.find("SMITH, JOHN Q"), std::string::npos) << shown_again;
    EXPECT_NE(shown_again.find("('D' to delete envelope number or 'T' to transfer)"),
              std::string::npos)
        << shown_again;
    ExpectFiles(before);
    EXPECT_EQ(Handed().SortRequest[0], 0);
  }
}

TEST_F(PewenvTest, TransferMovesTheEnvelopeWithItsContributionsToTheNewMember) {
  Install(true);
  // SMITH (member 1, envelope 12 with a contribution) to GREEN (member 4, no envelope); the walk
  // goes on to BROWN.
  EXPECT_EQ(Run("12{ENTER}T4{ENTER}{SNAP}{ESC}"), "SORT");
  EXPECT_NE(tm->snapshots().find("BROWN, ANN Q"), std::string::npos);
  EnvelopeFiles expected = before;
  SetMemberNumber(expected.Env[kSmith - 1], 4);
  SetMemberNumber(expected.Envny[kSmith - 1], 4);
  SetRecordEnvelope(expected, 4, "0012");
  SetRecordEnvelope(expected, 1, "0000");
  ExpectFiles(expected);
  // The chain pointer and the pledges stayed in the entry.
  EXPECT_EQ(Files().Env[kSmith - 1].substr(4), before.Env[kSmith - 1].substr(4));
  EXPECT_EQ(Handed().SortRequest[0], 1);
  Sort();
  ExpectFiles(expected);  // the numbers did not change: nothing moves
  EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
}

TEST_F(PewenvTest, TransferAbandonedShowsTheSameEntryForAnotherAnswer) {
  Install(true);
  // At SMITH: [ESC] at the record number shows him again; "D" is then refused (contributions),
  // and [ENTER] keeps his number.
  EXPECT_EQ(Run("{ENTER}{ENTER}T{ESC}D{SNAP}{ENTER}{ENTER}{ESC}"), "SORT");
  const std::string snap = tm->snapshots();
  EXPECT_NE(snap.find("(cannot delete)"), std::string::npos) << snap;
  ExpectFiles(before);
}

}  // namespace
}  // namespace pews
