// The statements after the turn of the year, on the sample church of 2026 closed in its last week:
// an envelope that gave all through 2026 has a statement of 2027 with nothing in it, and once the
// first Sunday's envelope is filed in January, that gift alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/env_index.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "statements/givstmt.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

class GivstmtNewYear : public ::testing::Test {
 protected:
  void SetUp() override {
    TempDir church;
    InitOptions o;
    o.Church = "FIRST CHURCH";
    o.Year = "2026";
    o.Today = "122726";
    std::string error;
    ASSERT_TRUE(InitInstallation(church.path(), o, &error)) << error;
    church.WriteFile(kPewsIni,
                     WithSetting(church.ReadFile(kPewsIni), "installation", "today", "122726"));
    {
      std::optional<SetupInstallation> setup = OpenSetupInstallation(church.path(), &error);
      ASSERT_TRUE(setup && MakeDemoChurch(*setup, 30, &error)) << error;
    }
    // The last Sunday's deposit slip printed, as the office does before the turn.
    fs::remove(church.path() / "data/DEPSLIP.SPL");
    fs::remove(church.path() / "data/GIVSUM.SPL");
    std::ostringstream out, err;
    ASSERT_EQ(RunCloseYearCommand(church.path(), {}, out, err), 0) << err.str();
    fs::copy(church.path(), tm.dir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    tm.temp().WriteFile(kPewsIni,
                        WithSetting(tm.temp().ReadFile(kPewsIni), "installation", "today", "010327"));
    tm.SetToday("010327");
    common = InstalledBlock(tm);
    // The first envelope that gave in 2026, from the ENV.NDX kept by the closing.
    const std::string closed = tm.temp().ReadFile("closed-years/2026/system/ENV.NDX");
    for (size_t at = 0; at + kEnvNdxRecordLength <= closed.size() && envelope == 0;
         at += kEnvNdxRecordLength) {
      const EnvelopeIndexEntry e =
          EnvelopeIndexEntry::Decode(std::string_view(closed).substr(at, kEnvNdxRecordLength));
      if (e.EnvelopeNumber != kFreeEnvelope && e.FirstContribution > 0) envelope = e.EnvelopeNumber;
    }
    ASSERT_NE(envelope, 0);
  }

  // The rows of the envelope's statement to STMT.TXT, for the year to date, non-givers
  // included: its detail lines, its month rows and, per account of the pledge summary, the
  // amount given.
  struct Rows {
    std::vector<std::string> Details, Months, Given;
  };
  Rows Statement() {
    const std::string number = std::to_string(envelope) + "{ENTER}";
    tm.SetKeys("FSTMT.TXT{ENTER}" + number + number + "D{ENTER}{ENTER}Y{ENTER}{ENTER}");
    EXPECT_EQ(RunProgram(tm.machine(), common, RunGivstmt), "PEWS");
    std::istringstream text(tm.temp().ReadFile(common.DataPath + "STMT.TXT"));
    Rows rows;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 17 && line.compare(0, 9, std::string(9, ' ')) == 0 && line[11] == '/' &&
          line[14] == '/') {
        rows.Details.push_back(line);
      } else if (line.size() > 14 && line[0] == ' ' && line[13] == ':') {
        rows.Months.push_back(line);
      } else if (line.compare(0, 4, "GENE") == 0 || line.compare(0, 4, "BUIL") == 0) {
        std::istringstream fields(line.substr(20));
        std::vector<std::string> amounts{std::istream_iterator<std::string>(fields), {}};
        rows.Given.push_back(line.substr(0, 20) + (amounts.size() == 4 ? amounts[2] : line));
      }
    }
    return rows;
  }

  TestMachine tm;
  CommonBlock common;
  int envelope = 0;
};

TEST_F(GivstmtNewYear, StatementsOfTheNewYearHoldOnlyItsOwnGifts) {
  Rows rows = Statement();
  EXPECT_EQ(rows.Details, std::vector<std::string>{});
  EXPECT_EQ(rows.Months, (std::vector<std::string>{
                             "          JAN:         $0.00       $0.00       $0.00       $0.00",
                             " YEAR-TO-DATE:         $0.00       $0.00       $0.00       $0.00"}));
  EXPECT_EQ(rows.Given,
            (std::vector<std::string>{"GENERAL FUND        $0.00", "BUILDING FUND       $0.00"}));

  // The first Sunday: $25.00 to the general fund (code 01), cash.
  tm.SetKeys(std::to_string(envelope) + "{ENTER}25{ENTER}{ENTER}010327{ENTER}0125{ENTER}{ENTER}Y" +
             "{ESC}I");
  ASSERT_EQ(RunProgram(tm.machine(), common, RunPewcon), "PEWS");
  rows = Statement();
  EXPECT_EQ(rows.Details,
            std::vector<std::string>{
                "         01/03/27     GENERAL FUND                   25.00          1"});
  EXPECT_EQ(rows.Months, (std::vector<std::string>{
                             "          JAN:        $25.00       $0.00       $0.00      $25.00",
                             " YEAR-TO-DATE:        $25.00       $0.00       $0.00      $25.00"}));
  EXPECT_EQ(rows.Given,
            (std::vector<std::string>{"GENERAL FUND        $25.00", "BUILDING FUND       $0.00"}));
}

}  // namespace
}  // namespace pews
