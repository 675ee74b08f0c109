// GIVLOG2's contribution log over the whole year of the sample church of 16000 members
// (`pewsetup demo --members 16000`) to a data file, against what it cannot do without: reading
// ENV.NDX and MEMCON.DAT once, record by record, and writing as many bytes as the log has.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/menu_block.h"
#include "common/program_frame.h"
#include "contrib_reports/givlog2.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;
constexpr const char* kLogKeys =
    "FYEAR.TXT{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";

// The sample church, built once, and one installation copied from it for the runs.
struct Church {
  TempDir dir;
  Church() {
    MakeSampleChurch(dir.path(), kMembers);
  }
};

struct Run {
  TestMachine tm;
  CommonBlock common;
  explicit Run(const Church& church) {
    std::filesystem::copy(church.dir.path(), tm.dir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::string error;
    const std::optional<InstallationSettings> settings = LoadSettings(tm.dir(), &error);
    common = FillMenuBlock(tm.files(), tm.machine().clock, settings.value());
    common.MenuChoice = 7;
    common.DataFileOption = "0";
  }
};

Church& SampleChurch() {
  static Church church;
  return church;
}

void BM_ContributionLogOfTheYearToAFile(benchmark::State& state) {
  Run run(SampleChurch());
  int64_t bytes = 0;
  for (auto _ : state) {
    run.tm.SetKeys(kLogKeys);
    if (RunProgram(run.tm.machine(), run.common, RunGivlog2) != "CONTRIB") {
      state.SkipWithError("the log did not go back to CONTRIB");
      break;
    }
    bytes = static_cast<int64_t>(std::filesystem::file_size(run.tm.dir() / "YEAR.TXT"));
  }
  state.counters["log bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ContributionLogOfTheYearToAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every record of ENV.NDX and MEMCON.DAT read once through the same files, and the log's bytes
// written to a file in lines of the log's average length.
void BM_ReadTheFilesOnceAndWriteTheSameBytes(benchmark::State& state) {
  Run run(SampleChurch());
  run.tm.SetKeys(kLogKeys);
  RunProgram(run.tm.machine(), run.common, RunGivlog2);
  const std::string log = run.tm.temp().ReadFile("YEAR.TXT");
  int64_t lines = 0;
  for (char c : log) lines += c == '\n';
  const size_t line_length = log.size() / static_cast<size_t>(std::max<int64_t>(lines, 1));
  FileSystem& files = run.tm.files();
  int64_t read = 0;
  for (auto _ : state) {
    auto env = files.OpenRandom(run.common.SystemPath + kEnvNdx, kEnvNdxRecordLength);
    auto memcon = files.OpenRandom(run.common.DataPath + kMemconDat, kMemconRecordLength);
    read = 0;
    for (int r = 1; r <= env->RecordCount(); ++r) read += static_cast<int64_t>(env->Get(r).size());
    for (int r = 1; r <= memcon->RecordCount(); ++r) {
      read += static_cast<int64_t>(memcon->Get(r).size());
    }
    std::unique_ptr<OutputFile> out = files.OpenOutput("SAME.TXT", false);
    for (size_t at = 0; at < log.size(); at += line_length) {
      out->Write(std::string_view(log).substr(at, line_length));
    }
    out->Close();
    benchmark::DoNotOptimize(read);
  }
  state.counters["bytes read"] = static_cast<double>(read);
  state.counters["log bytes"] = static_cast<double>(log.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_ReadTheFilesOnceAndWriteTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
