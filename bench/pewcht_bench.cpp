// The chart of accounts of a church with 2,000 accounts listed to a data file by PEWCHT, in the
// numeric and in the alphabetic sequence, set against walking the number chain and the name
// chain once each.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/pewcht.h"
#include "common/program_frame.h"
#include "formats/account_chains.h"
#include "formats/account_creation.h"
#include "formats/account_postings.h"
#include "formats/accounts.h"
#include "formats/file_set.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kAccounts = 2000;

struct Church {
  TestMachine Tm{"", "PEWCHT"};
  CommonBlock Common;
  FileSet Set;
};

// A new installation whose chart holds the heads, the headings and kAccounts accounts spread
// over three sections under headings of their own, each with a year of month amounts.
std::unique_ptr<Church> MakeChurch() {
  auto church = std::make_unique<Church>();
  InitOptions options;
  options.Year = "2026";
  options.Today = "122226";
  options.Force = true;
  std::string error;
  if (!InitInstallation(church->Tm.dir(), options, &error)) return nullptr;
  std::optional<InstallationSettings> settings = LoadSettings(church->Tm.dir(), &error);
  if (!settings) return nullptr;
  church->Set = InstallationFileSet(*settings);
  church->Common = InstalledBlock(church->Tm, *settings);
  church->Common.InstallOptions = "01";
  std::vector<ChartAccount> chart = {{"100000", "ASSETS"},        {"200000", "INCOME"},
                                     {"400000", "EXPENSES"},      {"800000", "PAYEES"},
                                     {"101000", "CASH ACCOUNTS"}, {"102000", "OTHER ASSETS"},
                                     {"103000", "LIABILITIES"}};
  // Payees would need vendor records of their own: the accounts go to the first three sections.
  const int firsts[] = {104, 201, 401};
  for (int i = 0; i < kAccounts; ++i) {
    const int section = i % 3;
    const int group = firsts[section] + (i / 3) % 50;
    const int within = (i / 150) + 1;
    const std::string heading = std::to_string(group) + "000";
    if (i < 150) chart.push_back({heading, "HEADING " + heading});
    // Names run against the numbers, so that the name chain jumps about the file.
    chart.push_back({std::to_string(group * 1000 + within),
                     "ACCOUNT " + std::to_string(99999 - i * 37 % 10007)});
  }
  church->Tm.files().Delete(church->Set.Data(kAccountsDat));
  auto accounts = church->Tm.files().OpenRandom(church->Set.Data(kAccountsDat),
                                                kAccountsRecordLength);
  CreateAccountsFile(*accounts, chart);
  for (int record = 2; record <= accounts->RecordCount(); ++record) {
    AccountRecord a = ReadAccount(*accounts, record);
    for (int month = 1; month <= 12; ++month) PostAmountTo(a, 100 * month + record, month);
    WriteAccount(*accounts, record, a);
  }
  return church;
}

void BM_WalkBothChainsOnce(benchmark::State& state) {
  auto church = MakeChurch();
  if (!church) {
    state.SkipWithError("no installation");
    return;
  }
  auto accounts =
      church->Tm.files().OpenRandom(church->Set.Data(kAccountsDat), kAccountsRecordLength);
  for (auto _ : state) {
    int64_t sum = 0;
    ChainWalk by_number(*accounts, ChainWalk::Order::kNumber, kFirstSectionHead);
    while (by_number.Next()) sum += by_number.Current().Account.CurrentCents();
    ChainWalk by_name(*accounts, ChainWalk::Order::kName,
                      ReadAccountsHeader(*accounts).FirstByNameValue());
    while (by_name.Next()) sum += by_name.Current().Account.CurrentCents();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WalkBothChainsOnce)->Unit(benchmark::kMillisecond);

void BM_ListChartInBothSequences(benchmark::State& state) {
  auto church = MakeChurch();
  if (!church) {
    state.SkipWithError("no installation");
    return;
  }
  const std::string keys =
      "4F{ENTER}{ENTER}{ENTER}N{ENTER}{ENTER}"
      "4F{ENTER}{ENTER}{ENTER}A{ENTER}{ENTER}"
      "{ESC}";
  for (auto _ : state) {
    church->Tm.SetKeys(keys);
    CommonBlock common = church->Common;
    benchmark::DoNotOptimize(RunProgram(church->Tm.machine(), common, RunPewcht));
  }
  state.counters["bytes"] = static_cast<double>(church->Tm.temp().ReadFile("data/CHART.TXT").size());
}
BENCHMARK(BM_ListChartInBothSequences)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
