// pewsetup check on a sample church of 16,000 members and a year of contributions, against reading
// the same files whole: what the checking costs beyond the bytes it must read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "floor_io.h"
#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/check_command.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;

// One sample church for every benchmark of the run, made the way `demo --members 16000` makes it,
// and the files the check reads: each data file, both church.dat, the spools and the histories.
struct BigChurch {
  BigChurch()
      : Installation(std::make_unique<SetupInstallation>(MakeSampleChurch(Dir.path(), kMembers))) {
    const FileSet& set = Installation->Set;
    FileSystem& files = *Installation->Files;
    std::vector<std::string> names = {
        set.Data(kAccountsDat), set.Data(kVendorDat),  set.System("SYSFL.DAT"),
        set.Data("church.dat"), "church.dat",          set.System(kMasNdx),
        set.Data(kMasconDat),   set.System(kNamNdx),   set.System(kEnvNdx),
        set.System(kEnvnyNdx),  set.Data(kMemconDat),  JournalName(set),
        set.Data(kDepslipSpl),  set.Data(kGivsumSpl),  set.Data(kCheckNdx)};
    for (const std::string& history : files.List(set.Data("giv*.dat"))) {
      names.push_back(set.Data(history));
    }
    for (const std::string& name : names) Paths.push_back(files.Resolve(name));
  }
  TempDir Dir;
  std::unique_ptr<SetupInstallation> Installation;
  std::vector<std::filesystem::path> Paths;
};

BigChurch& Church() {
  static BigChurch church;
  return church;
}

void BM_CheckInstallation(benchmark::State& state) {
  BigChurch& church = Church();
  size_t problems = 0;
  for (auto _ : state) {
    problems +=
        CheckInstallation(*church.Installation->Files, church.Installation->Settings).size();
  }
  if (problems != 0) state.SkipWithError("the sample church is not clean");
}
BENCHMARK(BM_CheckInstallation)->Unit(benchmark::kMillisecond);

// The floor: each of those files read whole in one read.
void BM_ReadTheSameFilesWhole(benchmark::State& state) {
  BigChurch& church = Church();
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::filesystem::path& path : church.Paths) {
      const std::string all = floor::ReadWhole(path);
      benchmark::DoNotOptimize(all.data());
      bytes += static_cast<int64_t>(all.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadTheSameFilesWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
