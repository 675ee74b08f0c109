// One hop of the exec chain: a program started with its COMMON.BLK reads it, draws its first
// screen and starts the menu, which reads PEWS.INI, counts the indexes, draws the menu and ends
// at the end of its key script, stdout and stderr to /dev/null. Measured against starting
// /bin/true, the floor of fork + execv.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/menu_block.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// A sample installation with a block for SORT that returns to PEWS, and a key script for PEWS
// that takes item 5 (CONTRIB).
struct HopInstallation {
  TempDir dir;
  HopInstallation() {
    std::string error;
    if (!InitChurch(dir.path(), "BENCH CHURCH", "2026", "", &error)) std::abort();
    std::optional<InstallationSettings> settings = LoadSettings(dir.path(), &error);
    if (!settings) std::abort();
    std::unique_ptr<FileSystem> files = MakeDosFiles(dir.path(), settings->Drives);
    std::unique_ptr<Clock> clock = MakeClock(settings->Today);
    CommonBlock block = FillMenuBlock(*files, *clock, *settings);
    block.ReturnProgram = "PEWS";
    std::ofstream(dir.path() / "HOP.BLK") << EncodeCommonBlock(block);
    std::ofstream(dir.path() / "empty.txt");
    std::ofstream(dir.path() / "item5.txt") << "5";
  }
};

// Starts `program` with `args` and the key script `keys` of the installation once an iteration;
// the benchmark ends with `failure` at the first run that does not end with status 0.
void TimeStarts(benchmark::State& state, const HopInstallation& church, const fs::path& program,
                const std::vector<std::string>& args, const std::string& keys,
                const char* failure) {
  const fs::path input = church.dir.path() / keys;
  for (auto _ : state) {
    if (RunProcess(program, args, church.dir.path(), input) != 0) {
      state.SkipWithError(failure);
      return;
    }
  }
}

void BM_StartBinTrue(benchmark::State& state) {
  HopInstallation church;
  TimeStarts(state, church, "/bin/true", {}, "empty.txt", "/bin/true failed");
}
BENCHMARK(BM_StartBinTrue)->Unit(benchmark::kMillisecond);

// SORT (block read, screen drawn) hands over to PEWS (settings, indexes, menu drawn).
void BM_StandInHopToMenu(benchmark::State& state) {
  HopInstallation church;
  if (!Installed("SORT")) {
    state.SkipWithError("SORT not built");
    return;
  }
  TimeStarts(state, church, BinDirectory() / "SORT", {(church.dir.path() / "HOP.BLK").string()},
             "empty.txt", "SORT failed");
}
BENCHMARK(BM_StandInHopToMenu)->Unit(benchmark::kMillisecond);

// PEWS (settings, indexes, menu drawn, key 5) hands over to CONTRIB (the same again).
void BM_MenuHopToMenu(benchmark::State& state) {
  HopInstallation church;
  if (!Installed("PEWS") || !Installed("CONTRIB")) {
    state.SkipWithError("PEWS and CONTRIB not built");
    return;
  }
  TimeStarts(state, church, BinDirectory() / "PEWS", {}, "item5.txt", "PEWS failed");
}
BENCHMARK(BM_MenuHopToMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
