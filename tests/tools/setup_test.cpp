// The installation tool end to end over a temporary directory: init, the sample church, check.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>

#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/dump_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/coding.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// One line for each problem and an empty string for none, so a comparison with "" prints the
// problems themselves when it fails.
std::string Problems(const std::vector<CheckProblem>& problems) {
  std::string text;
  for (const CheckProblem& p : problems) text += p.Text() + "\n";
  return text;
}

// Today is MMDDYY, here December 22, 2026. Year is left unset, and init then takes the
// contribution year from Today; tests that need the two to differ set Year themselves.
InitOptions Options(bool full, bool ledger) {
  InitOptions o;
  o.Church = "FIRST CHURCH OF THE VALLEY";
  o.Today = "122226";
  o.FullMemberFile = full;
  o.Ledger = ledger;
  return o;
}

// Reads the directory anew at each call, so a test that edits PEWS.INI must do so before opening.
// The caller gets the installation by move and keeps it alive while using its Files.
SetupInstallation Open(const TempDir& dir) {
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(dir.path(), &error);
  EXPECT_TRUE(installation.has_value()) << error;
  return std::move(*installation);
}

// The tool opens the files the programs open: a data or system path written without its "/"
// gets one, as the menus give it.
TEST(SetupInstallation, NamesTheFilesTheMenusNameWithOrWithoutTheSlash) {
  struct Case {
    const char* Data;
    const char* System;
    const char* Memcon;
    const char* EnvNdx;
  };
  // The empty path must stay empty: a slash added there would turn MEMCON.DAT into a file at the
  // root.
  for (const Case& c : {Case{"data/", "system/", "data/MEMCON.DAT", "system/ENV.NDX"},
                        Case{"data", "system", "data/MEMCON.DAT", "system/ENV.NDX"},
                        Case{"", "", "MEMCON.DAT", "ENV.NDX"}}) {
    SCOPED_TRACE(std::string("data_path = ") + c.Data);
    TestMachine tm;
    tm.temp().WriteFile(kPewsIni, std::string("[installation]\ndata_path = ") + c.Data +
                                      "\nsystem_path = " + c.System + "\n");
    // The same settings are resolved twice, once by the tool and once through the block the menus
    // use, and both must give the literal names, so the two cannot drift apart together unnoticed.
    const FileSet tool = Open(tm.temp()).Set;
    const FileSet menus = FileSetOf(InstalledBlock(tm));
    EXPECT_EQ(tool.Data(kMemconDat), c.Memcon);
    EXPECT_EQ(tool.System(kEnvNdx), c.EnvNdx);
    EXPECT_EQ(menus.Data(kMemconDat), c.Memcon);
    EXPECT_EQ(menus.System(kEnvNdx), c.EnvNdx);
  }
}

TEST(Init, WritesTheSettingsChurchNameAndChartAsTheProgramsReadThem) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitInstallation(dir.path(), Options(false, false), &error)) << error;

  const std::string ini = dir.ReadFile("PEWS.INI");
  // Only Today was given, so 2026 comes from the last two digits of 122226.
  EXPECT_NE(ini.find("contribution_year = 2026"), std::string::npos) << ini;
  EXPECT_NE(ini.find("install_options = 00"), std::string::npos) << ini;

  const std::string sysfl = dir.ReadFile("system/SYSFL.DAT");
  ASSERT_EQ(sysfl.size(), 37u * 6);
  // Records are numbered from 1 and are six bytes with nothing between them: record 9 starts at
  // byte 48.
  auto setting = [&](int record) { return sysfl.substr((record - 1) * 6, 6); };
  EXPECT_EQ(setting(9), "1     ");
  EXPECT_EQ(setting(17), "200801");
  EXPECT_EQ(setting(19), "200803");
  EXPECT_EQ(setting(31), "YY    ");  // entry: deviation check on, name search allowed
  EXPECT_EQ(setting(32), "YYYN01");
  // The word has twelve letters and a record holds six, so it runs over two records and is read
  // back by joining them.
  EXPECT_EQ(setting(36) + setting(37), "CONFIRMATION");
  EXPECT_EQ(setting(30), "      ");

  // The name lowered by the shift of 3: "F" (70) is stored as "C" (67), a blank as 29.
  const std::string church = dir.ReadFile("data/church.dat");
  ASSERT_EQ(church.size(), 120u);
  EXPECT_EQ(church.substr(0, 6), std::string("CFOPQ") + '\x1D');
  EXPECT_EQ(dir.ReadFile("church.dat"), church);  // where the contribution entry opens it

  const std::string accounts = dir.ReadFile("data/ACCOUNTS.DAT");
  ASSERT_EQ(accounts.size() % 267, 0u);
  EXPECT_EQ(accounts.size() / 267, 14u);  // header, 4 section heads, 9 more accounts
  // The count at the start of the header includes the header record itself: 14, not 13.
  EXPECT_EQ(accounts.substr(0, 6), "    14");
  // Record 2: 100000 ASSETS, next by number 101000 (record 6), by name BUILDING FUND (11).
  EXPECT_EQ(accounts.substr(267, 36), "100000ASSETS                  6   11");
  EXPECT_EQ(dir.ReadFile("data/VENDOR.DAT").substr(0, 6), "     0");
  // The size of the file before any contribution is entered. The test of a forced init relies on
  // it to see that the sample data came and went.
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT").size(), 131u);
  const std::string journal = dir.ReadFile("data/TRANSCON.DAT");
  ASSERT_EQ(journal.size(), 73u);
  EXPECT_EQ(journal.substr(0, 12), " 0     0    ");

  SetupInstallation installation = Open(dir);
  // The checker reads the new files through the tool's own settings, so this also covers the
  // fields not compared byte by byte above.
  EXPECT_EQ(Problems(CheckInstallation(*installation.Files, installation.Settings)), "");
}

TEST(Init, RefusesAnInstallationThatIsThereUnlessForced) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitInstallation(dir.path(), Options(false, false), &error)) << error;
  {
    // The inner block destroys this installation before the files are read back and init runs over
    // them again.
    SetupInstallation installation = Open(dir);
    ASSERT_TRUE(MakeDemoChurch(installation, 10, &error)) << error;
  }
  const std::string memcon = dir.ReadFile("data/MEMCON.DAT");
  // Proves that contributions were written. Without this, the comparison after the refusal and the
  // shrinking after the forced init would show nothing.
  ASSERT_GT(memcon.size(), 131u);

  EXPECT_FALSE(InitInstallation(dir.path(), Options(false, false), &error));
  EXPECT_NE(error.find("--force"), std::string::npos) << error;
  // A refusal must come before the first write, so the contents are compared and not just the
  // error.
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT"), memcon);

  // Data files without PEWS.INI are a church's files too.
  TempDir bare;
  bare.WriteFile("data/ACCOUNTS.DAT", std::string(267, ' '));
  EXPECT_FALSE(InitInstallation(bare.path(), Options(false, false), &error));
  EXPECT_EQ(bare.ReadFile("data/ACCOUNTS.DAT"), std::string(267, ' '));
  // A refused directory is left as it was: no folders of a new installation beside the files.
  for (const char* folder : {"system", "floppy-a", "floppy-b"}) {
    EXPECT_FALSE(std::filesystem::exists(bare.path() / folder)) << folder;
  }

  InitOptions forced = Options(false, false);
  forced.Force = true;
  ASSERT_TRUE(InitInstallation(dir.path(), forced, &error)) << error;
  // Forcing starts afresh instead of merging: contributions are back to the empty size and the
  // member index has no entries, and the check that follows shows nothing still points at the old
  // records.
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT").size(), 131u);
  EXPECT_EQ(dir.ReadFile("system/MAS.NDX"), "");
  SetupInstallation installation = Open(dir);
  EXPECT_EQ(Problems(CheckInstallation(*installation.Files, installation.Settings)), "");
}

// The sample church's files must hold together as entry leaves them: clean for `check`, and the
// totals posted to the accounts the same as the entries in the chains.
class DemoChurch : public testing::TestWithParam<std::pair<bool, bool>> {};

// Walks from the envelope index to each chain in MEMCON.DAT, adds up the lines found there, and
// compares the sums with two separate records of the same entries: the journal header's counters
// and the account balances.
TEST_P(DemoChurch, IsCleanAndItsPostingsAgreeWithItsChains) {
  const auto [full, ledger] = GetParam();
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitInstallation(dir.path(), Options(full, ledger), &error)) << error;
  SetupInstallation installation = Open(dir);
  ASSERT_TRUE(MakeDemoChurch(installation, kDemoMembers, &error)) << error;
  EXPECT_EQ(Problems(CheckInstallation(*installation.Files, installation.Settings)), "");

  FileSystem& files = *installation.Files;
  const FileSet& set = installation.Set;
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  std::set<int> transactions;
  int64_t total = 0;
  int lines = 0;
  int chains = 0;
  for (int r = 1; r <= env->RecordCount(); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    // Zero means the envelope has no contributions, so there is no chain to follow.
    if (e.FirstContribution == 0) continue;
    ++chains;
    for (const ChainBlock& b : ReadChain(*memcon, e.FirstContribution)) {
      for (const ContributionSlot& s : b.Block.Slots) {
        // The slots of a block are filled from the front, so the first free one ends the block.
        if (!s.InUse()) break;
        // One transaction can cover several lines, so the numbers go into a set and are counted
        // once, while lines counts each slot.
        transactions.insert(s.Transaction());
        total += s.Cents();
        ++lines;
      }
    }
  }
  EXPECT_GT(chains, 15);
  EXPECT_GT(transactions.size(), 500u);  // a year of Sundays
  auto journal = files.OpenRandom(JournalName(set), kJournalRecordLength);
  const JournalHeader header = ReadJournalHeader(*journal);
  EXPECT_EQ(header.LastTransaction, static_cast<int>(transactions.size()));
  // With the check before, this shows that the numbers have no gaps: if the last is 600, there are
  // 600 different ones and none is above 600.
  EXPECT_EQ(*transactions.rbegin(), header.LastTransaction);
  // One record per line from record 2 on; the counter moves with them either way.
  EXPECT_EQ(header.LastJournalRecord, lines + 1);
  EXPECT_EQ(journal->RecordCount(), ledger ? lines + 1 : 1);

  // Every total went to the section head 100000, each line to its contribution account.
  auto accounts = files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  EXPECT_EQ(ReadAccount(*accounts, 2).CurrentCents(), total);
  // The second half of the double posting: the contribution accounts, found by code from 1 up,
  // must together hold what the section head holds. A line posted to one side only breaks one of
  // the two sums.
  int64_t by_code = 0;
  for (int code = 1; code <= kInitialContributionAccounts; ++code) {
    by_code += FindContributionAccount(*accounts, code).Account.CurrentCents();
  }
  EXPECT_EQ(by_code, total);
}

// Each pair is full member file, then ledger. Only both off and both on are run.
INSTANTIATE_TEST_SUITE_P(FileSets, DemoChurch,
                         testing::Values(std::pair{false, false}, std::pair{true, true}));

// The sample church must not depend on chance: two installations made with the same options and
// member count have to match byte for byte, in the indexes as well as the data.
TEST(Demo, GivesTheSameChurchEveryTimeAndOnlyIntoANewInstallation) {
  TempDir a, b;
  std::string error;
  for (TempDir* dir : {&a, &b}) {
    ASSERT_TRUE(InitInstallation(dir->path(), Options(false, false), &error)) << error;
    SetupInstallation installation = Open(*dir);
    ASSERT_TRUE(MakeDemoChurch(installation, 25, &error)) << error;
  }
  for (const char* name : {"data/MEMCON.DAT", "system/ENV.NDX", "data/ACCOUNTS.DAT",
                           "data/MASCON.DAT", "system/NAM.NDX"}) {
    EXPECT_EQ(a.ReadFile(name), b.ReadFile(name)) << name;
  }
  const std::string memcon = a.ReadFile("data/MEMCON.DAT");
  SetupInstallation again = Open(a);
  // A church that already has contributions is refused, even with the same member count, and its
  // file is left untouched.
  EXPECT_FALSE(MakeDemoChurch(again, 25, &error));
  EXPECT_EQ(a.ReadFile("data/MEMCON.DAT"), memcon);
}

// The sample church ends at today: every contribution dated on a Sunday of the contribution year
// no later than today, the last of them the last such Sunday; a year not yet begun gets none.
TEST(Demo, EndsAtTodayWithContributionsOnlyOnSundays) {
  struct Case {
    const char* Today;
    const char* Year;
    const char* LastSunday;  // MMDDYY; empty: no contributions
  };
  // In turn: a Wednesday, so the Sunday before it is the last; a Sunday, which itself counts; a
  // day in the next year, where the contribution year's own last Sunday is the limit; and a day
  // before the year begins, which leaves nothing to enter.
  for (const Case& c : {Case{"061026", "2026", "060726"}, Case{"060726", "2026", "060726"},
                        Case{"010327", "2026", "122726"}, Case{"122525", "2026", ""}}) {
    SCOPED_TRACE(c.Today);
    TempDir dir;
    std::string error;
    InitOptions o = Options(false, false);
    o.Today = c.Today;
    o.Year = c.Year;
    ASSERT_TRUE(InitInstallation(dir.path(), o, &error)) << error;
    // Today's date in PEWS.INI, as an office sets it by hand.
    std::string ini = dir.ReadFile(kPewsIni);
    // The newline ties the match to the start of a line. The text sought is eight characters long,
    // so today + 8 is the place just after the equals sign.
    const size_t today = ini.find("\ntoday =");
    ASSERT_NE(today, std::string::npos) << ini;
    ini.insert(today + 8, std::string(" ") + c.Today);
    dir.WriteFile(kPewsIni, ini);
    SetupInstallation installation = Open(dir);
    // Makes sure the edit was read. Otherwise the dates below would be measured against some other
    // day.
    ASSERT_EQ(installation.Settings.Today, c.Today);
    ASSERT_TRUE(MakeDemoChurch(installation, 20, &error)) << error;
    FileSystem& files = *installation.Files;
    auto env = files.OpenRandom(installation.Set.System(kEnvNdx), kEnvNdxRecordLength);
    auto memcon = files.OpenRandom(installation.Set.Data(kMemconDat), kMemconRecordLength);
    std::set<std::string> dates;  // YYMMDD, so that the set is in date order
    for (int r = 1; r <= env->RecordCount(); ++r) {
      const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
      if (e.FirstContribution == 0) continue;
      for (const ChainBlock& b : ReadChain(*memcon, e.FirstContribution)) {
        for (const ContributionSlot& s : b.Block.Slots) {
          // Dates are stored as MMDDYY, which does not sort by time. Moving the year to the front
          // does it: "060726" becomes "260607".
          if (s.InUse()) dates.insert(s.Date.substr(4, 2) + s.Date.substr(0, 4));
        }
      }
    }
    if (std::string(c.LastSunday).empty()) {
      // The message is evaluated only when the expectation fails, that is when the set has a first
      // element to show.
      EXPECT_TRUE(dates.empty()) << *dates.begin();
      continue;
    }
    ASSERT_FALSE(dates.empty());
    const std::string last = c.LastSunday;
    EXPECT_EQ(*dates.rbegin(), last.substr(4, 2) + last.substr(0, 4));
    for (const std::string& d : dates) {
      using namespace std::chrono;
      // Takes YYMMDD apart again: "260607" is 2000 + 26, month 6, day 7.
      const sys_days day{year{2000 + std::stoi(d.substr(0, 2))} / std::stoi(d.substr(2, 2)) /
                         std::stoi(d.substr(4, 2))};
      EXPECT_EQ(weekday{day}, Sunday) << d;
      EXPECT_EQ(d.substr(0, 2), std::string(c.Year).substr(2, 2)) << d;
    }
    EXPECT_EQ(Problems(CheckInstallation(files, installation.Settings)), "");
  }
}

// The January sample church (its open year the year just ended, today early in the new one):
// the history files of the five years before it, of the members there, in member order, fewer
// members the farther back, figures that add up to something.
TEST(Demo, KeepsTheFiveYearsBeforeTheOpenOneForTheHistory) {
  TempDir dir;
  std::string error;
  InitOptions o = Options(false, false);
  o.Year = "2026";
  ASSERT_TRUE(InitInstallation(dir.path(), o, &error)) << error;
  std::string ini = dir.ReadFile(kPewsIni);
  // January 2, 2027, while the contribution year stays 2026: the new year has begun but the old
  // one is still open.
  ini.insert(ini.find("\ntoday =") + 8, " 010227");
  dir.WriteFile(kPewsIni, ini);
  SetupInstallation installation = Open(dir);
  ASSERT_TRUE(MakeDemoChurch(installation, 40, &error)) << error;
  FileSystem& files = *installation.Files;
  auto env = files.OpenRandom(installation.Set.System(kEnvNdx), kEnvNdxRecordLength);
  std::set<int> with_envelope;
  for (int r = 1; r <= env->RecordCount(); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    // Free envelopes belong to nobody, so they are left out. The rest are the members allowed to
    // appear in a history file.
    if (e.EnvelopeNumber != kFreeEnvelope) with_envelope.insert(e.MemberNumber);
  }
  // The open year has no history file yet, and the one six years back is already too old: exactly
  // 2021 to 2025 are expected.
  EXPECT_FALSE(files.Exists(installation.Set.Data("giv2026.dat")));
  EXPECT_FALSE(files.Exists(installation.Set.Data("giv2020.dat")));
  int members_after = static_cast<int>(with_envelope.size());
  // Goes from the newest year to the oldest, since each count is held against that of the year
  // after it. The first is held against the members with envelopes today, and equal counts are
  // allowed.
  for (int year = 2025; year >= 2021; --year) {
    SCOPED_TRACE(year);
    const std::string name = "data/giv" + std::to_string(year) + ".dat";
    const std::string bytes = dir.ReadFile(name);
    // At least the header must be there, as substr throws when it starts past the end.
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(6, 6), "010203");
    auto file = files.OpenRandom(name, kGivingHistoryRecordLength);
    const GivingHistory history = ReadGivingHistory(*file);
    // The header takes one record of 33 bytes and each member another: 40 members would make 33 *
    // 41 = 1353 bytes.
    ASSERT_EQ(static_cast<int>(bytes.size()), 33 * (history.Header.MemberCount + 1));
    EXPECT_GT(history.Header.MemberCount, 0);
    EXPECT_LE(history.Header.MemberCount, members_after);
    members_after = history.Header.MemberCount;
    int previous = 0;
    double pledged = 0, given = 0;
    for (const GivingHistoryRecord& g : history.Members) {
      // Strictly greater, starting from 0, so this rules out duplicates and member number 0 as
      // well as a wrong order.
      EXPECT_GT(g.MemberNumber, previous);
      previous = g.MemberNumber;
      EXPECT_EQ(with_envelope.count(g.MemberNumber), 1u) << g.MemberNumber;
      pledged += g.Pledge[0];
      for (float amount : g.Giving) given += amount;
    }
    EXPECT_GT(pledged, 0);
    // Compares the sum of all giving amounts with the sum of the first pledge only, over all
    // members of the year and not for each one.
    EXPECT_GT(given, pledged);
  }
  EXPECT_EQ(Problems(CheckInstallation(files, installation.Settings)), "");
}

TEST(Commands, InitRefusesAYearOfTwoDigitsAsAWrongCommandLineAndACharacterOutsideThePcSet) {
  TempDir dir;
  const std::filesystem::path target = dir.path() / "church";
  std::ostringstream out, err;
  EXPECT_EQ(RunInitCommand(target, {"--year", "26"}, out, err), 2);
  EXPECT_NE(err.str().find("--year wants four digits, not \"26\""), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("usage: pewsetup init"), std::string::npos) << err.str();

  // A stream of its own, because the message is compared whole and err already holds the one about
  // the year.
  std::ostringstream euro;
  // A well-formed command line with a value that cannot be stored gives 1 and no usage text,
  // unlike the two-digit year above, which gives 2.
  EXPECT_EQ(RunInitCommand(target, {"--church", "CHURCH \u20ac"}, out, euro), 1);
  EXPECT_EQ(euro.str(),
            "pewsetup init: the church name \"\u20ac\" is not in the PC character set\n");
  // Neither refusal may leave settings behind, or a corrected second try would find an
  // installation already there.
  EXPECT_FALSE(std::filesystem::exists(target / "PEWS.INI"));
}

TEST(Commands, InitDemoCheckAndDumpFromTheirWords) {
  TempDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(RunInitCommand(dir.path(), {"--church", "GRACE CHAPEL", "--year", "2025"}, out, err), 0)
      << err.str();
  // An unknown option is refused as a usage error, and the installation made just before stays
  // usable: the demo and the check that follow work on it.
  EXPECT_EQ(RunInitCommand(dir.path(), {"--colour"}, out, err), 2);
  EXPECT_EQ(RunDemoCommand(dir.path(), {"--members", "12"}, out, err), 0) << err.str();
  EXPECT_EQ(RunCheckCommand(dir.path(), {}, out, err), 0) << out.str();

  std::ostringstream dump;
  // The file is named without its folder; dump finds it under the data path of the settings.
  EXPECT_EQ(RunDumpCommand(dir.path(), {"ACCOUNTS.DAT"}, dump, err), 0) << err.str();
  EXPECT_NE(dump.str().find("record 2: AccountNumber=\"100000\" AccountName=\"ASSETS"),
            std::string::npos)
      << dump.str();
  std::ostringstream church;
  EXPECT_EQ(RunDumpCommand(dir.path(), {"church.dat"}, church, err), 0);
  // The name is stored lowered by 3 in church.dat, so readable text here shows that dump undoes
  // the shift.
  EXPECT_NE(church.str().find("record 1: name=\"GRACE CHAPEL"), std::string::npos) << church.str();
  EXPECT_EQ(RunDumpCommand(dir.path(), {"PEWS.INI"}, dump, err), 1);

  // Folders written without their "/" are the same folders to the tool as to the programs.
  std::string ini = dir.ReadFile("PEWS.INI");
  // Both strings are 17 characters long, so only the slash changes, into a blank. The check passes
  // only if the path is read without that blank and given its slash again.
  ini.replace(ini.find("data_path = data/"), 17, "data_path = data ");
  dir.WriteFile("PEWS.INI", ini);
  EXPECT_EQ(RunCheckCommand(dir.path(), {}, out, err), 0) << out.str();
}

}  // namespace
}  // namespace pews
