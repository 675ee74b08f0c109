#pragma once
// A small installation for GIVSTMT's tests: SYSFL.DAT with the statement switches, church.dat,
// a chart of the contribution accounts, members with envelopes and pledges, MEMCON.DAT chains
// written slot by slot from the layout, and the COMMON block a menu would hand over.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "common/report_output.h"
#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/contribution_walk.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "statements/givstmt.h"
#include "statements/statement.h"
#include "statements/statement_settings.h"
#include "support/accounts_fixture.h"
#include "support/common_blocks.h"
#include "support/member_fixture.h"
#include "support/test_machine.h"

namespace pews {

// A slot as it stands in MEMCON.DAT: transaction, code, cents, date MMDDYY.
inline std::string SlotOf(int transaction, int code, long long cents, const char* date) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d%02d%08lld%s", transaction, code, cents, date);
  return text;
}

class GivstmtTest : public ::testing::Test {
 protected:
  // Record 20 "N", record 32 `switches` (three letters, then the fiscal month in 5-6);
  // pledge accounts 200801 and 200802 in records 17 and 18.
  void WriteSysfl(const std::string& switches = "YYY 01", const std::string& hide = "N",
                  const std::vector<std::string>& pledge_accounts = {"200801", "200802"}) {
    std::string sysfl(40 * 6, ' ');
    for (size_t i = 0; i < pledge_accounts.size(); ++i) {
      sysfl.replace((16 + i) * 6, 6, pledge_accounts[i]);
    }
    sysfl.replace(19 * 6, hide.size(), hide);
    sysfl.replace(31 * 6, switches.size(), switches);
    tm.temp().WriteFile("SYSFL.DAT", sysfl);
  }

  void SetUp() override {
    WriteSysfl();
    tm.temp().WriteFile("church.dat", EncodeChurchName("FIRST CHURCH") + "12 MAIN STREET" +
                                          std::string(26, ' ') + "SPRINGFIELD, IL 62701" +
                                          std::string(19, ' '));
    AccountsFixture chart(tm.files());
    chart.Add("200801", "GENERAL FUND").Add("200802", "BUILDING FUND").Add("200805", "MISSIONS");
    chart.Write();
    common = DatedBlock();
    common.InstallOptions = "00";
    common.DataFileOption = "0";
    common.DaysPerMonth = "312831303130313130313031";
    for (int scheme : {kSchemeMenu, kSchemeReport, kSchemeWindow}) {
      for (int role = 1; role <= 7; ++role) common.ColourTable[scheme][role] = role + 8;
      common.ColourTable[scheme][kRoleBackground] = 1;
    }
  }

  // Writes the member and envelope files (member numbers 1, 2, ... in order) and the counts.
  void WriteMembers(const std::vector<FixtureMember>& givers) {
    members_ = WriteGivers(tm.files(), common, givers);
  }

  // Appends blocks of slots to MEMCON.DAT as the chain of `envelope` (blocks linked in order)
  // and points its ENV.NDX entry at the first.
  void WriteChain(int envelope, const std::vector<std::vector<std::string>>& blocks) {
    std::string& bytes = memcon_;
    if (bytes.empty()) bytes = std::string(126, ' ') + " 2   ";
    const int first = static_cast<int>(bytes.size() / kMemconRecordLength) + 1;
    for (size_t b = 0; b < blocks.size(); ++b) {
      std::string block;
      for (const std::string& slot : blocks[b]) block += slot;
      block.resize(126, ' ');
      char next[16];
      std::snprintf(next, sizeof next, "%05d",
                    b + 1 < blocks.size() ? first + static_cast<int>(b) + 1 : 0);
      bytes += block + next;
    }
    tm.temp().WriteFile("MEMCON.DAT", bytes);
    auto env = tm.files().OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    const int record = members_->EnvelopeRecord(envelope);
    EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
    entry.FirstContribution = first;
    env->Put(record, entry.Encode());
  }

  // Runs GIVSTMT on `keys`; returns the program started at the end.
  std::string Run(const std::string& keys) {
    tm.SetKeys(keys);
    return RunProgram(tm.machine(), common, RunGivstmt);
  }
  // The keys that print to the data file STMT.TXT: range, period keys, address, not given,
  // not pledged, then the message lines and an empty one.
  std::string ToFile(const std::string& options = "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}",
                     const std::string& message = "") {
    return "FSTMT.TXT{ENTER}" + options + message + "{ENTER}";
  }
  std::string Printed() { return tm.temp().ReadFile("STMT.TXT"); }

  // Settings as the start-up and the option box give them: pledge codes 01 and 02, the fiscal
  // year from `fiscal`, today 12/22/26, the period of positions 10-12 and the switches.
  static givstmt::StatementSettings Settings(int fiscal, const std::string& period,
                                             const std::string& switches, bool hide = false) {
    givstmt::StatementSettings s;
    s.TodayDate = "122226";
    s.ChurchName = "FIRST CHURCH";
    s.StatementSwitches = switches;
    s.HidePledgeRows = hide;
    s.FiscalStartMonth = fiscal;
    s.PledgeAccountCodes = {1, 2};
    s.DaysPerMonth = "312831303130313130313031";
    s.ContribYear = 26;
    s.ContribCentury = 2000;
    s.StatementOptions = "F00019999" + period;
    s.StatementOptions.resize(13, ' ');
    s.StatementOptions += "YY";
    s.StatementOptions.resize(20, ' ');
    givstmt::DeriveSelection(s);
    return s;
  }
  // Envelope 12 with pledges and prepaid amounts (cents) and the frequency letter.
  static givstmt::Statement Envelope(std::array<int64_t, 3> pledge, std::string frequency,
                                     std::array<int64_t, 3> prepaid = {}) {
    givstmt::Statement st;
    st.Envelope.EnvelopeNumber = 12;
    st.Envelope.Frequency = frequency;
    for (size_t k = 0; k < 3; ++k) {
      st.Envelope.Pledge[k] = PledgeText(pledge[k]);
      st.Envelope.Prepaid[k] = PledgeText(prepaid[k]);
      st.AnyPrepaid |= pledge[k] > 0 && prepaid[k] > 0 && k < 2;
    }
    st.Mailing = {"MR JOHN SMITH", "1 CHURCH ST", "", "SPRINGFIELD IL  62701"};
    return st;
  }
  // The statement printed to a file; its lines after the rule under the line holding `title`,
  // up to the closing rule of "=".
  std::vector<std::string> PrintedSection(const givstmt::StatementSettings& s,
                                          const givstmt::Statement& st, const std::string& title) {
    {
      ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "SECTION.TXT"}, ReportStyle{});
      auto accounts = tm.files().OpenRandom(kAccountsDat, kAccountsRecordLength);
      ContributionAccountNames names(*accounts);
      givstmt::PrintStatement(out, s, names, st, true);
      out.Close();
    }
    std::istringstream text(tm.temp().ReadFile("SECTION.TXT"));
    std::vector<std::string> lines;
    bool in_section = false;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find(title) != std::string::npos) in_section = true;
      if (in_section && line.find("=====") == std::string::npos) lines.push_back(line);
    }
    if (lines.size() > 2) lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }

  TestMachine tm;
  CommonBlock common;
  std::unique_ptr<MemberFixture> members_;
  std::string memcon_;
};

}  // namespace pews
