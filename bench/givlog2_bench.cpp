// GIVLOG2's contribution log over the whole year of the sample church of 16000 members
// (`pewsetup demo --members 16000`) to a data file, against what it cannot do without: reading
// ENV.NDX and MEMCON.DAT whole, once, and writing the log's bytes a mebibyte at a time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "contrib_reports/givlog2.h"
#include "floor_io.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;
constexpr const char* kLogKeys =
    "FYEAR.TXT{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";

// The sample church, built once, and one installation copied from it for the runs.
struct Church {
  TempDir Dir;
  Church() {
    MakeSampleChurch(Dir.path(), kMembers);
  }
};

struct Run {
  TestMachine Tm;
  CommonBlock Common;
  explicit Run(const Church& church) {
    std::filesystem::copy(church.Dir.path(), Tm.dir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    Common = InstalledBlock(Tm);
    Common.MenuChoice = 7;
    Common.DataFileOption = "0";
  }
};

Church& SampleChurch() {
  static Church church;
  return church;
}

// The log to a data file in the PC character set (state.range(0) 0), or in UTF-8 (1), as an
// installation made by `pewsetup init` writes its report files.
void BM_ContributionLogOfTheYearToAFile(benchmark::State& state) {
  Run run(SampleChurch());
  run.Tm.machine().Utf8ReportFiles = state.range(0) == 1;
  int64_t bytes = 0;
  for (auto _ : state) {
    run.Tm.SetKeys(kLogKeys);
    if (RunProgram(run.Tm.machine(), run.Common, RunGivlog2) != "CONTRIB") {
      state.SkipWithError("the log did not go back to CONTRIB");
      break;
    }
    bytes = static_cast<int64_t>(std::filesystem::file_size(run.Tm.dir() / "YEAR.TXT"));
  }
  state.counters["log bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ContributionLogOfTheYearToAFile)
    ->ArgName("utf8")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: ENV.NDX and MEMCON.DAT read whole, one read each, and the log's bytes written a
// mebibyte at a time.
void BM_ReadTheFilesOnceAndWriteTheSameBytes(benchmark::State& state) {
  Run run(SampleChurch());
  run.Tm.SetKeys(kLogKeys);
  RunProgram(run.Tm.machine(), run.Common, RunGivlog2);
  const std::string log = run.Tm.temp().ReadFile("YEAR.TXT");
  const std::vector<std::filesystem::path> paths = {
      run.Tm.dir() / (run.Common.SystemPath + kEnvNdx),
      run.Tm.dir() / (run.Common.DataPath + kMemconDat)};
  int64_t read = 0;
  for (auto _ : state) read = floor::ReadAllThenWrite(paths, run.Tm.dir() / "SAME.TXT", log);
  state.counters["bytes read"] = static_cast<double>(read);
  state.counters["log bytes"] = static_cast<double>(log.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_ReadTheFilesOnceAndWriteTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
