/*
 * Checks that CheckAccountsFile and CheckVendorFile report planted damage with its file and record
 * and stay quiet on sound files. CheckTest keeps a small chart in memory files; each damage case
 * takes a fresh copy through Reset, spoils a few bytes and looks for the expected line in
 * Problems. Two more tests go the other way: a dead record, and files changed by posting,
 * appending, renaming and deleting, must give no problem. Creation is tested here too, with the
 * charts it refuses.
 */
#include "formats/accounts_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/vendors.h"
#include "support/accounts_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// Fills with blanks up to `width`; a longer text would be cut, since resize works both ways.
std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Records are handed out in the order of the list from record 2 on, while the two chains follow
// number and name. 101000 comes last and takes record 8, yet stands second on both chains, after
// 100000 and after "Assets".
TEST(CreateAccountsFileTest, WritesHeadsAndAccountsOnBothChains) {
  MemoryFiles files;
  auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  CreateAccountsFile(*accounts, {{"100000", "Assets"},
                                 {"200000", "Income"},
                                 {"400000", "Expenses"},
                                 {"800000", "Payees"},
                                 {"200800", "Contributions"},
                                 {"200801", "General Fund"},
                                 {"101000", "Cash"}});
  // Header: LastRecord 8, FirstByName 2 ("Assets").
  EXPECT_EQ(accounts->Get(1), "     8" + std::string(5, ' ') + "    2" + std::string(251, ' '));
  // 200800 (record 6): next by number 200801 (7), next by name "Expenses" (4).
  EXPECT_EQ(accounts->Get(6), "200800" + Pad("Contributions", 20) + "    7" + "    4" + "       0" +
                                  "       0" + std::string(96, ' ') + "    0" + "    0" +
                                  std::string(96, ' ') + "    0" + "    0" + "A00");
  std::vector<int> by_number;
  for (const ChainEntry& e : AccountsByNumber(*accounts)) by_number.push_back(e.Record);
  EXPECT_EQ(by_number, (std::vector<int>{2, 8, 3, 6, 7, 4, 5}));
  std::vector<int> by_name;
  for (const ChainEntry& e : AccountsByName(*accounts)) by_name.push_back(e.Record);
  EXPECT_EQ(by_name, (std::vector<int>{2, 8, 6, 4, 7, 3, 5}));
  EXPECT_TRUE(CheckAccountsFile(*accounts).empty());

  auto vendors = files.OpenRandom(kVendorDat, kVendorRecordLength);
  CreateVendorFile(*vendors);
  EXPECT_EQ(vendors->Get(1), "     0" + std::string(132, ' '));
  EXPECT_TRUE(CheckVendorFile(*vendors).empty());
}

TEST(CreateAccountsFileTest, RefusesAChartWithoutItsHeadsOrWithTwins) {
  // In turn: the head 800000 is missing, the heads stand out of order, a number has five digits,
  // and 200000 occurs twice.
  const std::vector<std::vector<ChartAccount>> bad = {
      {{"100000", "A"}, {"200000", "B"}, {"400000", "C"}},
      {{"100000", "A"}, {"400000", "C"}, {"200000", "B"}, {"800000", "D"}},
      {{"100000", "A"}, {"200000", "B"}, {"400000", "C"}, {"800000", "D"}, {"20080", "E"}},
      {{"100000", "A"}, {"200000", "B"}, {"400000", "C"}, {"800000", "D"}, {"200000", "E"}},
  };
  for (const auto& chart : bad) {
    MemoryFiles files;
    auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
    EXPECT_THROW(CreateAccountsFile(*accounts, chart), Refusal);
    // The whole chart has to be judged before the first record is written, or a refusal would
    // leave part of a file behind.
    EXPECT_EQ(accounts->Length(), 0);
  }
}

class CheckTest : public ::testing::Test {
 public:
  void SetUp() override {
    fixture_.Add("200801", "General Fund")
        .Add("101000", "Cash")
        .Add("800100", "Power Company")
        .AddVendor("800100", "Power Company");
    Reset();
  }
  // Writes the fixture's files anew and reopens both, which wipes out whatever a case planted.
  // Accounts added to the fixture later reach the files only through another call.
  void Reset() {
    fixture_.Write();
    accounts_ = files_.OpenRandom(kAccountsDat, kAccountsRecordLength);
    vendors_ = files_.OpenRandom(kVendorDat, kVendorRecordLength);
  }
  // Overwrites `width` bytes at `at` (from 0) of account record `record`.
  void Plant(int record, size_t at, const std::string& bytes) {
    // The replaced stretch is as long as `bytes`, so the record keeps its length and the fields
    // behind stay where they are.
    std::string r = accounts_->Get(record);
    r.replace(at, bytes.size(), bytes);
    accounts_->Put(record, r);
  }
  // One line a problem, accounts before vendors; an empty string means that both checks found
  // nothing.
  std::string Problems() {
    std::string out;
    for (const FileProblem& p : CheckAccountsFile(*accounts_)) {
      out += p.File + " " + std::to_string(p.Record) + ": " + p.What + "\n";
    }
    for (const FileProblem& p : CheckVendorFile(*vendors_)) {
      out += p.File + " " + std::to_string(p.Record) + ": " + p.What + "\n";
    }
    return out;
  }
  // Comes before fixture_, which is built on it: members are constructed in the order of their
  // declaration.
  MemoryFiles files_;
  AccountsFixture fixture_{files_};
  std::unique_ptr<RandomFile> accounts_;
  std::unique_ptr<RandomFile> vendors_;
};

// Records: 2 100000 ASSETS, 3 200000 INCOME, 4 400000 EXPENSES, 5 800000 PAYEES,
// 6 200801 General Fund, 7 101000 Cash, 8 800100 Power Company.
TEST_F(CheckTest, EachPlantedDamageIsNamedWithItsRecord) {
  EXPECT_EQ(Problems(), "");
  struct Case {
    std::function<void(CheckTest&)> plant;
    const char* expected;  // a line that must appear
  };
  // Offsets count from 0: 26 is the number link, 31 the name link, 44 the current balance, 52 + 8
  // * 4 = 84 the fifth month slot and 264 the budget type. The record reported need not be the one
  // spoilt. Ending the name chain at General Fund (6) loses records 3, 5 and 8, and the line
  // looked for names 3; 300000 in record 7 shows up at record 3, whose 200000 now follows it.
  const Case cases[] = {
      {[](CheckTest& t) { t.Plant(7, 26, "    7"); },
       "ACCOUNTS.DAT 7: number chain comes back to record 7"},
      {[](CheckTest& t) { t.Plant(6, 31, "   99"); },
       "ACCOUNTS.DAT 6: name chain link 99 is out of range"},
      {[](CheckTest& t) { t.Plant(6, 31, "    0"); },
       "ACCOUNTS.DAT 3: on the number chain but not on the name chain"},
      {[](CheckTest& t) { t.Plant(7, 0, "300000"); },
       "ACCOUNTS.DAT 3: number chain out of order after record 7"},
      {[](CheckTest& t) { t.Plant(6, 6, "ZZZ"); },
       "ACCOUNTS.DAT 3: name chain out of order after record 6"},
      {[](CheckTest& t) { t.Plant(6, 44, "12a4    "); },
       "ACCOUNTS.DAT 6: CurrentBalance is not a number"},
      {[](CheckTest& t) { t.Plant(6, 52 + 8 * 4, "--1     "); },
       "ACCOUNTS.DAT 6: MonthAmounts slot 5 is not a number"},
      {[](CheckTest& t) { t.Plant(6, 264, "Q"); }, "ACCOUNTS.DAT 6: BudgetType is not A or M"},
      {[](CheckTest& t) { t.accounts_->Put(1, "    20"); },
       "ACCOUNTS.DAT 1: LastRecord is 20 but the file holds 8 records"},
      {[](CheckTest& t) { t.Plant(3, 0, "200001"); },
       "ACCOUNTS.DAT 3: section head 200000 is missing"},
      {[](CheckTest& t) { t.vendors_->Put(1, "     3"); },
       "VENDOR.DAT 1: VendorCount is 3 but the file holds 1 vendor records"},
      {[](CheckTest& t) {
         // The vendor's account takes six bytes from offset 120; "8001  " fills them with only
         // four digits.
         std::string v = t.vendors_->Get(2);
         t.vendors_->Put(2, v.replace(120, 6, "8001  "));
       },
       "VENDOR.DAT 2: VendorAccount is neither six digits nor XXXXXX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Reset();
    c.plant(*this);
    // The line end is part of the text looked for, so "record 7" cannot match "record 70". Other
    // problem lines may stand beside the expected one.
    EXPECT_NE(Problems().find(std::string(c.expected) + "\n"), std::string::npos) << Problems();
  }
}

// The dead account takes up record 9 but is off the chains, so the lookup misses it. The check has
// to accept such records, because a deletion leaves them in the file.
TEST_F(CheckTest, DeadRecordsAreNoProblem) {
  FixtureAccount dead;
  dead.Number = "200805";
  dead.Name = "Old fund";
  dead.Dead = true;
  fixture_.Add(dead);
  Reset();
  EXPECT_EQ(accounts_->RecordCount(), 9);
  EXPECT_FALSE(FindAccount(*accounts_, "200805").Found);
  EXPECT_EQ(Problems(), "");
}

// The four changes run one after another on the same files, so each works on what the last one
// left: 200805 takes record 9, Cash moves to the end of the name chain as Zinc, and the vendor of
// the deleted 800100 is marked XXXXXX, a value the vendor check allows.
TEST_F(CheckTest, PostedAndDeletedFilesStaySound) {
  PostAmount(*accounts_, 6, -1250, 4);
  AppendAccount(*accounts_, "200805", "Building Fund");
  RenameAccount(*accounts_, "101000", "Zinc");
  DeleteRange(*accounts_, *vendors_, "800100", "800100");
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace pews
