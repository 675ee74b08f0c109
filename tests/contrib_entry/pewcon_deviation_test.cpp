// The deviation check against the giver's last six transactions, and the exception report.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"

namespace pews::pewcon {
namespace {

// A MEMCON.DAT block made by hand: slots of (transaction, code, amount text, date), then the
// next-block field.
std::string Block(const std::vector<std::string>& slots, const std::string& next) {
  std::string block;
  for (const std::string& s : slots) block += s;
  block.resize(126, ' ');
  return block + next;
}
std::string S(int t, const std::string& amount) {
  char number[6];
  std::snprintf(number, sizeof number, "%05d", t);
  return std::string(number) + "01" + amount + "120626";
}

class PewconDeviationTest : public PewconTest {
 protected:
  // Gives envelope 12 (ENV.NDX record 2) the chain `blocks` from record 2 and the journal
  // `last_transaction`.
  void GiveHistory(const std::vector<std::string>& blocks, int last_transaction) {
    WriteMembers();
    std::string memcon = std::string(126, ' ') + Fit(std::to_string(1 + blocks.size()), 5);
    for (const std::string& b : blocks) memcon += b;
    tm.temp().WriteFile("MEMCON.DAT", memcon);
    std::string env = File("ENV.NDX");
    env[49 + 4] = 2;
    env[49 + 5] = 0;
    tm.temp().WriteFile("ENV.NDX", env);
    std::string t = " " + std::to_string(last_transaction);
    t.resize(6, ' ');
    tm.temp().WriteFile("TRANSCON.DAT", " 0    " + t + std::string(61, ' '));
  }
  static std::string Fit(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  }
  std::string SixOfOneHundred() {
    return Block({S(1, "00010000"), S(2, "00010000"), S(3, "00010000"), S(4, "00010000"),
                  S(5, "00010000"), S(6, "00010000")},
                 "00000");
  }
};

const std::string kDeviates = "AMOUNT DEVIATES BY MORE THAN +-15% OF AVERAGE CONTRIBUTION OF ";

TEST_F(PewconDeviationTest, FiveEarlierTransactionsNeverChecked) {
  GiveHistory({Block({S(1, "00010000"), S(2, "00010000"), S(3, "00010000"), S(4, "00010000"),
                      S(5, "00010000")},
                     "00000")},
              5);
  EXPECT_EQ(Run(OneLine("12", "500", "122026", "01") + "{ESC}I"), "PEWS");
  // Filed at once in the sixth slot, no exception report question.
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(105, 21),
            S(6, "00050000").substr(0, 15) + "122026");
  EXPECT_EQ(tm.printer().Text, "");
}

TEST_F(PewconDeviationTest, FifteenPercentIsFlaggedAndFourteenNinetyNineIsNot) {
  GiveHistory({SixOfOneHundred()}, 6);
  // 114.99 is filed without a word.
  Run(OneLine("12", "114.99", "122026", "01") + "{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 3, 131).substr(0, 15),
            "0000701"
            "00011499");
  // 115.00 on the same history gets the warning and the prompt, and nothing is written yet.
  GiveHistory({SixOfOneHundred()}, 6);
  Run(OneLine("12", "115", "122026", "01"));
  EXPECT_EQ(tm.Row(21), "   " + kDeviates + "     $100.00");
  EXPECT_EQ(tm.Row(22),
            std::string(14, ' ') + "Press [C] if entry is correct/press [R] to re-enter");
  EXPECT_EQ(File("MEMCON.DAT").size(), 131u * 2);
}

// With three pledge accounts the first pledge name stands at column 5 of row 22, under the
// prompt's start at column 15: the prompt row is blanked first, so no half name stays before it.
TEST_F(PewconDeviationTest, PromptRowShowsThePromptAlone) {
  GiveHistory({SixOfOneHundred()}, 6);
  std::string sysfl = File("SYSFL.DAT");
  sysfl.replace(17 * 6, 12, "200802200805");  // records 18 and 19
  tm.temp().WriteFile("SYSFL.DAT", sysfl);
  std::string env = File("ENV.NDX");
  env.replace(49 + 6, 7, " 52000 ");  // envelope 12: $520.00 to the first pledge account
  tm.temp().WriteFile("ENV.NDX", env);
  Run("12{ENTER}115{ENTER}{ENTER}122026{ENTER}01{SNAP}115{ENTER}{ENTER}Y");
  EXPECT_NE(tm.snapshots().find("\n    GENERAL FUND"), std::string::npos) << tm.snapshots();
  EXPECT_EQ(tm.Row(22),
            std::string(14, ' ') + "Press [C] if entry is correct/press [R] to re-enter");
}

TEST_F(PewconDeviationTest, ReenterDropsTheContributionAndConfirmedOnesAreReported) {
  GiveHistory({SixOfOneHundred()}, 6);
  // 115 and [R]: nothing written; then 80 (-20 %) and [C]; then 130 ([C]) against the average
  // of t2..t7, 96.66 (580.00 / 6 cut to cents): 34.49 %.
  const std::string keys = OneLine("12", "115", "122026", "01") + "R" +
                           OneLine("12", "80", "122026", "01") + "C" +
                           OneLine("12", "130", "121926", "01") + "C" + "{ESC}" + "YN" + "I";
  EXPECT_EQ(Run(keys), "PEWS");
  const std::string block = Record("MEMCON.DAT", 3, 131);
  EXPECT_EQ(block.substr(0, 21),
            "0000701"
            "00008000"
            "122026");
  EXPECT_EQ(block.substr(21, 21),
            "0000801"
            "00013000"
            "121926");
  // The report: 12/19 before 12/22; member 1 is envelope 12's member.
  const std::string& paper = tm.printer().Text;
  const std::string line_1219 = "   12/19:" + std::string(4, ' ') + "  12" + std::string(7, ' ') +
                                "  34.5 " + std::string(4, ' ') + "      $96.66" +
                                std::string(4, ' ') + "     $130.00" + std::string(7, ' ') +
                                "00001\r\n";
  const std::string line_1220 = "   12/20:" + std::string(4, ' ') + "  12" + std::string(7, ' ') +
                                "  20.0-" + std::string(4, ' ') + "     $100.00" +
                                std::string(4, ' ') + "      $80.00" + std::string(7, ' ') +
                                "00001\r\n";
  const size_t at_1219 = paper.find(line_1219);
  ASSERT_NE(at_1219, std::string::npos) << paper;
  EXPECT_EQ(paper.find("\r\n" + line_1220), at_1219 + line_1219.size());
  EXPECT_NE(paper.find(std::string(29, ' ') + "--  END OF REPORT  --\r\n\f"), std::string::npos);
}

TEST_F(PewconDeviationTest, CancelledEntriesCountIntoTheTransactionTheyFollow) {
  // t1 100, t2 cancelled, t3..t7 100: six transactions of 100 (t2 counts into t1). Were the
  // cancelled entry a transaction of its own, the average would be 83.33 and 84.00 no exception.
  GiveHistory({Block({S(1, "00010000"), S(2, "00000000"), S(3, "00010000"), S(4, "00010000"),
                      S(5, "00010000"), S(6, "00010000")},
                     "00003"),
               Block({S(7, "00010000")}, "00000")},
              7);
  Run(OneLine("12", "84", "122026", "01"));
  EXPECT_EQ(tm.Row(21), "   " + kDeviates + "     $100.00");
}

TEST_F(PewconDeviationTest, AverageOfZeroCentsIsNoBasisForTheCheck) {
  // t1 cancelled (a total of 0), then five of one cent: 5 cents / 6 cut to 0 cents. Dividing by
  // that average would fail; the contribution is filed without the check instead.
  GiveHistory({Block({S(1, "00000000"), S(2, "00000001"), S(3, "00000001"), S(4, "00000001"),
                      S(5, "00000001"), S(6, "00000001")},
                     "00000")},
              6);
  EXPECT_EQ(Run(OneLine("12", "50", "122026", "01") + "{ESC}I"), "PEWS");
  EXPECT_EQ(Record("MEMCON.DAT", 3, 131).substr(0, 15),
            "0000701"
            "00005000");
}

TEST_F(PewconDeviationTest, OptionLetterNSwitchesTheCheckOff) {
  WriteSysfl("NY");
  GiveHistory({SixOfOneHundred()}, 6);
  Run(OneLine("12", "500", "122026", "01") + "{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 3, 131).substr(0, 15),
            "0000701"
            "00050000");
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

TEST_F(PewconDeviationTest, ExceptionReportRestartsOnYAndIsSkippedOnN) {
  GiveHistory({SixOfOneHundred()}, 6);
  Run(OneLine("12", "200", "122026", "01") + "C{ESC}YYN" + "I");
  const std::string& paper = tm.printer().Text;
  const size_t first = paper.find("CONTRIBUTION EXCEPTION REPORT");
  ASSERT_NE(first, std::string::npos);
  const size_t second = paper.find("CONTRIBUTION EXCEPTION REPORT", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(paper.find("CONTRIBUTION EXCEPTION REPORT", second + 1), std::string::npos);
  EXPECT_NE(paper.find("  100.0 "), std::string::npos);

  GiveHistory({SixOfOneHundred()}, 6);
  tm.printer().Text.clear();
  EXPECT_EQ(Run(OneLine("12", "200", "122026", "01") + "C{ESC}NI"), "PEWS");
  EXPECT_EQ(tm.printer().Text, "");
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

TEST_F(PewconDeviationTest, ExceptionQuestionsStandOnRowTwenty) {
  GiveHistory({SixOfOneHundred()}, 6);
  Run(OneLine("12", "200", "122026", "01") + "C{ESC}");
  EXPECT_EQ(tm.Row(20), " Print contribution exception report? [Y/N]: _");
  for (int row : {19, 21}) EXPECT_EQ(tm.Row(row), "") << row;
  GiveHistory({SixOfOneHundred()}, 6);
  Run(OneLine("12", "200", "122026", "01") + "C{ESC}Y");
  EXPECT_EQ(tm.Row(20), "Restart printing of report? [Y/N]: _");
}

}  // namespace
}  // namespace pews::pewcon
