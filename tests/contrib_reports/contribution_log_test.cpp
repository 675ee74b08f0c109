// The contribution log: the range fields, the listing rules, the total and the ranges, byte for
// byte in a file; and the totals of a sample church's year against what it posted to the
// accounts.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contrib_reports/givlog2_fixture.h"
#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "common/menu_block.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "platform/settings.h"
#include "support/common_blocks.h"

namespace pews {
namespace {

// Expected report texts are built here from column and text pairs, and contributions are filed
// straight into the data files. GIVLOG2 then runs on a scripted string of keys, and its file,
// screen snapshots or printer text are compared with those texts. Contributions have to be filed
// before Run, since the report reads what is on disk at that time. The fixture tests work on a few
// hand-made givers. The sample church test sets up its own installation and machine, and checks
// the log's totals against the month slots of the accounts.
const std::string kHeading = FileHeading(
    T({{2, "12/22/26"}, {25, "CONTRIBUTION LOG REPORT"}, {72, "Page 1"}}),
    {T({{8, "Envelope"}, {20, "Trans"}, {31, "Date"}, {42, "Account"}}),
     T({{9, "number"}, {19, "number"}, {29, "occurred"}, {42, "number"}, {57, "Amount"}})});

// One entry line: the envelope and the transaction when given (empty: not printed).
std::string Entry(const std::string& envelope, const std::string& transaction,
                  const std::string& date, const std::string& code, const std::string& amount) {
  // An omitted number needs no filler: T pads up to the next column, so a line without envelope
  // and transaction starts with 28 spaces and its date still stands at column 29. The callers pass
  // the texts already padded, the amount 12 wide.
  Items items;
  if (!envelope.empty()) items.push_back({10, envelope});
  if (!transaction.empty()) items.push_back({19, transaction});
  items.push_back({29, date});
  items.push_back({42, "200.8" + code});
  items.push_back({54, amount});
  return L(items);
}

// With four range lines this makes seven lines before the end of the report: empty, total, empty,
// ranges. The total must come in 12 wide, as in "   $1,294.00"; the sample church test cuts the
// same width out of the file.
std::string Summary(const std::string& total, const std::string& ranges) {
  return "\r\n" + L({{46, " TOTAL: " + total + " "}}) + "\r\n" + ranges + kFileEnd;
}

// The account ends are the two-digit codes alone, since 200.8 is put in front here: "02" gives
// 200.802. The other values are printed as given, so they must carry their leading zeros.
std::string Ranges(const std::string& t1, const std::string& t2, const std::string& e1,
                   const std::string& e2, const std::string& a1, const std::string& a2,
                   const std::string& d1, const std::string& d2) {
  return L({{10, "Transaction range: " + t1 + " thru " + t2}}) +
         L({{10, "Envelope range: " + e1 + " thru " + e2}}) +
         L({{10, "Account range: 200.8" + a1 + " thru 200.8" + a2}}) +
         L({{10, "Date range: " + d1 + " thru " + d2}});
}
// What [ENTER] at all eight range ends stands for; the dates span the whole open year, 2026.
const std::string kAllRanges = Ranges("00001", "99999", "0001", "9999", "01", "99",
                                      "01/01/26", "12/31/26");

// To CONLOG.TXT with every range at its default.
const std::string kAllDefaults = "F{ENTER}" + std::string("{ENTER}{ENTER}{ENTER}{ENTER}") +
                                 "{ENTER}{ENTER}{ENTER}{ENTER}";

// Each test starts from the same givers with nothing filed; Give and Cancel then shape the data
// before Run. The records they take are file positions, not envelope numbers: Give(2, ...) is for
// BAKER, whose envelope is 9.
class ContributionLog : public Givlog2Test {
 protected:
  // Envelope 4 ADAMS ANN (record 1), envelope 9 BAKER BOB (record 2), envelope 12 CARTER CAL
  // without contributions; one free entry.
  void SetUp() override {
    // The base goes first: it assigns the whole COMMON block, which would wipe out the index
    // counts that WriteMembers sets in it.
    Givlog2Test::SetUp();
    WriteMembers({Giver("ADAMS", "ANN", 4), Giver("BAKER", "BOB", 9), Giver("CARTER", "CAL", 12)},
                 1);
    // Opened once the member files are written, and kept open for the whole test because Give and
    // Cancel work through these two handles.
    memcon_ = tm.files().OpenRandom(kMemconDat, kMemconRecordLength);
    env_ = tm.files().OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  }
  // Files a contribution for the envelope at ENV.NDX record `record`.
  void Give(int record, int transaction, const std::vector<ContributionLine>& lines,
            const std::string& date) {
    // The entry is decoded from the file on each call, so a second contribution for the same
    // envelope starts from what the first one left there.
    EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env_->Get(record));
    AppendContribution(*memcon_, *env_, entry, record, transaction, lines, date, block_);
    // The counters get this contribution's number as it is, without comparing it with an earlier
    // one. The tests therefore file their transactions in ascending order, whatever the dates.
    WriteCounters(*tm.files().OpenRandom("TRANSCON.DAT", 73), 0, transaction, *memcon_, block_);
  }
  // Cancels slot `slot` (1..6) of MEMCON.DAT record `record`, as a correction does.
  void Cancel(int record, int slot) {
    // A slot is 21 characters wide and its amount is the 8 characters from offset 7: slot 1 has
    // offsets 7 to 14, slot 2 has 28 to 35, slot 6 has 112 to 119. Eight characters replace eight,
    // so the other slots keep their places.
    std::string block = memcon_->Get(record);
    block.replace(static_cast<size_t>(21 * (slot - 1) + 7), 8, "00000000");
    memcon_->Put(record, block);
  }
  std::unique_ptr<RandomFile> memcon_, env_;
  // Shared by the appends of a test and by WriteCounters. It starts at 2, the record that
  // Cancel(2, 1) takes for ADAMS's first block.
  int block_ = 2;
};

// The order is by envelope, so ADAMS's transactions 2 and 3 come before BAKER's transaction 1. A
// block has six slots, so BAKER's seventh line, the $1,250.00, proves that the next block is read
// too. In cents, 126900 + 1500 + 1000 gives the total of 129400.
TEST_F(ContributionLog, AllDefaultsListEveryEntryEnvelopeByEnvelope) {
  // BAKER's seven-line contribution fills a block and goes on into the next; ADAMS's two.
  Give(2, 1, {{1, 500}, {2, 250}, {3, 100}, {5, 1000}, {1, 20}, {2, 30}, {7, 125000}}, "010426");
  Give(1, 2, {{1, 1500}}, "011126");
  Give(1, 3, {{2, 700}, {5, 300}}, "123126");
  EXPECT_EQ(Run(7, kAllDefaults), "CONTRIB");
  const std::string expected =
      kHeading + "\r\n" + Entry("   4", "    2", "01/11/26", "01", "      $15.00") +
      Entry("", "    3", "12/31/26", "02", "       $7.00") +
      Entry("", "", "12/31/26", "05", "       $3.00") + "\r\n" +
      Entry("   9", "    1", "01/04/26", "01", "       $5.00") +
      Entry("", "", "01/04/26", "02", "       $2.50") +
      Entry("", "", "01/04/26", "03", "       $1.00") +
      Entry("", "", "01/04/26", "05", "      $10.00") +
      Entry("", "", "01/04/26", "01", "       $0.20") +
      Entry("", "", "01/04/26", "02", "       $0.30") +
      Entry("", "", "01/04/26", "07", "   $1,250.00") +
      Summary("   $1,294.00", kAllRanges);
  EXPECT_EQ(File("CONLOG.TXT"), expected);
}

// With the $5.00 cancelled, the envelope and transaction numbers must move to the $2.50 line, now
// the first one listed. The total leaves the cancelled amount out as well: 250 + 100 + 900 = 1250
// cents.
TEST_F(ContributionLog, ZeroAmountsAreSkippedAndTheSlotsAfterThemStillRead) {
  Give(1, 1, {{1, 500}, {2, 250}, {5, 100}}, "030126");
  Cancel(2, 1);  // the first slot of ADAMS's block, the two after it stay
  Give(1, 2, {{1, 900}}, "030826");
  EXPECT_EQ(Run(7, kAllDefaults), "CONTRIB");
  const std::string expected =
      kHeading + "\r\n" + Entry("   4", "    1", "03/01/26", "02", "       $2.50") +
      Entry("", "", "03/01/26", "05", "       $1.00") +
      Entry("", "    2", "03/08/26", "01", "       $9.00") + Summary("      $12.50", kAllRanges);
  EXPECT_EQ(File("CONLOG.TXT"), expected);
}

TEST_F(ContributionLog, RangesSelectByTransactionEnvelopeAccountAndDate) {
  // The dates sit close to the ends under test: 11/30 falls just outside December, while 12/01 and
  // 12/31 are its first and last days. Transaction 5 is the last filed but dated January, so date
  // and transaction ranges pick different entries.
  Give(1, 1, {{1, 500}, {2, 250}}, "113026");
  Give(1, 2, {{1, 600}, {2, 350}}, "120126");
  Give(2, 3, {{1, 700}}, "121526");
  Give(2, 4, {{2, 800}}, "123126");
  Give(1, 5, {{2, 900}}, "010426");
  struct Case {
    const char* Name;
    std::string Keys;  // the eight range ends
    std::string Lines;
    std::string Ranges;
  };
  // A field filled to its last digit ends without [ENTER], so 12011231 answers both date ends and
  // 0009 is complete before the next 9. In the second case the account range runs from 02 to 99;
  // just account 02 is listed because transactions 2 to 4 hold no higher code.
  const Case cases[] = {
      {"December: 12/01 thru 12/31 lists only December entries of the open year",
       "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}12011231",
       "\r\n" + Entry("   4", "    2", "12/01/26", "01", "       $6.00") +
           Entry("", "", "12/01/26", "02", "       $3.50") + "\r\n" +
           Entry("   9", "    3", "12/15/26", "01", "       $7.00") +
           Entry("", "    4", "12/31/26", "02", "       $8.00"),
       Ranges("00001", "99999", "0001", "9999", "01", "99", "12/01/26", "12/31/26")},
      {"short values are padded with zeros; account 02 only",
       "2{ENTER}4{ENTER}{ENTER}{ENTER}02{ENTER}{ENTER}{ENTER}",
       "\r\n" + Entry("   4", "    2", "12/01/26", "02", "       $3.50") + "\r\n" +
           Entry("   9", "    4", "12/31/26", "02", "       $8.00"),
       Ranges("00002", "00004", "0001", "9999", "02", "99", "01/01/26", "12/31/26")},
      {"envelope 9 only, the field ended by its fourth digit",
       "{ENTER}{ENTER}00099{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}",
       "\r\n" + Entry("   9", "    3", "12/15/26", "01", "       $7.00") +
           Entry("", "    4", "12/31/26", "02", "       $8.00"),
       Ranges("00001", "99999", "0009", "0009", "01", "99", "01/01/26", "12/31/26")},
      {"a thru end below its from end lists nothing", "5{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}",
       "", Ranges("00005", "00001", "0001", "9999", "01", "99", "01/01/26", "12/31/26")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Run(7, "F{ENTER}" + c.Keys), "CONTRIB");
    const std::string text = File("CONLOG.TXT");
    // This has to stop the case on failure: the substr below throws when the text is shorter than
    // the heading.
    ASSERT_EQ(text.substr(0, kHeading.size()), kHeading);
    // The match begins at the line end of the empty line before the total, so the last entry keeps
    // its own CR LF in the compared part. When nothing is listed, the match lies right behind the
    // heading and that part is empty.
    const size_t total = text.find("\r\n" + std::string(45, ' ') + " TOTAL:", kHeading.size());
    ASSERT_NE(total, std::string::npos) << text;
    EXPECT_EQ(text.substr(kHeading.size(), total - kHeading.size()), c.Lines);
    EXPECT_NE(text.find(c.Ranges), std::string::npos) << text;
  }
}

TEST_F(ContributionLog, RangeFieldsTakeDigitsOnlyAndGoBackOneField) {
  // An entry that would be listed, so the missing CONLOG.TXT at the end is due to [ESC] and not to
  // a lack of data.
  Give(1, 1, {{1, 500}}, "060126");
  // Backspace at the transaction range's "from" goes back to the output question; "-" is not
  // taken and the fifth digit ends the field; backspace at the "thru" goes back to the "from",
  // asked again from empty.
  EXPECT_EQ(Run(7, "F{ENTER}{BS}F{ENTER}-12345{BS}2{ENTER}{SNAP}{ESC}"), "CONTRIB");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("║    Transaction numbers: 00002 thru _____"), std::string::npos) << snap;
  EXPECT_FALSE(tm.files().Exists("CONLOG.TXT"));
}

TEST_F(ContributionLog, RunsWithoutPledgeAccounts) {
  // Replaces the SYSFL.DAT of SetUp by one with blank pledge accounts. Account 04 is not among the
  // accounts SetUp adds either, yet its contribution is listed.
  WriteSysfl({});
  Give(1, 1, {{4, 2500}}, "060126");
  EXPECT_EQ(Run(7, kAllDefaults), "CONTRIB");
  EXPECT_EQ(File("CONLOG.TXT"), kHeading + "\r\n" +
                                    Entry("   4", "    1", "06/01/26", "04", "      $25.00") +
                                    Summary("      $25.00", kAllRanges));
}

// The sample church's year: the log's total of each month agrees with what the year posted to
// account 100000 in that month, and the log of each account and month with that account's slot.
TEST(ContributionLogOfASampleChurch, AgreesWithTheAccounts) {
  TempDir dir;
  InitOptions init;
  init.Church = "SAMPLE CHURCH";
  init.Year = "2026";
  init.Today = "122226";
  std::string error;
  ASSERT_TRUE(InitInstallation(dir.path(), init, &error)) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunDemoCommand(dir.path(), {"--members", "200"}, out, err), 0) << err.str();

  TestMachine tm;
  std::error_code ignored;
  // The copy below does not overwrite, so a file already standing in the machine's directory would
  // make it fail.
  std::filesystem::remove_all(tm.dir(), ignored);
  std::filesystem::copy(dir.path(), tm.dir(), std::filesystem::copy_options::recursive);
  CommonBlock common = InstalledBlock(tm);
  common.MenuChoice = 7;
  common.DataFileOption = "0";

  auto accounts = tm.files().OpenRandom(common.DataPath + kAccountsDat, kAccountsRecordLength);
  // Runs the log once into LOG.TXT and returns its total in cents. Four [ENTER]s leave the
  // transactions and envelopes at their defaults; the arguments must answer the other four range
  // ends, accounts first and then dates.
  auto log_total = [&](const std::string& accounts_keys, const std::string& dates) {
    tm.SetKeys("FLOG.TXT{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + accounts_keys + dates);
    EXPECT_EQ(RunProgram(tm.machine(), common, RunGivlog2), "CONTRIB");
    const std::string text = tm.temp().ReadFile("LOG.TXT");
    const size_t at = text.find(" TOTAL: ");
    EXPECT_NE(at, std::string::npos);
    // " TOTAL: " is 8 characters long and the amount behind it 12. Keeping just the digits turns "
    // $1,294.00" into 129400, which is the amount in cents.
    const std::string amount = text.substr(at + 8, 12);
    std::string digits;
    for (char c : amount) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return FieldValue(digits);
  };
  // Entry 0 is a filler so that the month itself is the index; February has 28 days because 2026
  // is no leap year.
  const char* const last_day[] = {"", "31", "28", "31", "30", "31", "30",
                                  "31", "31", "30", "31", "30", "31"};
  int64_t year = 0;
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const std::string mm = ZeroPadded(month, 2);
    // February gives 02010228, which fills both date fields without an [ENTER].
    const std::string dates = mm + "01" + mm + last_day[month];
    const int64_t logged = log_total("{ENTER}{ENTER}", dates);
    EXPECT_EQ(logged, ReadAccount(*accounts, kFirstSectionHead).MonthCents(month));
    year += logged;
  }
  // Without this the test would also pass on a year with no contributions, zero agreeing with zero
  // in every month.
  EXPECT_GT(year, 0);
  // Each contribution account, month by month, against its month slots.
  ChainWalk walk(*accounts, ChainWalk::Order::kNumber, kIncomeHead);
  int checked = 0;
  while (walk.Next()) {
    const std::string number(walk.Number());
    // 200800 is passed over: its code 00 lies below 01, where the log's account range starts by
    // default.
    if (number.substr(0, 4) != "2008" || number == "200800") continue;
    const AccountRecord account = walk.Current().Account;
    const std::string code = number.substr(4, 2);
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(number + " month " + std::to_string(month));
      const std::string mm = ZeroPadded(month, 2);
      // The code typed twice fills both ends of the account range: for 200805 the keys are 0505,
      // and the log then holds that account alone.
      EXPECT_EQ(log_total(code + code, mm + "01" + mm + last_day[month]),
                account.MonthCents(month));
    }
    ++checked;
  }
  // Guards the loop above, which would check nothing and still pass if the walk met no
  // contribution accounts.
  EXPECT_GT(checked, 2);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

// Each contribution has one line and transaction t is worth t dollars, so number and amount
// together show which entry stands where. The 51st opens page 2 and prints envelope 4 again,
// though the envelope has not changed.
TEST_F(ContributionLog, APageTakesFiftyLinesAndTheNextBeginsWithItsEnvelope) {
  for (int t = 1; t <= 60; ++t) Give(1, t, {{1, 100 * t}}, "020126");
  EXPECT_EQ(Run(7, kAllDefaults), "CONTRIB");
  const std::string text = File("CONLOG.TXT");
  const size_t feed = text.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string first = text.substr(0, feed);
  // The empty line and 50 entries, then the page is full.
  EXPECT_NE(first.find(Entry("", "   50", "02/01/26", "01", "      $50.00")), std::string::npos);
  EXPECT_EQ(first.find("   51     02/01/26"), std::string::npos);
  std::string second_heading = kHeading;
  second_heading.replace(second_heading.find("Page 1"), 6, "Page 2");
  const std::string second =
      second_heading + "\r\n" + Entry("   4", "   51", "02/01/26", "01", "      $51.00");
  EXPECT_EQ(text.substr(feed + 1, second.size()), second);
}

// The snapshot is taken at the pause, before [ESC]; the screen read at the end is the one left
// after the program has finished.
TEST_F(ContributionLog, EscapeAtADisplayPauseStopsWithoutTheEndMark) {
  for (int t = 1; t <= 20; ++t) Give(1, t, {{1, 100}}, "020126");
  EXPECT_EQ(Run(7, "D{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ESC}"),
            "CONTRIB");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("   --  [ENTER] to continue or [ESC] to abort --"), std::string::npos) << snap;
  // The empty line and 15 entries fill the display's page.
  EXPECT_NE(snap.find("   15     02/01/26"), std::string::npos) << snap;
  EXPECT_EQ(snap.find("   16     02/01/26"), std::string::npos) << snap;
  EXPECT_EQ(tm.ScreenText().find("END OF REPORT"), std::string::npos);
}

TEST_F(ContributionLog, TheTotalAndRangesThatWouldRunOffTheScreenBeginTheNextPage) {
  // The empty line and 13 entries stand on rows 6-19: the seven closing lines have no room
  // above the pause row.
  for (int t = 1; t <= 13; ++t) Give(1, t, {{1, 100}}, "020126");
  EXPECT_EQ(Run(7, "D{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ENTER}{SNAP}"
                   "{ENTER}"),
            "CONTRIB");
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  // Must stop the test on failure, as screens[1] is read below. Rows count from 0 here: the 13th
  // entry on row 19 is first[18], and the pause row 25 is first[24].
  ASSERT_EQ(screens.size(), 2u) << tm.snapshots();
  const std::vector<std::string>& first = screens[0];
  const std::string last_entry = T({{19, "   13"}, {29, "02/01/26"}, {42, "200.801"}});
  EXPECT_EQ(first[18].substr(0, last_entry.size()), last_entry);
  const std::string pause = T({{20, "--  [ENTER] to continue or [ESC] to abort --"}});
  EXPECT_EQ(first[24].substr(0, pause.size()), pause);
  const std::vector<std::string>& last = screens[1];
  EXPECT_EQ(last[0].substr(0, 47), " 12/22/26               CONTRIBUTION LOG REPORT");
  EXPECT_EQ(last[0].substr(71, 6), "Page 2");
  EXPECT_EQ(last[6].substr(0, 66), T({{46, " TOTAL:       $13.00 "}}));
  EXPECT_EQ(last[11].substr(0, 43), T({{10, "Date range: 01/01/26 thru 12/31/26"}}));
  const std::string end_mark = T({{19, "-- END OF REPORT... [ENTER] to continue --"}});
  EXPECT_EQ(last[24].substr(0, end_mark.size()), end_mark);
}

// [F1] directly follows the last range end in the keys, so it is met once the report is under way.
// The aborted mark must then stand in place of the end mark, not in addition to it.
TEST_F(ContributionLog, F1OnThePrinterAbortsTheReport) {
  Give(1, 1, {{1, 100}}, "020126");
  EXPECT_EQ(Run(7, "P{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{F1}Y"), "CONTRIB");
  const std::string& printed = tm.printer().Text;
  EXPECT_NE(printed.find("** REPORT ABORTED **"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("END OF REPORT"), std::string::npos);
}

}  // namespace
}  // namespace pews
