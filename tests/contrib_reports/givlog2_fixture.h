#pragma once
// A small installation for GIVLOG2's dialogue tests: SYSFL.DAT with the pledge accounts,
// church.dat, ACCOUNTS.DAT with the contribution accounts, members with envelopes and pledges,
// and the COMMON block the contribution menu hands over.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "common/system_files.h"
#include "contrib_reports/givlog2.h"
#include "formats/file_set.h"
#include "support/accounts_fixture.h"
#include "support/common_blocks.h"
#include "support/member_fixture.h"
#include "support/test_machine.h"

namespace pews {

class Givlog2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    AccountsFixture(tm.files())
        .Add("200801", "GENERAL FUND")
        .Add("200802", "BUILDING FUND")
        .Add("200805", "MISSIONS")
        .Add("200807", "EASTER OFFERING")
        .Write();
    WriteSysfl({"200801", "200802", "200805"});
    tm.temp().WriteFile("church.dat", EncodeChurchName("FIRST CHURCH") + std::string(80, ' '));
    common = DatedBlock();
    common.InstallOptions = "00";
    common.DataFileOption = "0";
    for (int scheme : {kSchemeMenu, kSchemeReport, kSchemeWindow}) {
      for (int role = 1; role <= 7; ++role) common.ColourTable[scheme][role] = role + 8;
      common.ColourTable[scheme][kRoleBackground] = scheme;
    }
  }

  // SYSFL.DAT records 17-19 (the pledge accounts) and the third character of record 29.
  void WriteSysfl(const std::vector<std::string>& pledge_accounts, char printer_option = 'N') {
    std::string sysfl(40 * 6, ' ');
    for (size_t k = 0; k < pledge_accounts.size(); ++k) {
      sysfl.replace((16 + k) * 6, pledge_accounts[k].size(), pledge_accounts[k]);
    }
    sysfl[28 * 6 + 2] = printer_option;
    tm.temp().WriteFile("SYSFL.DAT", sysfl);
  }

  // Writes the member and envelope files of `givers` (member numbers 1, 2, ... in their order)
  // and sets the index counts of the block.
  void WriteMembers(const std::vector<FixtureMember>& givers, int free_entries = 0) {
    WriteGivers(tm.files(), common, givers, free_entries);
  }

  // Runs GIVLOG2 as the contribution menu starts it for `menu_choice` on `keys`; returns the
  // program started at the end.
  std::string Run(int menu_choice, const std::string& keys) {
    common.MenuChoice = static_cast<float>(menu_choice);
    tm.SetKeys(keys);
    return RunProgram(tm.machine(), common, RunGivlog2);
  }

  std::string File(const std::string& name) { return tm.temp().ReadFile(name); }

  TestMachine tm;
  CommonBlock common;
};

// The heading of a report page in a file: the church centred, the date, the title, the page,
// the rules and the column lines as given (each without its CR LF).
inline std::string FileHeading(const std::string& title_line,
                               const std::vector<std::string>& column_lines) {
  const std::string rule(79, '-');
  std::string text = std::string(33, ' ') + "FIRST CHURCH\r\n" + title_line + "\r\n" + rule + "\r\n";
  for (const std::string& line : column_lines) text += line + "\r\n";
  return text + rule + "\r\n";
}

// The end of a report in a file: an empty line, the end mark at column 30, a form feed.
inline const std::string kFileEnd = "\r\n" + std::string(29, ' ') + "-- END OF REPORT --\r\n\f";

// `text` at `column` of a line, after what the line already holds.
inline std::string& At(std::string& line, int column, const std::string& text) {
  if (line.size() < static_cast<size_t>(column - 1)) line.resize(static_cast<size_t>(column - 1), ' ');
  line += text;
  return line;
}

// One report line: each text at its column; L adds the CR LF.
using Items = std::vector<std::pair<int, std::string>>;
inline std::string T(const Items& items) {
  std::string line;
  for (const auto& [column, text] : items) At(line, column, text);
  return line;
}
inline std::string L(const Items& items) { return T(items) + "\r\n"; }

}  // namespace pews
