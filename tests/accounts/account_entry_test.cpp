// Entering, editing and deleting accounts and payees: the numbers the two groups give, the names
// refused, the modes, the vendor records, and the deletions refused for accounts in use. Every
// test ends with a clean installation check.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/pewcht_fixture.h"
#include "common/system_files.h"
#include "formats/contributions.h"
#include "formats/journal.h"
#include "platform/journal.h"
#include "pewsetup/member_import.h"
#include "formats/account_chains.h"
#include "formats/account_postings.h"
#include "pewsetup/setup_installation.h"

namespace pews {
namespace {

class AccountEntryTest : public PewchtTest {
 protected:
  void TearDown() override { ExpectCheckClean(); }
  // A ledger installation takes accounts of every section.
  void Ledger() { common.InstallOptions = "01"; }
  std::vector<std::string> Numbers(std::initializer_list<const char*> numbers) {
    return std::vector<std::string>(numbers.begin(), numbers.end());
  }
};

TEST_F(AccountEntryTest, GroupsAreCompletedWithZerosOnTheRight) {
  Ledger();
  // 1 and 1 give 100100; 21 and 8 give 210800; 1 and nothing give 100000, which exists.
  Run("1"
      "1{ENTER}1{ENTER}CASH ON HAND{ENTER}"
      "21{ENTER}8{ENTER}RENTAL INCOME{ENTER}"
      "1{ENTER}{ENTER}{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Account number already exists...please reenter"),
            std::string::npos);
  EXPECT_EQ(ByNumber(),
            Numbers({"100000", "100100", "101000", "102000", "103000", "200000", "200800", "200801",
                     "200802", "200803", "200804", "200805", "210800", "400000", "800000"}));
  EXPECT_EQ(ByName(),
            Numbers({"100000", "200802", "101000", "100100", "200800", "400000", "200801", "200000",
                     "103000", "200804", "200803", "102000", "800000", "210800", "200805"}));
  const AccountRecord cash = Account("100100");
  EXPECT_EQ(cash.AccountName, "CASH ON HAND        ");
  EXPECT_EQ(cash.BudgetType, "A");
  EXPECT_EQ(cash.FundNumber, "00");
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

TEST_F(AccountEntryTest, NamesNeedThreeCharactersAndNoLeadingBlank) {
  Run("1"
      "200806"
      " ABC{ENTER}{SNAP}"
      "AB{ENTER}{SNAP}"
      "ABC{ENTER}{ESC}{ESC}");
  const std::string& snaps = tm.snapshots();
  size_t first = snaps.find("Invalid account name...please reenter");
  ASSERT_NE(first, std::string::npos) << snaps;
  EXPECT_NE(snaps.find("Invalid account name...please reenter", first + 1), std::string::npos);
  EXPECT_EQ(Account("200806").AccountName, "ABC                 ");
}

TEST_F(AccountEntryTest, ContributionModeTypesTheLastTwoDigits) {
  common.MenuChoice = 5;
  // 5 gives 200850; 05 gives 200805, which exists.
  Run("1{SNAP}"
      "5{ENTER}FIFTY{ENTER}"
      "05{SNAP}{ESC}{ESC}");
  const std::string& snaps = tm.snapshots();
  EXPECT_NE(snaps.find("Account number: 200.8__"), std::string::npos) << snaps;
  EXPECT_NE(snaps.find("Account number already exists...please reenter"), std::string::npos);
  EXPECT_EQ(Account("200850").AccountName, "FIFTY               ");
}

TEST_F(AccountEntryTest, AContributionOnlyInstallationIgnoresOtherNumbers) {
  ASSERT_EQ(common.InstallOptions.back(), '0');
  Run("1"
      "400100{SNAP}"
      "200806SIX{ENTER}{ESC}{ESC}");
  const std::string& snaps = tm.snapshots();
  EXPECT_NE(snaps.find("Account number: ___.___"), std::string::npos) << snaps;
  EXPECT_EQ(snaps.find("Invalid"), std::string::npos);
  EXPECT_FALSE(FindAccount(*Accounts(), "400100").Found);
  EXPECT_TRUE(FindAccount(*Accounts(), "200806").Found);
}

TEST_F(AccountEntryTest, APayeeLeftWithEscapeAtPayableToStillGetsItsVendorRecord) {
  Ledger();
  Run("1"
      "800100ACME SUPPLY{ENTER}{SNAP}{ESC}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("VENDOR INFORMATION ENTRY"), std::string::npos);
  const VendorLookup v = FindVendor(*Vendors(), "800100");
  ASSERT_TRUE(v.Found);
  VendorRecord expected;
  expected.VendorAccountName = "ACME SUPPLY         ";
  expected.VendorAccount = "800100";
  EXPECT_EQ(v.Vendor.Encode(), expected.Encode());
  EXPECT_EQ(Account("800100").AccountName, "ACME SUPPLY         ");
}

TEST_F(AccountEntryTest, APayeesDetailsAreStoredAsTyped) {
  Ledger();
  // "Payable to" left empty takes the account's name; [BACKSPACE] at the start of the state
  // goes back to the city, which is typed again.
  Run("1"
      "800200PAPER MILL{ENTER}"
      "{ENTER}"
      "12 MAIN ST{ENTER}"
      "DOVRE{ENTER}"
      "{BS}DOVER{ENTER}"
      "DE"
      "19901"
      "1234"
      "302"
      "555"
      "0100"
      "125.5{ENTER}"
      "CUST-77{ENTER}"
      "010226"
      "123126"
      "{ESC}{ESC}");
  const VendorLookup v = FindVendor(*Vendors(), "800200");
  ASSERT_TRUE(v.Found);
  EXPECT_EQ(v.Vendor.Encode(),
            std::string("PAPER MILL          PAPER MILL          12 MAIN ST          "
                        "DOVER          DE1990112343025550100   12550"
                        "CUST-77         800200123126010226"));
}

TEST_F(AccountEntryTest, RenamingKeepsTheVendorsNameAndEmptyEntriesKeepStoredDetails) {
  Ledger();
  Run("1"
      "800200PAPER MILL{ENTER}"
      "{ENTER}"
      "12 MAIN ST{ENTER}"
      "DOVER{ENTER}"
      "DE"
      "19901"
      "{ENTER}"
      "302"
      "555"
      "0100"
      "125{ENTER}{ENTER}"
      "CUST-77{ENTER}"
      "010226"
      "123126"
      "{ESC}"
      // Edit: a new name, then the vendor: a new city, the rest kept; the date typed anew.
      "2"
      "800200"
      "Y"
      "MILL SUPPLIES{ENTER}"
      "{ENTER}{ENTER}"
      "DOVER HTS{ENTER}"
      "{ENTER}"
      "{ENTER}{ENTER}"
      "{ENTER}{ENTER}{ENTER}"
      "{ENTER}"
      "{ENTER}"
      "0301"
      "27"
      "{ESC}{ESC}{ESC}");
  EXPECT_EQ(Account("800200").AccountName, "MILL SUPPLIES       ");
  // MILL SUPPLIES moves between LOOSE OFFERING and MISSIONS on the name chain.
  const std::vector<std::string> by_name = ByName();
  const auto at = std::find(by_name.begin(), by_name.end(), "800200");
  ASSERT_NE(at, by_name.end());
  EXPECT_EQ(*(at - 1), "200804");
  EXPECT_EQ(*(at + 1), "200803");
  const VendorLookup v = FindVendor(*Vendors(), "800200");
  ASSERT_TRUE(v.Found);
  EXPECT_EQ(v.Vendor.VendorAccountName, "PAPER MILL          ");
  EXPECT_EQ(v.Vendor.PayableTo, "PAPER MILL          ");
  EXPECT_EQ(v.Vendor.VendorCity, "DOVER HTS      ");
  EXPECT_EQ(v.Vendor.VendorZip, "19901    ");
  EXPECT_EQ(v.Vendor.VendorPhone, "3025550100");
  EXPECT_EQ(v.Vendor.StandardPayment, "   12500");
  EXPECT_EQ(v.Vendor.EstablishedDate, "030127");
  EXPECT_EQ(v.Vendor.ExpiresDate, "123126");
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

class AccountDeleteTest : public AccountEntryTest {
 protected:
  // Files a gift of $10 to contribution account `code` in envelope 12's chain, as entry does.
  void FileGift(int code, int transaction) {
    SetupMember member;
    member.LastName = "SMITH";
    member.FirstName = "JOHN";
    member.Envelope = 12;
    if (!members_written_) WriteMemberFiles(tm.files(), set, {member});
    members_written_ = true;
    auto memcon = tm.files().OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    auto env = tm.files().OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    auto journal = tm.files().OpenRandom(JournalName(set), kJournalRecordLength);
    EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(1));
    int block = ReadBlockNumber(*memcon);
    AppendContribution(*memcon, *env, entry, 1, transaction, {{code, 1000}}, "122026", block);
    WriteCounters(*journal, ReadJournalHeader(*journal).LastJournalRecord, transaction, *memcon,
                  block);
    // Posted as the entry posts it, so the account agrees with the chain.
    PostAmount(*Accounts(), FindContributionAccount(*Accounts(), code).Record, 1000, 12);
  }
  // Sets an account's current balance or fund, as other programs do.
  void SetAccount(const std::string& number, const std::string& balance, const std::string& fund) {
    const AccountLookup found = FindAccount(*Accounts(), number);
    AccountRecord a = found.Account;
    a.CurrentBalance = balance;
    a.FundNumber = fund;
    WriteAccount(*Accounts(), found.Record, a);
  }
  bool members_written_ = false;
};

TEST_F(AccountDeleteTest, ContributionsAnywhereInTheRangeRefuseTheDeletion) {
  FileGift(3, 1);  // 200803, in the middle of 200802..200804
  Run("3"
      "200802"
      "200804{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Contributions have been entered for account...cannot delete."),
            std::string::npos)
      << tm.snapshots();
  EXPECT_EQ(ByNumber().size(), 13u);
  // Without a gift in the range the same keys delete 200804 and 200805.
  tm.SetKeys("");
  Run("3"
      "200804"
      "200805Y{ESC}{ESC}");
  EXPECT_FALSE(FindAccount(*Accounts(), "200804").Found);
  EXPECT_FALSE(FindAccount(*Accounts(), "200805").Found);
  EXPECT_EQ(ByName().size(), 11u);
  EXPECT_EQ(ReadAccountsHeader(*Accounts()).LastRecordValue(), 14);
}

TEST_F(AccountDeleteTest, TheLedgerJournalsContributionsRefuseItToo) {
  Ledger();
  settings.InstallOptions = "01";
  set = InstallationFileSet(settings);
  auto journal = tm.files().OpenRandom(JournalName(set), kJournalRecordLength);
  journal->Put(
      2, ContributionJournalRecord("122226", "122026", 1000, 4, "00000", EnvelopeDescription(12), 1)
             .Encode());
  JournalHeader header = ReadJournalHeader(*journal);
  header.LastJournalRecord = 2;
  header.LastTransaction = 1;
  WriteJournalHeader(*journal, header);
  journal.reset();
  Run("3"
      "200804"
      "200805{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Contributions have been entered for account...cannot delete."),
            std::string::npos);
  EXPECT_TRUE(FindAccount(*Accounts(), "200805").Found);
}

TEST_F(AccountDeleteTest, APledgeCategorysAccountRefusesTheDeletionUntilItIsNoLongerOne) {
  // No contributions anywhere: 200802 is pledge category 2 and stays, with both chains whole.
  Run("3"
      "200802"
      "200804{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Account (200.802) is a pledge account...cannot delete."),
            std::string::npos)
      << tm.snapshots();
  EXPECT_EQ(ByNumber().size(), 13u);
  EXPECT_EQ(ByName().size(), 13u);
  // Categories 2 and 3 given up (records 18 and 19 at 0): the same range goes.
  SetSysfl(kSysflPledgeAccount1 + 1, "     0");
  SetSysfl(kSysflPledgeAccount1 + 2, "     0");
  tm.SetKeys("");
  Run("3"
      "200802"
      "200804Y{ESC}{ESC}");
  for (const char* gone : {"200802", "200803", "200804"}) {
    EXPECT_FALSE(FindAccount(*Accounts(), gone).Found) << gone;
  }
}

TEST_F(AccountDeleteTest, BalancesAndFundsRefuseAndHeadingsStay) {
  Ledger();
  for (const char* n : {"100100", "101500", "102500"}) AddAccount(n, std::string("ACCOUNT ") + n);
  SetAccount("101500", " 1250   ", "00");
  Run("3"
      "100100"
      "102500{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Balance of account (101.500) is not zero...cannot delete."),
            std::string::npos)
      << tm.snapshots();
  SetAccount("101500", "       0", "07");
  tm.SetKeys("");
  Run("3"
      "100100"
      "102500{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("Account (101.500) is assigned to fund # 7 ...cannot delete."),
            std::string::npos)
      << tm.snapshots();
  SetAccount("101500", "       0", "00");
  // A last account below the first starts again without a message; then the range goes, its
  // headings 101000 and 102000 staying on both chains.
  const size_t before = tm.snapshots().size();
  Run("3"
      "102500"
      "100100{SNAP}"
      "100100"
      "102500Y{ESC}{ESC}");
  EXPECT_EQ(tm.snapshots().find("cannot delete", before), std::string::npos);
  EXPECT_EQ(ByNumber(),
            Numbers({"100000", "101000", "102000", "103000", "200000", "200800", "200801", "200802",
                     "200803", "200804", "200805", "400000", "800000"}));
  EXPECT_EQ(ByName().size(), 13u);
}

TEST_F(AccountDeleteTest, DeletedPayeesAreMarkedInTheVendorFile) {
  Ledger();
  Run("1"
      "800100ACME SUPPLY{ENTER}{ESC}"
      "800200PAPER MILL{ENTER}{ESC}{ESC}"
      "3"
      "800100"
      "800100Y{ESC}{ESC}");
  EXPECT_EQ(Vendors()->Get(2).substr(120, 6), "XXXXXX");
  EXPECT_EQ(Vendors()->Get(3).substr(120, 6), "800200");
  EXPECT_FALSE(FindAccount(*Accounts(), "800100").Found);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

// [ESC] after the first field of a new payee's screen starts it again from the first field.
TEST_F(AccountEntryTest, EscapeAfterTheFirstVendorFieldStartsTheScreenAgain) {
  Ledger();
  // After the restart: the payee typed anew, [ENTER] through the other 17 parts.
  std::string rest;
  for (int part = 0; part < 17; ++part) rest += "{ENTER}";
  Run("1"
      "800100ACME SUPPLY{ENTER}"
      "ACME INC{ENTER}"
      "1 MAIN{ENTER}"
      "{ESC}"
      "ACME CO{ENTER}" +
      rest + "{ESC}{ESC}");
  const VendorLookup v = FindVendor(*Vendors(), "800100");
  ASSERT_TRUE(v.Found);
  EXPECT_EQ(v.Vendor.PayableTo, "ACME CO             ");
  EXPECT_EQ(v.Vendor.VendorAddress, std::string(20, ' '));
  EXPECT_EQ(VendorHeader::Decode(Vendors()->Get(1)).Count(), 1);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

struct PowerCut {};

// The installation made anew, as before the session.
bool SetUpAgain(TestMachine& tm) {
  std::string error;
  const bool made = InitFirstChurch(tm.dir(), &error).has_value();
  EXPECT_TRUE(made) << error;
  return made;
}

// A payee account and its vendor record are there together or not at all, however the entry
// ends: a key script running out at any key of the vendor screen, or a cut at any write.
TEST_F(AccountEntryTest, APayeeAccountIsNeverLeftWithoutItsVendorRecord) {
  Ledger();
  const std::string keys[] = {"1", "9", "{ENTER}", "{ENTER}", "A", "B", "C", "{ENTER}"};
  std::string session;
  for (const std::string& key : keys) {
    session += key;
    SCOPED_TRACE("keys " + session);
    Run(session);
    EXPECT_EQ(FindAccount(*Accounts(), "900000").Found, FindVendor(*Vendors(), "900000").Found);
    ExpectCheckClean();
  }

  std::string full = "1" "910000ACME SUPPLY{ENTER}";
  for (int part = 0; part < 18; ++part) full += "{ENTER}";
  full += "{ESC}{ESC}";
  int writes = 0;
  tm.SetCommitFault([&] { return ++writes, 0; });
  ASSERT_TRUE(SetUpAgain(tm));
  Run(full);
  ASSERT_TRUE(FindVendor(*Vendors(), "910000").Found);
  ASSERT_GE(writes, 4);
  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    ASSERT_TRUE(SetUpAgain(tm));
    int seen = 0;
    tm.SetCommitFault([&] {
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    EXPECT_THROW(Run(full), PowerCut);
    tm.SetCommitFault({});
    RollBackInterruptedUnit(tm.dir() / kJournalFile);  // what the next start does
    EXPECT_EQ(FindAccount(*Accounts(), "910000").Found, FindVendor(*Vendors(), "910000").Found);
    ExpectCheckClean();
  }
}

}  // namespace
}  // namespace pews
