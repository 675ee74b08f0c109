// Walks of the accounts file over a large chart held in memory: finding an account by number at
// the end of its section, finding a name's place at the end of the name chain, and posting an
// amount, set against reading every record of the file once.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/account_chains.h"
#include "formats/account_creation.h"
#include "formats/account_postings.h"
#include "formats/accounts.h"
#include "support/memory_files.h"

namespace pews {
namespace {

struct Chart {
  MemoryFiles Files;
  std::unique_ptr<RandomFile> Accounts;
};

// Heads, then `count` expense accounts 400001... named so that the last one is last by name.
std::unique_ptr<Chart> MakeChart(int count) {
  auto chart = std::make_unique<Chart>();
  std::vector<ChartAccount> accounts = {
      {"100000", "ASSETS"}, {"200000", "INCOME"}, {"400000", "EXPENSES"}, {"800000", "PAYEES"}};
  for (int i = 1; i <= count; ++i) {
    accounts.push_back({std::to_string(400000 + i), "Expense " + std::to_string(100000 + i)});
  }
  chart->Accounts = chart->Files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  CreateAccountsFile(*chart->Accounts, accounts);
  return chart;
}

void BM_ReadWholeFile(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const int records = chart->Accounts->RecordCount();
    for (int r = 1; r <= records; ++r) benchmark::DoNotOptimize(chart->Accounts->Get(r));
  }
}
BENCHMARK(BM_ReadWholeFile)->Arg(1000)->Arg(9000);

void BM_FindAccountAtSectionEnd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto chart = MakeChart(count);
  const std::string last = std::to_string(400000 + count);
  for (auto _ : state) benchmark::DoNotOptimize(FindAccount(*chart->Accounts, last));
}
BENCHMARK(BM_FindAccountAtSectionEnd)->Arg(1000)->Arg(9000);

void BM_FindNameSlotAtChainEnd(benchmark::State& state) {
  auto chart = MakeChart(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FindNameSlot(*chart->Accounts, "Zzz"));
}
BENCHMARK(BM_FindNameSlotAtChainEnd)->Arg(1000)->Arg(9000);

void BM_PostAmount(benchmark::State& state) {
  auto chart = MakeChart(10);
  int month = 0;
  for (auto _ : state) {
    // Up and down again, so the balance never outgrows its field.
    PostAmount(*chart->Accounts, 6, month % 24 < 12 ? 1250 : -1250, month % 12 + 1);
    ++month;
  }
}
BENCHMARK(BM_PostAmount);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
