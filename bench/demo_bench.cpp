// pewsetup demo --members 16000: the sample church made in a new installation (members, envelopes,
// pledges, accounts, a year of contributions, the five years before), against its floor: the
// same files' bytes written once each, a mebibyte a write, into a folder of their own.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "floor_io.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 16000;

void BM_DemoChurch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TempDir dir;
    std::string error;
    if (!InitChurch(dir.path(), "FIRST CHURCH", "2026", "122226", &error)) std::abort();
    std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
    if (!church) std::abort();
    state.ResumeTiming();
    if (!MakeDemoChurch(*church, kMembers, &error)) {
      state.SkipWithError("the sample church was not made");
      break;
    }
    state.PauseTiming();
    church.reset();  // the files closed before the folder goes
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemoChurch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every file of the sample church's installation, written once each into a new folder.
void BM_FloorWriteTheSameBytes(benchmark::State& state) {
  TempDir made;
  MakeSampleChurch(made.path(), kMembers);
  std::vector<std::pair<fs::path, std::string>> files;
  int64_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made.path())) {
    if (!entry.is_regular_file()) continue;
    files.emplace_back(fs::relative(entry.path(), made.path()), floor::ReadWhole(entry.path()));
    bytes += static_cast<int64_t>(files.back().second.size());
  }
  for (auto _ : state) {
    state.PauseTiming();
    TempDir dir;
    for (const auto& [name, content] : files) fs::create_directories((dir.path() / name).parent_path());
    state.ResumeTiming();
    for (const auto& [name, content] : files) floor::WriteInBlocks(dir.path() / name, content);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_FloorWriteTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
