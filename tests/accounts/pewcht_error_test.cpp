// The run-time error handler of PEWCHT: the error shown, the files opened again and the main menu
// back; an [F1] abort of a listing goes back to the menu too.

#include <gtest/gtest.h>

#include <string>

#include "accounts/pewcht_fixture.h"
#include "formats/account_chains.h"

namespace pews {
namespace {

class PewchtErrorTest : public PewchtTest {};

TEST_F(PewchtErrorTest, AnErrorIsShownAndTheMenuComesBackWithTheFilesOpenedAgain) {
  // The number chain of 200805 points back to 200800: the listing's walk meets a loop.
  const AccountLookup looped = FindAccount(*Accounts(), "200805");
  const AccountLookup head = FindAccount(*Accounts(), "200800");
  AccountRecord a = looped.Account;
  a.SetNextByNumber(head.Record);
  WriteAccount(*Accounts(), looped.Record, a);
  Run("4F{ENTER}{ENTER}{ENTER}N{ENTER}{ENTER}{SNAP}x {SNAP}{ESC}");
  const std::string& snaps = tm.snapshots();
  EXPECT_NE(snaps.find("ERROR NUMBER 63 IN LINE"), std::string::npos) << snaps;
  EXPECT_NE(snaps.find("PRESS [SPACE] TO CONTINUE"), std::string::npos);
  // Only the space bar goes on: then the menu, from which [ESC] still reaches PEWS.
  EXPECT_NE(snaps.find("╔═════ Chart of accounts ═════╗", snaps.find("PRESS [SPACE]")),
            std::string::npos);
  ASSERT_EQ(tm.starter().Starts.size(), 1u);
  EXPECT_EQ(tm.starter().Starts[0].Program, "PEWS");
}

TEST_F(PewchtErrorTest, AnAbortedListingGoesBackToTheMenu) {
  Run("4P{ENTER}{ENTER}N{ENTER}{ENTER}{F1}Y{SNAP}{ESC}");
  const std::string& snaps = tm.snapshots();
  EXPECT_NE(snaps.find("╔═════ Chart of accounts ═════╗"), std::string::npos) << snaps;
  EXPECT_NE(tm.printer().Text.find("** REPORT ABORTED **"), std::string::npos);
}

}  // namespace
}  // namespace pews
