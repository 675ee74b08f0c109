/*
 * Checks the accounts file from single fields up to whole-chart changes: record layout, amount
 * texts, the number and name chains, appending, renaming, deleting, posting and creation. Most
 * tests build a small chart in memory through AccountsFixture, run one operation and compare
 * record numbers along both chains, or raw bytes where the layout matters. Chain-changing
 * operations are often run through WatchedFile, which rereads both chains after each write, so a
 * wrong order of writes fails even when the final state is right. Record numbers in the
 * expectations follow from the order in which accounts are added.
 */
#include "formats/accounts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/account_chains.h"
#include "formats/account_creation.h"
#include "formats/account_edits.h"
#include "formats/account_postings.h"
#include "formats/vendors.h"
#include "platform/run_time_error.h"
#include "support/accounts_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// Cuts as well as pads: a text longer than the width loses its end, so the fields behind it keep
// their offsets.
std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}
std::string Blanks(size_t width) { return std::string(width, ' '); }

// A record made by hand from the layout: links 12 and 7, a beginning balance right-aligned, a
// current balance left-aligned as posting writes it, month slots in either alignment, reserved
// fields holding what another program put there.
std::string HandMadeAccount() {
  // Counted from 0, the links sit at 26 and 31, the beginning balance at 36, the current balance
  // at 44, the twelve month slots at 52-147 and the twelve budget slots at 158-253. The tests
  // below patch records at these offsets, so a change of width here moves them too.
  return "200805" + Pad("Building Fund", 20) + "   12" + "    7" + "  150000" + " 1250   " +
         "    1250" + Blanks(8) + "-500    " + Blanks(72) + "    0" + "12345" + "  120000" +
         Blanks(88) + "ABCDE" + "    0" + "M" + "03";
}

// Encoding must give back the very bytes decoded, including the mixed alignments and the reserved
// fields. Rewriting numbers in one standard form would change bytes that no operation meant to
// touch.
TEST(AccountRecordTest, FieldsSitWhereTheFileHasThem) {
  const std::string bytes = HandMadeAccount();
  ASSERT_EQ(bytes.size(), 267u);
  const AccountRecord a = AccountRecord::Decode(bytes);
  EXPECT_EQ(a.AccountNumber, "200805");
  EXPECT_EQ(a.AccountName, Pad("Building Fund", 20));
  EXPECT_EQ(a.NextByNumberValue(), 12);
  EXPECT_EQ(a.NextByNameValue(), 7);
  EXPECT_EQ(a.BeginningCents(), 150000);
  EXPECT_EQ(a.CurrentCents(), 1250);
  EXPECT_EQ(a.MonthCents(1), 1250);
  EXPECT_EQ(a.MonthCents(2), 0);
  EXPECT_EQ(a.MonthCents(3), -500);
  EXPECT_EQ(a.MonthCents(12), 0);
  EXPECT_EQ(a.BudgetCents(1), 120000);
  EXPECT_EQ(a.BudgetCents(2), 0);
  EXPECT_EQ(a.Reserved2, "12345");
  EXPECT_EQ(a.Reserved3, "ABCDE");
  EXPECT_EQ(a.BudgetType, "M");
  EXPECT_EQ(a.FundValue(), 3);
  EXPECT_EQ(a.Encode(), bytes);
}

// A new account's bytes by hand from the layout: the two links as five-wide texts ("    9").
std::string NewAccountBytes(const std::string& number, const std::string& name,
                            const std::string& next_by_number, const std::string& next_by_name) {
  // Both balances start as a right-aligned zero, unlike the left-aligned form that posting writes
  // later. The month and budget slots stay blank, which reads as zero.
  return number + Pad(name, 20) + next_by_number + next_by_name + "       0" + "       0" +
         Blanks(96) + "    0" + "    0" + Blanks(96) + "    0" + "    0" + "A" + "00";
}

TEST(AccountRecordTest, NewAccountHasItsCreationBytes) {
  EXPECT_EQ(AccountRecord::NewAccount("200806", "Music", 0, 9).Encode(),
            NewAccountBytes("200806", "Music", "    0", "    9"));
}

TEST(AccountRecordTest, ShortOrOddRecordsDecodeWithoutRefusing) {
  const AccountRecord empty = AccountRecord::Decode("");
  EXPECT_EQ(empty.NextByNumberValue(), 0);
  EXPECT_EQ(empty.CurrentCents(), 0);
  // Missing bytes are filled with NUL, not with blanks, and NUL fields still read as zero.
  EXPECT_EQ(empty.Encode(), std::string(267, '\0'));
  // A minus sign before a zero and a blank field are both zero.
  std::string bytes = HandMadeAccount();
  bytes.replace(44, 8, "-0      ");
  bytes.replace(52, 8, Blanks(8));
  const AccountRecord a = AccountRecord::Decode(bytes);
  EXPECT_EQ(a.CurrentCents(), 0);
  EXPECT_EQ(a.MonthCents(1), 0);
  // The odd texts survive encoding: "-0" has the value 0 but is not rewritten as "0".
  EXPECT_EQ(a.Encode(), bytes);
}

TEST(AccountsHeaderTest, FieldsSitWhereTheFileHasThem) {
  const std::string bytes = "    12" + std::string("RSRVD") + "    6" + std::string(251, 'z');
  const AccountsHeader h = AccountsHeader::Decode(bytes);
  EXPECT_EQ(h.LastRecordValue(), 12);
  EXPECT_EQ(h.FirstByNameValue(), 6);
  EXPECT_EQ(h.Encode(), bytes);
  AccountsHeader changed = h;
  // The record count has six bytes and the first name link five, so 9999 gets two leading blanks
  // in one and one in the other. 100000 has six digits and cannot go into the link.
  changed.SetLastRecord(9999);
  changed.SetFirstByName(9999);
  EXPECT_EQ(changed.Encode(), "  9999" + std::string("RSRVD") + " 9999" + std::string(251, 'z'));
  EXPECT_THROW(changed.SetFirstByName(100000), FieldOverflow);
}

// Both texts are eight bytes wide. A balance that is not negative begins with a blank in the
// sign's place, and gives it up when eight digits need the room: 9999999 keeps the blank, 12345678
// does not. The range is therefore lopsided, from -9999999 to 99999999, because -10000000 would
// take nine characters.
TEST(AmountTexts, BalanceIsLeftAlignedAndSlotsRightAligned) {
  struct Case {
    int64_t Cents;
    const char* Balance;  // nullptr: does not fit
    const char* Slot;
  };
  const Case cases[] = {
      {1250, " 1250   ", "    1250"},     {0, " 0      ", "       0"},
      {-500, "-500    ", "    -500"},     {1, " 1      ", "       1"},
      {9999999, " 9999999", " 9999999"},  {12345678, "12345678", "12345678"},
      {99999999, "99999999", "99999999"}, {-9999999, "-9999999", "-9999999"},
      {100000000, nullptr, nullptr},      {-10000000, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cents);
    if (c.Balance == nullptr) {
      EXPECT_THROW(BalanceText(c.Cents), FieldOverflow);
      EXPECT_THROW(SlotText(c.Cents), FieldOverflow);
    } else {
      EXPECT_EQ(BalanceText(c.Cents), c.Balance);
      EXPECT_EQ(SlotText(c.Cents), c.Slot);
    }
  }
}

// The head is the record where a search by number starts: 2 below 200000, 3 below 400000, 4 below
// 800000 and 5 from there on. Texts that are not proper six-digit numbers fall to record 2 and are
// not headings. Being a heading is a separate question: 103000 is one, 104000 is not.
TEST(AccountNumbers, SectionHeadsAndHeadings) {
  struct Case {
    const char* Number;
    int Head;
    bool Heading;
  };
  const Case cases[] = {
      {"100000", 2, true},  {"101000", 2, true},  {"103000", 2, true},  {"104000", 2, false},
      {"199999", 2, false}, {"200000", 3, true},  {"200800", 3, false}, {"399999", 3, false},
      {"400000", 4, true},  {"799999", 4, false}, {"800000", 5, true},  {"999999", 5, false},
      {"000000", 2, false}, {"10100", 2, false},  {"0|1010", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(SectionHeadFor(c.Number), c.Head);
    EXPECT_EQ(IsHeadingAccount(c.Number), c.Heading);
  }
}

// The chart used by most tests, records in brackets:
//   number chain: 100000[2] 101000[8] 200000[3] 200801[7] 200805[6] 201000[10] 400000[4]
//                 400100[9] 800000[5] 800100[11]
//   name chain:   ASSETS[2] Building Fund[6] Cash[8] EXPENSES[4] General Fund[7] INCOME[3]
//                 PAYEES[5] Power Company[11] Rentals[10] Salaries[9]
class ChartTest : public ::testing::Test {
 protected:
  // The fixture supplies the four section heads as records 2 to 5. The accounts added here take
  // records 6 to 11 in the order of the calls, so reordering them changes the record numbers
  // expected throughout the tests.
  void SetUp() override {
    fixture_.Add("200805", "Building Fund")
        .Add("200801", "General Fund")
        .Add("101000", "Cash")
        .Add("400100", "Salaries")
        .Add("201000", "Rentals")
        .Add("800100", "Power Company")
        .AddVendor("800100", "Power Company");
    Open();
  }
  // A test that adds accounts after SetUp calls this again to write them out and reopen both
  // files. The old file objects are destroyed by the assignments, so a WatchedFile must be made
  // after the last call, or its reference dangles.
  void Open() {
    fixture_.Write();
    accounts_ = files_.OpenRandom(kAccountsDat, kAccountsRecordLength);
    vendors_ = files_.OpenRandom(kVendorDat, kVendorRecordLength);
  }
  std::vector<int> ByNumber() {
    std::vector<int> out;
    for (const ChainEntry& e : AccountsByNumber(*accounts_)) out.push_back(e.Record);
    return out;
  }
  std::vector<int> ByName() {
    std::vector<int> out;
    for (const ChainEntry& e : AccountsByName(*accounts_)) out.push_back(e.Record);
    return out;
  }
  std::string Raw(int record) { return accounts_->Get(record); }

  // files_ has to be declared before fixture_, which is built from it; members are constructed in
  // the order of declaration.
  MemoryFiles files_;
  AccountsFixture fixture_{files_};
  std::unique_ptr<RandomFile> accounts_;
  std::unique_ptr<RandomFile> vendors_;
};

TEST_F(ChartTest, FixtureThreadsBothChains) {
  EXPECT_EQ(ByNumber(), (std::vector<int>{2, 8, 3, 7, 6, 10, 4, 9, 5, 11}));
  EXPECT_EQ(ByName(), (std::vector<int>{2, 6, 8, 4, 7, 3, 5, 11, 10, 9}));
}

// A miss reports the two records the number would go between. 200803 starts at head 3, passes
// 200801 in record 7 and stops at 200805 in record 6, giving predecessor 7 and successor 6. The
// walk may run into the next section: 150000 lies between record 8 and the income head, record 3.
// A predecessor of 0 means that nothing comes before, as for 100000.
TEST_F(ChartTest, FindAccountWalksFromTheSectionHead) {
  struct Case {
    const char* Number;
    bool Found;
    int Record;
    int Predecessor;
    int Successor;
  };
  const Case cases[] = {
      {"200805", true, 6, 7, 0},  {"200803", false, 0, 7, 6},  {"100000", true, 2, 0, 0},
      {"150000", false, 0, 8, 3}, {"999999", false, 0, 11, 0}, {"800100", true, 11, 5, 0},
      {"400050", false, 0, 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    const AccountLookup l = FindAccount(*accounts_, c.Number);
    EXPECT_EQ(l.Found, c.Found);
    EXPECT_EQ(l.Record, c.Record);
    EXPECT_EQ(l.Predecessor, c.Predecessor);
    // The rows for numbers that are found carry 0 as a filler, not as an expected successor.
    if (!c.Found) {
      EXPECT_EQ(l.Successor, c.Successor);
    }
    // The slot search must agree with the full lookup on the predecessor, since a new record
    // placed after a different one would break the number order.
    const AccountLookup slot = FindNumberSlot(*accounts_, c.Number);
    EXPECT_EQ(slot.Found, c.Found);
    EXPECT_EQ(slot.Predecessor, c.Predecessor);
  }
  EXPECT_EQ(FindAccount(*accounts_, "200805").Account.AccountName, Pad("Building Fund", 20));
}

TEST_F(ChartTest, FindByValueAndByContributionCode) {
  // By value a number typed with a leading blank still finds its account; as text it does not.
  EXPECT_FALSE(FindAccount(*accounts_, " 200805").Found);
  const AccountLookup by_value = FindAccountByValue(*accounts_, " 200805");
  EXPECT_TRUE(by_value.Found);
  EXPECT_EQ(by_value.Record, 6);
  EXPECT_FALSE(FindAccountByValue(*accounts_, "200803").Found);

  // The code is added to 200800: 5 finds 200805 in record 6, and 1 finds 200801 in record 7.
  EXPECT_EQ(FindContributionAccount(*accounts_, 5).Record, 6);
  EXPECT_EQ(FindContributionAccount(*accounts_, 1).Record, 7);
  EXPECT_FALSE(FindContributionAccount(*accounts_, 3).Found);
  const AccountLookup beyond = FindContributionAccount(*accounts_, 99);
  EXPECT_FALSE(beyond.Found);
  EXPECT_EQ(beyond.Successor, 10);  // 201000 ends the search
  // A code of 100 lies outside the two-digit range and finds nothing.
  EXPECT_FALSE(FindContributionAccount(*accounts_, 100).Found);
}

// The predecessor is the last name that is not greater than the new one. Equal names therefore
// keep the order in which they were added, and a predecessor of 0 means the new name would become
// the first in the chain.
TEST_F(ChartTest, NameSlotsCompareBytesWithEqualNamesFirst) {
  struct Case {
    const char* Name;
    int Predecessor;
    int Successor;
  };
  const Case cases[] = {
      {"AAA", 0, 2},                    // before every name
      {"Zebra", 9, 0},                  // after every name
      {"Cash", 8, 4},                   // after the equal name
      {"PZ", 5, 11},                    // capitals before small letters: "PAYEES" < "PZ" < "Power"
      {"Payroll", 5, 11}, {"a", 9, 0},  // a small letter after every capital
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const NameSlot s = FindNameSlot(*accounts_, c.Name);
    EXPECT_EQ(s.Predecessor, c.Predecessor);
    EXPECT_EQ(s.Successor, c.Successor);
  }
}

TEST_F(ChartTest, FindInNameChainGivesNeighbours) {
  // The account is identified by number but looked up along the name chain, because a name may
  // occur twice while a number may not. Cash, record 8, stands between Building Fund, record 6,
  // and EXPENSES, record 4.
  const NameChainPlace cash = FindInNameChain(*accounts_, "101000");
  EXPECT_TRUE(cash.Found);
  EXPECT_EQ(cash.Record, 8);
  EXPECT_EQ(cash.Predecessor, 6);
  EXPECT_EQ(cash.Next, 4);
  const NameChainPlace first = FindInNameChain(*accounts_, "100000");
  EXPECT_EQ(first.Predecessor, 0);
  EXPECT_EQ(first.Next, 6);
  const NameChainPlace last = FindInNameChain(*accounts_, "400100");
  EXPECT_EQ(last.Predecessor, 10);
  EXPECT_EQ(last.Next, 0);
  EXPECT_FALSE(FindInNameChain(*accounts_, "999999").Found);
}

// Reads the chains from the raw bytes (links at bytes 27-31 and 32-36, the first name at bytes
// 12-16 of record 1): the records reached, or nullopt for a chain that loops.
std::optional<std::vector<int>> RawChain(RandomFile& file, bool by_name) {
  // The explicit length of 2 makes the NUL part of the set searched; as a plain C string it would
  // end after the blank. A blank or NUL link counts as the end of the chain, where std::stoi would
  // throw.
  auto link = [](const std::string& bytes, size_t at) {
    const std::string text = bytes.substr(at, 5);
    return text.find_first_not_of(" \0", 0, 2) == std::string::npos ? 0 : std::stoi(text);
  };
  std::vector<int> out;
  // The number chain starts at the fixed head in record 2, while the start of the name chain is
  // read from the header.
  int next = by_name ? link(file.Get(1), 11) : 2;
  while (next != 0) {
    // No test chart comes near this many records, so a longer chain is taken for a loop. A test
    // with a bigger chart would have to raise the limit.
    if (out.size() > 10000) return std::nullopt;
    out.push_back(next);
    next = link(file.Get(next), by_name ? 31 : 26);
  }
  return out;
}

// Forwards to a file and, after every write, checks that both chains end and reach every record
// of `must_reach`.
class WatchedFile : public RandomFile {
 public:
  // Keeps a reference, so the wrapped file must outlive this object.
  explicit WatchedFile(RandomFile& inner) : inner_(inner) {}
  std::string Get(int record, Here at) override { return inner_.Get(record, at); }
  // The write goes through first, and the chains are then read from the inner file as raw bytes,
  // without the chain code under test. A failed ASSERT returns from this method but does not stop
  // the operation that called it, so one wrong write can report several failures.
  void Put(int record, std::string_view bytes, Here at) override {
    inner_.Put(record, bytes, at);
    ++Writes;
    for (bool by_name : {false, true}) {
      SCOPED_TRACE(testing::Message() << "write " << Writes << (by_name ? " name" : " number"));
      const auto chain = RawChain(inner_, by_name);
      ASSERT_TRUE(chain.has_value()) << "chain loops";
      const std::set<int> reached(chain->begin(), chain->end());
      for (int r : MustReach) EXPECT_TRUE(reached.count(r)) << "record " << r << " lost";
    }
  }
  void Truncate(int records, Here at) override { inner_.Truncate(records, at); }
  int64_t Length() const override { return inner_.Length(); }
  int RecordLength() const override { return inner_.RecordLength(); }
  void Flush(Here at) override { inner_.Flush(at); }
  const std::string& Name() const override { return inner_.Name(); }

  // Leave out a record that is being added, renamed or deleted: it may be off one chain or both
  // between two writes. With an empty set the check is just that the chains end.
  std::set<int> MustReach;
  int Writes = 0;

 private:
  RandomFile& inner_;
};

// 100500 goes between records 2 and 8 by number and ahead of ASSETS, record 2, by name. The new
// record must hold both links before anything points to it; if the header named record 12 first,
// the name chain would be cut off at that write.
TEST_F(ChartTest, AppendFirstInNameOrderKeepsChainsWalkableAtEveryWrite) {
  WatchedFile watched(*accounts_);
  watched.MustReach = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const int record = AppendAccount(watched, "100500", "AAA Petty Cash");
  EXPECT_EQ(record, 12);
  EXPECT_EQ(watched.Writes, 3);  // the record, the header, the number predecessor
  EXPECT_EQ(ReadAccountsHeader(*accounts_).LastRecordValue(), 12);
  EXPECT_EQ(ReadAccountsHeader(*accounts_).FirstByNameValue(), 12);
  EXPECT_EQ(ByNumber(), (std::vector<int>{2, 12, 8, 3, 7, 6, 10, 4, 9, 5, 11}));
  EXPECT_EQ(ByName(), (std::vector<int>{12, 2, 6, 8, 4, 7, 3, 5, 11, 10, 9}));
  // The new record as created, with its two links.
  EXPECT_EQ(Raw(12), NewAccountBytes("100500", "AAA Petty Cash", "    8", "    2"));
}

// Record 9 is the predecessor on both chains here: 400200 follows 400100, and "Zoning fees"
// follows "Salaries". Both of its links must come to point at record 12, so storing one must not
// put back the old value of the other.
TEST_F(ChartTest, AppendLastAndEqualNames) {
  WatchedFile watched(*accounts_);
  watched.MustReach = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(AppendAccount(watched, "400200", "Zoning fees"), 12);
  EXPECT_EQ(AccountRecord::Decode(Raw(12)).NextByNameValue(), 0);
  EXPECT_EQ(AccountRecord::Decode(Raw(9)).NextByNameValue(), 12);
  EXPECT_EQ(ReadAccountsHeader(*accounts_).FirstByNameValue(), 2);
  // A second "Cash" goes after the first; a third after the second.
  watched.MustReach.insert(12);
  EXPECT_EQ(AppendAccount(watched, "102100", "Cash"), 13);
  EXPECT_EQ(AppendAccount(watched, "100100", "Cash"), 14);
  EXPECT_EQ(ByName(), (std::vector<int>{2, 6, 8, 13, 14, 4, 7, 3, 5, 11, 10, 9, 12}));
  EXPECT_EQ(ByNumber(), (std::vector<int>{2, 14, 8, 13, 3, 7, 6, 10, 4, 9, 12, 5, 11}));
  // A number already in the chart is refused, whatever the name.
  EXPECT_THROW(AppendAccount(*accounts_, "200805", "Again"), Refusal);
}

TEST_F(ChartTest, AppendTakesTheRecordAfterEveryRecordHeld) {
  // A header that counts too few records must not let a new account overwrite a live one.
  AccountsHeader header = ReadAccountsHeader(*accounts_);
  header.SetLastRecord(9);
  WriteAccountsHeader(*accounts_, header);
  const std::string power = Raw(11);
  // Counting on from the header would give record 10, which holds Rentals. The file itself holds
  // 11 records, so the new account must be number 12.
  EXPECT_EQ(AppendAccount(*accounts_, "400200", "Utilities"), 12);
  EXPECT_EQ(Raw(11), power);
}

TEST_F(ChartTest, RenameFirstToLastMovesFirstByName) {
  fixture_.Add("100100", "AAA fund");  // record 12, first in name order
  Open();
  const std::string before = Raw(12);
  WatchedFile watched(*accounts_);
  watched.MustReach = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // all but the one renamed
  // A small "z" sorts behind the capitals, so the account goes from first to last and the header
  // must move on to record 2. While it is between its two places it may be missing from the name
  // chain, which is why 12 is not in MustReach.
  ASSERT_TRUE(RenameAccount(watched, "100100", "zzz fund"));
  EXPECT_EQ(ReadAccountsHeader(*accounts_).FirstByNameValue(), 2);
  EXPECT_EQ(ByName(), (std::vector<int>{2, 6, 8, 4, 7, 3, 5, 11, 10, 9, 12}));
  // Only the name and the name link changed; the number chain is as it was.
  std::string expected = before;
  // The name is at offset 6 and the name link at offset 31; a difference anywhere else would mean
  // the rename disturbed an amount or the number link.
  expected.replace(6, 20, Pad("zzz fund", 20));
  expected.replace(31, 5, "    0");
  EXPECT_EQ(Raw(12), expected);
  EXPECT_EQ(ByNumber(), (std::vector<int>{2, 12, 8, 3, 7, 6, 10, 4, 9, 5, 11}));
}

TEST_F(ChartTest, RenameInsideTheChain) {
  WatchedFile watched(*accounts_);
  watched.MustReach = {2, 3, 4, 5, 6, 7, 8, 9, 10};  // all but Power Company
  // Power Company moves back to after Cash (an equal name goes after it).
  ASSERT_TRUE(RenameAccount(watched, "800100", "Cash"));
  // Record 11 leaves the gap between PAYEES and Rentals, so record 5 must now link to record 10.
  // Behind Cash, record 8 links to 11 and 11 to 4.
  EXPECT_EQ(ByName(), (std::vector<int>{2, 6, 8, 11, 4, 7, 3, 5, 10, 9}));
  // The same name again keeps its place.
  ASSERT_TRUE(RenameAccount(watched, "800100", "Cash"));
  EXPECT_EQ(ByName(), (std::vector<int>{2, 6, 8, 11, 4, 7, 3, 5, 10, 9}));
  // An unknown number is reported by the return value and not by an exception.
  EXPECT_FALSE(RenameAccount(*accounts_, "999999", "Nobody"));
  // The vendor record keeps the name it was made with.
  EXPECT_EQ(FindVendor(*vendors_, "800100").Vendor.VendorAccountName, Pad("Power Company", 20));
}

// Replaces the chart of the base class, whose SetUp is not called; the four heads still come from
// the fixture. The vendors are added in another order than their accounts: vendor record 2 is
// 800200, record 3 is 800100 and record 4 is 800300. A deletion that paired vendors with accounts
// by position would show.
class DeletionTest : public ChartTest {
 protected:
  void SetUp() override {
    // Records 6..: 100001 100500 101500 102000 102100 102500 102600; 101000 is record 13.
    fixture_.Add("100001", "Petty cash")
        .Add("100500", "Bank")
        .Add("101500", "Savings")
        .Add("102000", "Investments")
        .Add("102100", "Bonds")
        .Add("102500", "Stocks")
        .Add("102600", "Trust")
        .Add("101000", "Cash accounts")
        .Add("800100", "Power Company")
        .Add("800200", "Water Works")
        .Add("800300", "Gas Co")
        .AddVendor("800200", "Water Works")
        .AddVendor("800100", "Power Company")
        .AddVendor("800300", "Gas Co");
    Open();
  }
  std::vector<std::string> NumbersByNumber() {
    std::vector<std::string> out;
    for (const ChainEntry& e : AccountsByNumber(*accounts_)) out.push_back(e.Account.AccountNumber);
    return out;
  }
  std::vector<std::string> NamesByName() {
    std::vector<std::string> out;
    for (const ChainEntry& e : AccountsByName(*accounts_)) {
      // Strips the padding. For a blank name find_last_not_of gives npos, and adding 1 wraps to 0,
      // so the result is an empty string.
      out.push_back(
          e.Account.AccountName.substr(0, e.Account.AccountName.find_last_not_of(' ') + 1));
    }
    return out;
  }
};

// Both ends of the range are included. The headings 101000 and 102000 cut it into three runs:
// 100001 with 100500, then 101500, then 102100 with 102500. Records 6, 7, 8, 10 and 11 go, and
// MustReach lists the rest, which have to stay on both chains throughout.
TEST_F(DeletionTest, RangeAcrossHeadingsKeepsTheHeadings) {
  const std::string dead = Raw(6);
  WatchedFile watched(*accounts_);
  watched.MustReach = {2, 3, 4, 5, 9, 12, 13, 14, 15, 16};
  DeleteRange(watched, *vendors_, "100001", "102500");
  EXPECT_EQ(NumbersByNumber(),
            (std::vector<std::string>{"100000", "101000", "102000", "102600", "200000", "400000",
                                      "800000", "800100", "800200", "800300"}));
  EXPECT_EQ(NamesByName(), (std::vector<std::string>{"ASSETS", "Cash accounts", "EXPENSES",
                                                     "Gas Co", "INCOME", "Investments", "PAYEES",
                                                     "Power Company", "Trust", "Water Works"}));
  // The dead records keep their bytes, LastRecord stays, and a new account comes after them.
  EXPECT_EQ(Raw(6), dead);
  EXPECT_EQ(ReadAccountsHeader(*accounts_).LastRecordValue(), 16);
  EXPECT_EQ(AppendAccount(*accounts_, "100200", "Cash box"), 17);
  // 100001 is off the chain although its bytes are still in record 6, so the new account follows
  // the head directly.
  EXPECT_EQ(FindAccount(*accounts_, "100200").Predecessor, 2);
  // No payee was deleted: every vendor keeps its account.
  EXPECT_TRUE(FindVendor(*vendors_, "800100").Found);
}

TEST_F(DeletionTest, DeletingTheFirstNamesMovesFirstByName) {
  // With the head renamed, "Bank" and "Bonds" lead the name chain; they lie in two runs cut by
  // the heading 101000, and "Savings" in a third.
  ASSERT_TRUE(RenameAccount(*accounts_, "100000", "Section one"));
  ASSERT_EQ(NamesByName().front(), "Bank");
  DeleteRange(*accounts_, *vendors_, "100500", "102100");
  // Bank, record 7, and Bonds, record 10, are neighbours by name but belong to different runs, so
  // the header has to get past both to reach Cash accounts in record 13.
  EXPECT_EQ(ReadAccountsHeader(*accounts_).FirstByNameValue(), 13);
  EXPECT_EQ(NamesByName(),
            (std::vector<std::string>{"Cash accounts", "EXPENSES", "Gas Co", "INCOME",
                                      "Investments", "PAYEES", "Petty cash", "Power Company",
                                      "Section one", "Stocks", "Trust", "Water Works"}));
  EXPECT_EQ(NumbersByNumber(),
            (std::vector<std::string>{"100000", "100001", "101000", "102000", "102500", "102600",
                                      "200000", "400000", "800000", "800100", "800200", "800300"}));
}

// The mark replaces the account number in the vendor record, so a later search by number misses
// it. The vendor records themselves stay in place: Gas Co is still record 4, byte for byte.
TEST_F(DeletionTest, PayeeRangeMarksItsVendorRecords) {
  const std::string gas = vendors_->Get(4);
  DeleteRange(*accounts_, *vendors_, "800100", "800200");
  EXPECT_EQ(VendorRecord::Decode(vendors_->Get(2)).VendorAccount, "XXXXXX");
  EXPECT_EQ(VendorRecord::Decode(vendors_->Get(3)).VendorAccount, "XXXXXX");
  EXPECT_EQ(vendors_->Get(4), gas);
  EXPECT_FALSE(FindVendor(*vendors_, "800100").Found);
  EXPECT_TRUE(FindVendor(*vendors_, "800300").Found);
  EXPECT_EQ(NumbersByNumber().back(), "800300");
}

TEST_F(DeletionTest, RangeIntoThePayeesMarksOnlyThePayeeRun) {
  fixture_.Add("400100", "Salaries").AddVendor("400100", "Odd vendor");
  Open();
  // The range crosses the heading 800000, which stays and separates the run with 400100 from the
  // one with 800100. The vendor carrying 400100 shows that marking depends on the run and not just
  // on a matching number.
  DeleteRange(*accounts_, *vendors_, "400100", "800100");
  EXPECT_EQ(NumbersByNumber().back(), "800300");
  EXPECT_FALSE(FindAccount(*accounts_, "400100").Found);
  EXPECT_TRUE(FindAccount(*accounts_, "800000").Found);
  EXPECT_FALSE(FindVendor(*vendors_, "800100").Found);
  EXPECT_TRUE(FindVendor(*vendors_, "400100").Found);  // outside the payee run
  EXPECT_TRUE(FindVendor(*vendors_, "800200").Found);
}

// A run whose accounts alternate in name order with accounts outside it: `groups` groups.
void AddScattered(AccountsFixture& fixture, int groups) {
  // Adding 10000 and dropping the first digit gives four digits with leading zeros, so byte order
  // is also numeric order. The names then alternate as N0000a, N0000b, N0001a, and removing the
  // "a" accounts leaves gaps that cannot be joined into one group.
  for (int i = 0; i < groups; ++i) {
    const std::string n = std::to_string(10000 + i).substr(1);
    fixture.Add(std::to_string(110001 + i), "N" + n + "a");
    fixture.Add(std::to_string(410001 + i), "N" + n + "b");
  }
}

TEST(DeleteRangeLimits, MoreNameGroupsThanTheTableHoldsWritesNothing) {
  MemoryFiles files;
  AccountsFixture fixture(files);
  // The ranges and the final count below fit a limit of 99: 100 groups are made, 110001 to 110100
  // needs them all, and 110099 needs one fewer. What then remains is 4 heads, the account 110100
  // and 100 "b" accounts. If the limit changes, these literals must change with it.
  AddScattered(fixture, kNameGroupLimit + 1);
  fixture.Write();
  auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  auto vendors = files.OpenRandom(kVendorDat, kVendorRecordLength);
  const std::string before = files.Bytes(kAccountsDat);
  EXPECT_THROW(DeleteRange(*accounts, *vendors, "110001", "110100"), TooManyNameGroups);
  // The groups must be counted before the first write; a deletion that stopped halfway would leave
  // the chains partly relinked.
  EXPECT_EQ(files.Bytes(kAccountsDat), before);
  // One account fewer in the range is one group fewer, and the deletion goes through.
  DeleteRange(*accounts, *vendors, "110001", "110099");
  EXPECT_EQ(AccountsByName(*accounts).size(), 4u + 1 + 100);
}

TEST_F(ChartTest, PostingWritesTheBalanceLeftAndTheMonthRight) {
  fixture_.Add({"200810", "Missions", 1000});
  Open();
  const int record = fixture_.RecordOf("200810");
  const std::string before = Raw(record);
  ASSERT_EQ(before.substr(44, 8), " 1000   ");
  // Month 3 starts at 52 + 2 * 8 = 68. The balance goes from 1000 to 1250, while the blank month
  // slot counts as 0 and becomes 250.
  PostAmount(*accounts_, record, 250, 3);
  std::string expected = before;
  expected.replace(44, 8, " 1250   ");
  expected.replace(68, 8, "     250");
  EXPECT_EQ(Raw(record), expected);
  // The two fields are added to separately: the balance is 1250 - 1500 = -250, the month 250 -
  // 1500 = -1250.
  PostAmount(*accounts_, record, -1500, 3);
  expected.replace(44, 8, "-250    ");
  expected.replace(68, 8, "   -1250");
  EXPECT_EQ(Raw(record), expected);
  // Month 12 is the last slot, at 52 + 11 * 8 = 140. The balance comes back to zero, and March is
  // left as it was.
  PostAmount(*accounts_, record, 250, 12);
  expected.replace(44, 8, " 0      ");
  expected.replace(140, 8, "     250");
  EXPECT_EQ(Raw(record), expected);
}

TEST_F(ChartTest, PostingReadsAnyAlignmentAndRefusesWhatDoesNotFit) {
  std::string bytes = Raw(6);
  bytes.replace(44, 8, "   99999");  // right-aligned, as another program may leave it
  bytes.replace(52, 8, "12      ");  // January left-aligned
  accounts_->Put(6, bytes);
  PostAmount(*accounts_, 6, 1, 1);
  EXPECT_EQ(Raw(6).substr(44, 8), " 100000 ");
  EXPECT_EQ(Raw(6).substr(52, 8), "      13");

  bytes = Raw(6);
  // The balance is at the largest value eight bytes can hold, so adding 1 must fail. January would
  // still fit, which shows that both new texts have to be ready before either is stored.
  bytes.replace(44, 8, "99999999");
  accounts_->Put(6, bytes);
  EXPECT_THROW(PostAmount(*accounts_, 6, 1, 1), FieldOverflow);
  EXPECT_EQ(Raw(6), bytes);  // neither field changed
  bytes.replace(44, 8, "-9999999");
  accounts_->Put(6, bytes);
  // February is blank and could take the -1, but the balance would become -10000000, nine
  // characters long.
  EXPECT_THROW(PostAmount(*accounts_, 6, -1, 2), FieldOverflow);
  EXPECT_EQ(Raw(6), bytes);
  const std::string header = Raw(1);
  // Record 1 is the header. Posting there would write amounts over bytes that belong to no
  // account, so it is refused and the header stays unchanged.
  EXPECT_THROW(PostAmount(*accounts_, 1, 100, 1), RunTimeError);
  EXPECT_EQ(Raw(1), header);

  // A month that names no slot (a date such as "13XX26" or "00" from a damaged slot) would
  // write over the balance or the reserved field beside the twelve slots.
  for (int month : {0, 13, -1, 99}) {
    SCOPED_TRACE(month);
    try {
      PostAmount(*accounts_, 6, 100, month);
      ADD_FAILURE() << "posted";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number, 5);
    }
    EXPECT_EQ(Raw(6), bytes);
    EXPECT_THROW(AccountRecord::Decode(bytes).MonthCents(month), RunTimeError);
    EXPECT_THROW(AccountRecord::Decode(bytes).BudgetCents(month), RunTimeError);
  }
}

TEST_F(ChartTest, DamagedChainsStopWithAnError) {
  // Offset 26 is the link by number and 31 the link by name. Damage to one leaves the other chain
  // whole, so the name tests below are not affected by the loop made first.
  auto relink = [&](int record, size_t at, const char* link) {
    std::string bytes = Raw(record);
    bytes.replace(at, 5, link);
    accounts_->Put(record, bytes);
  };
  auto expect_63 = [](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number, kErrBadRecordNumber);
    }
  };
  relink(9, 26, "    4");  // 400100 points back to 400000: a loop
  // The search starts at head 4 and goes 4, 9, 4 and so on. Both numbers are below 799999, so
  // without a check for loops nothing would end it.
  expect_63([&] { FindAccount(*accounts_, "799999"); });
  expect_63([&] { AccountsByNumber(*accounts_); });
  relink(10, 31, "    6");  // Rentals points back to Building Fund
  // "zzz" sorts behind all the names in the chart, which forces the search through the damaged
  // link in record 10.
  expect_63([&] { FindNameSlot(*accounts_, "zzz"); });
  expect_63([&] { FindInNameChain(*accounts_, "999999"); });
  // The header holds no account, so a link to record 1 is as bad as one outside the file.
  relink(10, 31, "    1");  // to the header
  expect_63([&] { FindNameSlot(*accounts_, "zzz"); });
  relink(10, 31, "   -3");
  expect_63([&] { FindNameSlot(*accounts_, "zzz"); });
  // A link past the end of the file: an insert there would grow the file by blank records.
  relink(10, 31, " 9000");
  expect_63([&] { FindNameSlot(*accounts_, "zzz"); });
}

TEST(CreateAccountsFileTest, WritesHeadsAndAccountsOnBothChains) {
  MemoryFiles files;
  auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  // The heads come first and take records 2 to 5, the others records 6 to 8 in the order given.
  // The chains are threaded by value all the same: 101000, listed last, comes second by number,
  // and "Cash" comes second by name.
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

  auto vendors = files.OpenRandom(kVendorDat, kVendorRecordLength);
  CreateVendorFile(*vendors);
  // A new vendor file is a header alone, with a count of 0.
  EXPECT_EQ(vendors->Get(1), "     0" + std::string(132, ' '));
}

// In order, the charts lack the head 800000, have two heads exchanged, contain a five-digit
// number, and repeat 200000.
TEST(CreateAccountsFileTest, RefusesAChartWithoutItsHeadsOrWithTwins) {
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
    // The whole chart must be checked before the first write, so that a refusal leaves an empty
    // file and not half a chart.
    EXPECT_EQ(accounts->Length(), 0);
  }
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

// The amounts a walk reads from the bytes in hand are those of the hand-made record.
TEST(ChainWalkTest, AmountsComeFromTheRecordInHand) {
  MemoryFiles files;
  auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  std::string record = HandMadeAccount();
  // The hand-made record links to record 12, which this file does not have. With 0 the walk
  // consists of record 2 alone.
  record.replace(26, 5, "    0");  // the end of the chain
  accounts->Put(2, record);
  // The starting record is passed in, so the walk works here although no header was written.
  ChainWalk walk(*accounts, ChainWalk::Order::kNumber, 2);
  ASSERT_TRUE(walk.Next());
  EXPECT_EQ(walk.BeginningCents(), 150000);
  EXPECT_EQ(walk.MonthCents(1), 1250);
  EXPECT_EQ(walk.MonthCents(2), 0);
  EXPECT_EQ(walk.MonthCents(3), -500);
  EXPECT_EQ(walk.BudgetCents(1), 120000);
  EXPECT_EQ(walk.BudgetCents(12), 0);
  EXPECT_EQ(walk.FundValue(), 3);
  // Month 13 is refused as in AccountRecord, and the failed read leaves the walk usable: the next
  // step still finds the end of the chain.
  EXPECT_THROW(walk.MonthCents(13), RunTimeError);
  EXPECT_FALSE(walk.Next());
}

}  // namespace
}  // namespace pews
