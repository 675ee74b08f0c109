// The turn of the year on the sample church of 2026 (today 12/27/26): the history file summed from
// the chains, next year's pledges made this year's, the chains emptied, the yearly figures
// cleared for each kind of installation, the year moved on; what refuses it; and a cut at every
// write followed by the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/spool.h"
#include "pewsetup/check_command.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "platform/journal.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

struct PowerCut {};

std::string Problems(const std::vector<CheckProblem>& problems, bool warnings = false) {
  std::string text;
  for (const CheckProblem& p : problems) {
    if (warnings || !p.Warning) text += p.Text() + "\n";
  }
  return text;
}

// The giving of each ENV.NDX entry by the pledge codes 1, 2, 3 and the rest, summed here slot by
// slot: member number -> the four sums.
using Giving = std::map<int, std::array<int64_t, 4>>;

class CloseYearTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    InitOptions o;
    o.Church = "FIRST CHURCH";
    o.Year = "2026";
    o.Today = "122726";
    o.FullMemberFile = Ledger();
    o.Ledger = Ledger();
    std::string error;
    ASSERT_TRUE(InitInstallation(dir.path(), o, &error)) << error;
    dir.WriteFile(kPewsIni, WithSetting(dir.ReadFile(kPewsIni), "installation", "today", "122726"));
    Reopen();
    ASSERT_TRUE(MakeDemoChurch(*installation, 30, &error)) << error;
    // The saved deposit slip printed and confirmed, as the office does before the turn.
    fs::remove(dir.path() / "data/DEPSLIP.SPL");
    fs::remove(dir.path() / "data/GIVSUM.SPL");
  }
  bool Ledger() const { return GetParam(); }
  void Reopen() {
    std::string error;
    installation = OpenSetupInstallation(dir.path(), &error);
    ASSERT_TRUE(installation.has_value()) << error;
  }

  // Closes the year through files that keep the journal, `fault` asked before each write of the
  // commit.
  std::optional<YearClosing> Close(std::string* refusal, std::function<int()> fault = {}) {
    const std::unique_ptr<FileSystem> files =
        MakeDosFiles(dir.path(), installation->Settings.Drives,
                     FileOptions{dir.path() / kJournalFile, std::move(fault)});
    return CloseContributionYear(*files, dir.path(), installation->Settings, refusal);
  }

  // Every file of the installation but the kept copies and the journal; an empty file counts as
  // none, as the reports and the archive take a history file.
  Files Contents() const {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = fs::relative(entry.path(), dir.path()).generic_string();
      if (!entry.is_regular_file() || name.starts_with(kClosedYearsFolder) ||
          name == kJournalFile || entry.file_size() == 0) {
        continue;
      }
      files[name] = dir.ReadFile(name);
    }
    return files;
  }
  void Restore(const Files& files) {
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) dir.WriteFile(name, bytes);
    fs::create_directories(dir.path() / "floppy-a");
    fs::create_directories(dir.path() / "floppy-b");
  }

  Giving SumChains() {
    FileSystem& files = *installation->Files;
    auto env = files.OpenRandom(installation->Set.System(kEnvNdx), kEnvNdxRecordLength);
    auto memcon = files.OpenRandom(installation->Set.Data(kMemconDat), kMemconRecordLength);
    Giving giving;
    for (int r = 1; r <= env->RecordCount(); ++r) {
      const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
      if (e.EnvelopeNumber == kFreeEnvelope) continue;
      std::array<int64_t, 4>& sums = giving[e.MemberNumber];
      for (const ChainBlock& b : ReadChain(*memcon, e.FirstContribution)) {
        for (const ContributionSlot& s : b.Block.Slots) {
          if (!s.InUse()) break;
          sums[s.Code() >= 1 && s.Code() <= 3 ? s.Code() - 1 : 3] += s.Cents();
        }
      }
    }
    return giving;
  }

  TempDir dir;
  std::optional<SetupInstallation> installation;
};

// The members of the history file whose giving differs from `giving`, as text.
std::string GivingMismatches(const GivingHistory& history, const Giving& giving) {
  std::string text;
  Giving seen;
  for (const GivingHistoryRecord& g : history.Members) {
    for (int k = 0; k < 4; ++k) seen[g.MemberNumber][k] = static_cast<int64_t>(g.Giving[k]);
  }
  for (const auto& [member, sums] : giving) {
    if (seen.count(member) == 0 || seen[member] != sums) {
      text += "member " + std::to_string(member) + "\n";
    }
  }
  return text;
}

TEST_P(CloseYearTest, SumsTheYearTurnsThePledgesAndOpensTheNextYear) {
  const Files before = Contents();
  const Giving giving = SumChains();
  const std::string env_before = dir.ReadFile("system/ENV.NDX");
  const std::string envny_before = dir.ReadFile("system/ENVNY.NDX");
  const JournalHeader counters = [&] {
    auto journal =
        installation->Files->OpenRandom(JournalName(installation->Set), kJournalRecordLength);
    return ReadJournalHeader(*journal);
  }();

  std::string refusal;
  const std::optional<YearClosing> closing = Close(&refusal);
  ASSERT_TRUE(closing.has_value()) << refusal;
  EXPECT_EQ(closing->ClosedYear, "2026");
  EXPECT_EQ(closing->OpenedYear, "2027");
  EXPECT_EQ(closing->Kept, "closed-years/2026");
  Reopen();
  EXPECT_EQ(installation->Settings.ContribYear, "2027");
  FileSystem& files = *installation->Files;

  // giv2026.dat record by record: the chains summed per member and category.
  auto giv = files.OpenRandom("data/giv2026.dat", kGivingHistoryRecordLength);
  const GivingHistory history = ReadGivingHistory(*giv);
  EXPECT_EQ(dir.ReadFile("data/giv2026.dat").substr(0, 12),
            " " + std::to_string(giving.size()) +
                std::string(5 - std::to_string(giving.size()).size(), ' ') + "010203");
  ASSERT_EQ(history.Members.size(), giving.size());
  EXPECT_EQ(GivingMismatches(history, giving), "");
  // The comparison sees one entry left out.
  Giving one_dropped = giving;
  one_dropped.begin()->second[0] += 500;
  EXPECT_NE(GivingMismatches(history, one_dropped), "");
  int previous = 0;
  for (const GivingHistoryRecord& g : history.Members) {
    EXPECT_GT(g.MemberNumber, previous);
    previous = g.MemberNumber;
  }

  // Next year's pledges are this year's; no chains; MEMCON.DAT its header alone.
  const std::string env = dir.ReadFile("system/ENV.NDX");
  const std::string envny = dir.ReadFile("system/ENVNY.NDX");
  ASSERT_EQ(env.size(), env_before.size());
  int pledgers = 0;
  for (size_t at = 0; at < env.size(); at += kEnvNdxRecordLength) {
    const EnvelopeIndexEntry now = EnvelopeIndexEntry::Decode(env.substr(at, 49));
    const EnvelopeIndexEntry was = EnvelopeIndexEntry::Decode(env_before.substr(at, 49));
    const EnvelopeIndexEntry next = EnvelopeIndexEntry::Decode(envny_before.substr(at, 49));
    EXPECT_EQ(now.EnvelopeNumber, was.EnvelopeNumber);
    EXPECT_EQ(now.FirstContribution, 0);
    if (now.EnvelopeNumber == kFreeEnvelope) continue;
    EXPECT_EQ(now.PledgeField(), next.PledgeField());
    pledgers += next.PledgeCents(1) > 0;
    const EnvelopeIndexEntry turned = EnvelopeIndexEntry::Decode(envny.substr(at, 49));
    EXPECT_EQ(turned.EnvelopeNumber, now.EnvelopeNumber);
    EXPECT_EQ(turned.PledgeCents(1), 0);
  }
  EXPECT_GT(pledgers, 5);
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT"), std::string(126, ' ') + " 2   ");

  auto journal = files.OpenRandom(JournalName(installation->Set), kJournalRecordLength);
  const JournalHeader after = ReadJournalHeader(*journal);
  auto accounts = files.OpenRandom("data/ACCOUNTS.DAT", kAccountsRecordLength);
  const AccountRecord general = FindContributionAccount(*accounts, 1).Account;
  if (Ledger()) {
    // The general ledger's journal and balances stay; the calendar months start again.
    EXPECT_EQ(after.LastTransaction, counters.LastTransaction);
    EXPECT_EQ(after.LastJournalRecord, counters.LastJournalRecord);
    EXPECT_EQ(dir.ReadFile("data/TRANSDAT.DAT").substr(73),
              before.at("data/TRANSDAT.DAT").substr(73));
    EXPECT_GT(general.CurrentCents(), 0);
  } else {
    EXPECT_EQ(after.LastTransaction, 0);
    EXPECT_EQ(after.LastJournalRecord, 0);
    EXPECT_EQ(dir.ReadFile("data/TRANSCON.DAT").size(), 73u);
    EXPECT_EQ(general.CurrentCents(), 0);
    EXPECT_EQ(ReadAccount(*accounts, 2).CurrentCents(), 0);  // 100000, the totals' account
  }
  for (const std::string& slot : general.MonthAmounts) EXPECT_EQ(slot, std::string(8, ' '));
  EXPECT_EQ(Problems(CheckInstallation(files, installation->Settings)), "");
  if (!Ledger()) {
    EXPECT_EQ(Problems(CheckInstallation(files, installation->Settings), true), "");
  }

  // What was changed is kept as it was, laid out as the installation is.
  for (const char* name :
       {"PEWS.INI", "system/ENV.NDX", "system/ENVNY.NDX", "data/MEMCON.DAT", "data/ACCOUNTS.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dir.ReadFile(std::string("closed-years/2026/") + name), before.at(name));
  }
  // Going back is one copy.
  fs::copy(dir.path() / "closed-years/2026", dir.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(dir.path() / "data/giv2026.dat");
  EXPECT_TRUE(Contents() == before);
}

// Each entry takes next year's prepaid amounts and the frequency next year's entry names (a
// blank one keeps this year's); next year's entry keeps the frequency, its amounts 0.
TEST_P(CloseYearTest, TheTurnTakesNextYearsFrequencyWhereItNamesOneAndItsPrepaidAmounts) {
  std::string env = dir.ReadFile("system/ENV.NDX");
  std::string envny = dir.ReadFile("system/ENVNY.NDX");
  struct Case {
    char Now, Next, Turned;
    const char* Prepaid;
  };
  const Case cases[] = {{'W', 'Q', 'Q', " 1234  "}, {'M', ' ', 'M', " 0     "},
                        {'A', 'M', 'M', " 99    "}};
  std::vector<size_t> entries;
  for (size_t at = 0; at < env.size() && entries.size() < std::size(cases); at += 49) {
    if (EnvelopeIndexEntry::Decode(env.substr(at, 49)).EnvelopeNumber != kFreeEnvelope) {
      entries.push_back(at);
    }
  }
  ASSERT_EQ(entries.size(), std::size(cases));
  for (size_t i = 0; i < entries.size(); ++i) {
    env[entries[i] + 27] = cases[i].Now;
    envny[entries[i] + 27] = cases[i].Next;
    envny.replace(entries[i] + 28, 7, cases[i].Prepaid);
  }
  dir.WriteFile("system/ENV.NDX", env);
  dir.WriteFile("system/ENVNY.NDX", envny);

  std::string refusal;
  ASSERT_TRUE(Close(&refusal).has_value()) << refusal;
  const std::string turned = dir.ReadFile("system/ENV.NDX");
  const std::string emptied = dir.ReadFile("system/ENVNY.NDX");
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(std::string(1, cases[i].Now) + " then " + cases[i].Next);
    const EnvelopeIndexEntry now = EnvelopeIndexEntry::Decode(turned.substr(entries[i], 49));
    const EnvelopeIndexEntry next = EnvelopeIndexEntry::Decode(emptied.substr(entries[i], 49));
    EXPECT_EQ(now.Frequency, std::string(1, cases[i].Turned));
    EXPECT_EQ(now.Prepaid[0], cases[i].Prepaid);
    EXPECT_EQ(next.Frequency, now.Frequency);
    EXPECT_EQ(next.EnvelopeNumber, now.EnvelopeNumber);
    EXPECT_EQ(next.MemberNumber, now.MemberNumber);
    EXPECT_EQ(next.Prepaid[0], PledgeText(0));
    EXPECT_EQ(next.PledgeField(), PledgeText(0) + PledgeText(0) + PledgeText(0));
  }
}

// Each refusal says why and changes nothing: a saved deposit slip, a journal left by a cut,
// damage that check finds, a year closed before.
TEST_P(CloseYearTest, RefusesWhileSomethingOfTheYearWaitsAndChangesNothing) {
  struct Case {
    const char* Name;
    std::function<void(TempDir&)> Plant;
    const char* Says;
  };
  const std::string slip = std::string(" 2   ") + std::string(12, '\0');
  const Case cases[] = {
      {"saved slip",
       [&](TempDir& d) {
         d.WriteFile("data/DEPSLIP.SPL", " 2   " + std::string(12, ' ') + "12345678901234567");
       },
       "wait in DEPSLIP.SPL"},
      {"saved summary", [&](TempDir& d) { d.WriteFile("data/GIVSUM.SPL", "   2      0102345678"); },
       "GIVSUM.SPL"},
      {"journal", [](TempDir& d) { d.WriteFile(kJournalFile, "half a unit"); }, "PEWS.JNL holds"},
      {"damage",
       [](TempDir& d) {
         std::string env = d.ReadFile("system/ENV.NDX");
         env[4] = '\x7F';  // the first envelope's chain starts far past the end of MEMCON.DAT
         env[5] = '\x7D';
         d.WriteFile("system/ENV.NDX", env);
       },
       "pewsetup check finds"},
      {"closed before",
       [](TempDir& d) { d.WriteFile("data/giv2026.dat", " 0" + std::string(31, ' ')); },
       "2026 was closed before"},
  };
  const Files clean = Contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restore(clean);
    c.Plant(dir);
    const Files planted = Contents();
    std::string refusal;
    EXPECT_FALSE(Close(&refusal).has_value());
    EXPECT_NE(refusal.find(c.Says), std::string::npos) << refusal;
    EXPECT_TRUE(Contents() == planted);
    EXPECT_FALSE(fs::exists(dir.path() / "closed-years/2026"));
  }
}

// A cut before any write of the closing, then the next start: the files stand as before the
// closing or as after it, and check finds them sound. A second closing after a cut goes through.
TEST_P(CloseYearTest, ACutAtAnyWriteLeavesTheYearOpenOrTurned) {
  const Files before = Contents();
  int writes = 0;
  std::string refusal;
  ASSERT_TRUE(Close(&refusal,
                    [&] {
                      ++writes;
                      return 0;
                    })
                  .has_value())
      << refusal;
  const Files after = Contents();
  ASSERT_GT(writes, 8);
  bool closed_again = false;
  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    Restore(before);
    Reopen();
    int seen = 0;
    EXPECT_THROW(Close(&refusal,
                       [&]() -> int {
                         if (++seen == cut) throw PowerCut{};
                         return 0;
                       }),
                 PowerCut);
    RollBackInterruptedUnit(dir.path() / kJournalFile);  // the next start
    const Files now = Contents();
    EXPECT_TRUE(now == before || now == after);
    Reopen();
    EXPECT_EQ(Problems(CheckInstallation(*installation->Files, installation->Settings)), "");
    if (now == before && !closed_again) {
      closed_again = true;
      ASSERT_TRUE(Close(&refusal).has_value()) << refusal;
      EXPECT_TRUE(Contents() == after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CloseYearTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Ledger" : "ContributionsOnly";
                         });

}  // namespace
}  // namespace pews
