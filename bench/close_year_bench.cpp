// The turn of the year on a sample church of 16,000 members, against reading and writing once
// the files it changes: what the closing costs beyond the bytes it must move (its check of every
// file, the copies kept in closed-years/, the history file and the journal of its unit included).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "floor_io.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 16000;

// One sample church for every benchmark of the run, made the way `demo --members 16000` makes
// it, its saved deposit slip printed; the files the closing changes kept to put back.
struct BigChurch {
  BigChurch()
      : Installation(std::make_unique<SetupInstallation>(MakeSampleChurch(Dir.path(), kMembers))) {
    const FileSet& set = Installation->Set;
    fs::remove(Dir.path() / set.Data("DEPSLIP.SPL"));
    fs::remove(Dir.path() / set.Data("GIVSUM.SPL"));
    for (const std::string& name :
         {std::string(kPewsIni), set.System(kEnvNdx), set.System(kEnvnyNdx), set.Data(kMemconDat),
          JournalName(set), set.Data(kAccountsDat)}) {
      Changed[name] = Installation->Files->ReadAll(name);
    }
  }
  // The installation as it stood before the closing.
  void PutBack() {
    std::error_code ignored;
    fs::remove_all(Dir.path() / kClosedYearsFolder, ignored);
    fs::remove(Dir.path() / Installation->Set.Data("giv2026.dat"), ignored);
    for (const auto& [name, bytes] : Changed) {
      auto out = Installation->Files->OpenOutput(name, false);
      out->Write(bytes);
      out->Close();
    }
  }
  TempDir Dir;
  std::unique_ptr<SetupInstallation> Installation;
  std::map<std::string, std::string> Changed;
};

BigChurch& Church() {
  static BigChurch church;
  return church;
}

void BM_CloseYear(benchmark::State& state) {
  BigChurch& church = Church();
  const std::unique_ptr<FileSystem> files = JournaledFiles(*church.Installation);
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    church.PutBack();
    state.ResumeTiming();
    std::string refusal;
    if (!CloseContributionYear(*files, church.Dir.path(), church.Installation->Settings,
                               &refusal)) {
      state.SkipWithError(refusal.c_str());
      break;
    }
    for (const auto& [name, content] : church.Changed)
      bytes += 2 * static_cast<int64_t>(content.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CloseYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: each file the closing changes read whole and written whole once, made safe on the
// disk.
void BM_ReadAndWriteItsFilesOnce(benchmark::State& state) {
  BigChurch& church = Church();
  FileSystem& files = *church.Installation->Files;
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    church.PutBack();
    state.ResumeTiming();
    for (const auto& [name, content] : church.Changed) {
      bytes += floor::ReadAndWriteOnce(files, name);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadAndWriteItsFilesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
