#pragma once
// A small installation for PEWCON's dialogue tests: SYSFL.DAT, CHURCH.DAT, an ACCOUNTS.DAT made
// by hand from its layout, members with envelopes, and the COMMON block a menu would hand over.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "common/system_files.h"
#include "contrib_entry/pewcon.h"
#include "formats/file_set.h"
#include "pewsetup/check_command.h"
#include "platform/run_time_error.h"
#include "platform/settings.h"
#include "support/accounts_fixture.h"
#include "support/common_blocks.h"
#include "support/member_fixture.h"
#include "support/test_machine.h"
#include "support/watched_files.h"

namespace pews::pewcon {

// An ACCOUNTS.DAT record made by hand: number, name, the number link, the current balance.
inline std::string HandAccountRecord(const std::string& number, const std::string& name,
                                     int next_by_number, const std::string& balance = "0") {
  auto right = [](int value, size_t width) {
    std::string t = " " + std::to_string(value);
    return std::string(width - t.size(), ' ') + t;
  };
  auto left = [](std::string t, size_t width) {
    t.resize(width, ' ');
    return t;
  };
  std::string r = left(number, 6) + left(name, 20) + right(next_by_number, 5) + right(0, 5) +
                  left("0", 8) + left(balance, 8) + std::string(96, ' ') + left("0", 5) +
                  left("0", 5) + std::string(96, ' ') + left("0", 5) + left("0", 5) + "A" + "00";
  return r;
}

class PewconTest : public ::testing::Test {
 protected:
  // Records: 2 100000, 3 200000, 4 400000, 5 800000, 6 200801 GENERAL FUND, 7 200802 BUILDING
  // FUND, 8 200805 MISSIONS; number chain 2 3 6 7 8 4 5.
  void WriteAccounts() {
    std::string file = std::string(267, ' ');
    file.replace(0, 6, "     8");
    file += HandAccountRecord("100000", "ASSETS", 3);
    file += HandAccountRecord("200000", "INCOME", 6);
    file += HandAccountRecord("400000", "EXPENSES", 5);
    file += HandAccountRecord("800000", "PAYEES", 0);
    file += HandAccountRecord("200801", "GENERAL FUND", 7);
    file += HandAccountRecord("200802", "BUILDING FUND", 8);
    file += HandAccountRecord("200805", "MISSIONS", 4);
    tm.temp().WriteFile("ACCOUNTS.DAT", file);
  }

  // The ledger journal ("01"), the three accounts, the members, empty TRANSDAT.DAT and MEMCON.DAT
  // headers.
  void WriteLedgerChurch() {
    common.InstallOptions = "01";
    WriteMembers();
    AccountsFixture(tm.files())
        .Add("200801", "GENERAL FUND")
        .Add("200802", "BUILDING FUND")
        .Add("200805", "MISSIONS")
        .Write();
    tm.temp().WriteFile("TRANSDAT.DAT", " 0     0    " + std::string(61, ' '));
    tm.temp().WriteFile("MEMCON.DAT", std::string(126, ' ') + " 2   ");
  }

  void WriteSysfl(const std::string& options = "YY") {
    std::string sysfl(40 * 6, ' ');
    sysfl.replace(8 * 6, 1, "1");  // fiscal year from January
    sysfl.replace(16 * 6, 6, "200801");
    sysfl.replace(30 * 6, options.size(), options);
    tm.temp().WriteFile("SYSFL.DAT", sysfl);
  }

  void SetUp() override {
    WriteAccounts();
    WriteSysfl();
    tm.temp().WriteFile("CHURCH.DAT", EncodeChurchName("FIRST CHURCH") + std::string(80, ' '));
    common = DatedBlock();
    common.InstallOptions = "00";
    for (int role = 1; role <= 7; ++role) common.ColourTable[kSchemeEntry][role] = role;
    common.ColourTable[kSchemeEntry][kRoleBackground] = 1;
  }

  // Members: envelope 12 SMITH JOHN, envelope 7 JONES MARY (pledge 520.00 weekly), envelope 30
  // SMITHSON ANN.
  void WriteMembers() {
    FixtureMember jones = Giver("JONES", "MARY", 7);
    jones.Pledge = {52000, 0, 0};
    jones.Prepaid = {1000, 0, 0};
    WriteMembers({Giver("SMITH", "JOHN", 12), jones, Giver("SMITHSON", "ANN", 30)});
  }

  // Writes the member and envelope files of `givers` (member numbers 1, 2, ... in their order)
  // and sets the index counts of the block.
  void WriteMembers(const std::vector<FixtureMember>& givers) {
    WriteGivers(tm.files(), common, givers);
  }

  // Runs PEWCON on `keys`; returns the program started at the end.
  std::string Run(const std::string& keys) {
    tm.SetKeys(keys);
    return RunProgram(tm.machine(), common, RunPewcon);
  }
  // The same with the files seen through `files`.
  std::string RunWatched(const std::string& keys, WatchedFiles& files);

  std::string File(const std::string& name) { return tm.temp().ReadFile(name); }
  // What the installation check says about the files as they stand.
  std::vector<CheckProblem> Problems() {
    InstallationSettings settings;
    settings.InstallOptions = common.InstallOptions;
    return CheckInstallation(tm.files(), settings);
  }
  std::vector<std::string> CheckProblems() {
    std::vector<std::string> problems;
    for (const CheckProblem& p : Problems()) problems.push_back(p.Text());
    return problems;
  }
  // Record `record` (from 1) of a file of `length`-byte records.
  std::string Record(const std::string& name, int record, int length) {
    const std::string bytes = File(name);
    const size_t at = static_cast<size_t>(record - 1) * length;
    return at >= bytes.size() ? std::string() : bytes.substr(at, length);
  }

  TestMachine tm;
  CommonBlock common;
};

// The keys of an amount: "25" as 25 [ENTER] [ENTER], "114.99" as typed (the cents end by
// themselves).
inline std::string Amount(const std::string& amount) {
  return amount.find('.') == std::string::npos ? amount + "{ENTER}{ENTER}" : amount;
}

// A contribution by envelope, cash, one line: the envelope, total, date, no check, the code and
// the same amount, "Y".
inline std::string OneLine(const std::string& envelope, const std::string& amount,
                           const std::string& date, const std::string& code) {
  return envelope + "{ENTER}" + Amount(amount) + date + "{ENTER}" + code + Amount(amount) + "Y";
}

}  // namespace pews::pewcon

namespace pews::pewcon {

inline std::string PewconTest::RunWatched(const std::string& keys, WatchedFiles& files) {
  tm.SetKeys(keys);
  Machine& t = tm.machine();
  Machine m{t.Screen, t.Console, files, t.Printer, t.Clock, t.Starter, t.Monochrome};
  return RunProgram(m, common, RunPewcon);
}

}  // namespace pews::pewcon
