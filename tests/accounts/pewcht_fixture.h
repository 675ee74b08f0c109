#pragma once
// A new installation as `pewsetup init` makes it, PEWCHT run in-process on it with the block the
// master menu hands over, and what the tests read back: both chains of ACCOUNTS.DAT, the vendor
// records, the screen and the installation check.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/pewcht.h"
#include "common/common_block.h"
#include "common/program_frame.h"
#include "formats/account_chains.h"
#include "formats/account_edits.h"
#include "formats/accounts.h"
#include "formats/file_set.h"
#include "formats/vendors.h"
#include "pewsetup/check_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {

class PewchtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<InstallationSettings> loaded = InitFirstChurch(tm.dir(), &error);
    ASSERT_TRUE(loaded) << error;
    settings = *loaded;
    set = InstallationFileSet(settings);
    common = InstalledBlock(tm, settings);
  }

  // Runs PEWCHT with `keys`; returns the program it started at the end ("" when none).
  std::string Run(const std::string& keys) {
    tm.SetKeys(keys);
    return RunProgram(tm.machine(), common, RunPewcht);
  }

  // Gives account `number` budget type `type` and, for each (k, cents), budget slot k (1-12).
  void SetBudget(const std::string& number, const std::string& type,
                 std::initializer_list<std::pair<int, int64_t>> slots) {
    const AccountLookup found = FindAccount(*Accounts(), number);
    ASSERT_TRUE(found.Found) << number;
    AccountRecord a = found.Account;
    a.BudgetType = type;
    for (const auto& [k, cents] : slots) a.BudgetAmounts[k - 1] = SlotText(cents);
    WriteAccount(*Accounts(), found.Record, a);
  }
  std::unique_ptr<RandomFile> Accounts() {
    return tm.files().OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  }
  std::unique_ptr<RandomFile> Vendors() {
    return tm.files().OpenRandom(set.Data(kVendorDat), kVendorRecordLength);
  }
  // The numbers along the number chain and along the name chain.
  std::vector<std::string> ByNumber() {
    std::vector<std::string> out;
    for (const ChainEntry& e : AccountsByNumber(*Accounts()))
      out.push_back(e.Account.AccountNumber);
    return out;
  }
  std::vector<std::string> ByName() {
    std::vector<std::string> out;
    for (const ChainEntry& e : AccountsByName(*Accounts())) out.push_back(e.Account.AccountNumber);
    return out;
  }
  AccountRecord Account(const std::string& number) {
    const AccountLookup found = FindAccount(*Accounts(), number);
    EXPECT_TRUE(found.Found) << number;
    return found.Account;
  }
  // Writes SYSFL.DAT record `record` (6 characters).
  void SetSysfl(int record, const std::string& text) {
    tm.files()
        .OpenRandom(set.System("SYSFL.DAT"), 6)
        ->Put(record, text + std::string(6 - text.size(), ' '));
  }
  // Appends an account through the formats routine, as entry does.
  void AddAccount(const std::string& number, const std::string& name) {
    AppendAccount(*Accounts(), number, name);
  }
  void ExpectCheckClean() {
    for (const CheckProblem& problem : CheckInstallation(tm.files(), settings)) {
      if (!problem.Warning) ADD_FAILURE() << problem.Text();
    }
  }

  TestMachine tm{"", "PEWCHT"};
  InstallationSettings settings;
  FileSet set;
  CommonBlock common;
};

}  // namespace pews
