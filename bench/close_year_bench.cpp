// The turn of the year on a sample church of 16,000 members, against two floors: every file it
// reads read once and every file it writes written and synced once (the copies kept in
// closed-years/ and the history file among them); and, as before, reading and writing once the
// files it changes. What the closing costs beyond the bytes it must move: its check of every
// file's contents, its summing, the journal of its unit and the syncs of its protocol.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "floor_io.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "platform/sync_pool.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 16000;

// One sample church for every benchmark of the run, made the way `demo --members 16000` makes
// it, its saved deposit slip printed; the files the closing changes kept to put back, and what
// one closing reads and writes.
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
    // The closing (its check) reads every file of the installation, its data and its system
    // folder; the session's lock is not one of them.
    for (const fs::path& folder : {Dir.path(), Dir.path() / set.DataPath,
                                   Dir.path() / set.SystemPath}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "PEWS.LCK") {
          Read.push_back(entry.path());
        }
      }
    }
    // One closing, for the bytes it leaves in each file it writes.
    std::string refusal;
    const std::unique_ptr<FileSystem> files = JournaledFiles(*Installation);
    if (!CloseContributionYear(*files, Dir.path(), Installation->Settings, &refusal)) {
      std::abort();
    }
    for (const auto& entry : fs::recursive_directory_iterator(Dir.path() / kClosedYearsFolder)) {
      if (entry.is_regular_file()) {
        Written[entry.path()] = floor::ReadWhole(entry.path());
        Created.insert(entry.path().parent_path());
      }
    }
    for (const auto& [name, unused] : Changed) Written[Dir.path() / name] = files->ReadAll(name);
    const fs::path giving = Dir.path() / set.Data("giv2026.dat");
    Written[giving] = floor::ReadWhole(giving);
    PutBack();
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
  std::vector<fs::path> Read;                // every file the closing reads
  std::map<fs::path, std::string> Written;   // every file it writes, as it leaves it
  std::set<fs::path> Created;                // the folders of its copies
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
BENCHMARK(BM_CloseYear)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The narrower floor: each file the closing changes read whole and written whole once (as the
// same bytes, into a .CPY beside it), made safe on the disk one after another; no history file,
// no copies.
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
BENCHMARK(BM_ReadAndWriteItsFilesOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The floor of what the closing must do with its files: every file it reads read whole once;
// every file it writes (the files it changes, the year's history file, its copies as new files
// in new folders of closed-years/) written whole once with the bytes the closing leaves there,
// then all of them synced once, side by side; nothing else (no folder synced, no journal).
void BM_EveryFileItReadsAndWritesOnce(benchmark::State& state) {
  BigChurch& church = Church();
  int64_t bytes = 0;
  dos::SyncPool syncs;
  for (auto _ : state) {
    state.PauseTiming();
    church.PutBack();
    state.ResumeTiming();
    for (const fs::path& path : church.Read) {
      bytes += static_cast<int64_t>(floor::ReadWhole(path).size());
    }
    for (const fs::path& folder : church.Created) fs::create_directories(folder);
    std::vector<dos::SyncJob> jobs;
    for (const auto& [path, content] : church.Written) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, content.data(), content.size()) !=
                        static_cast<ssize_t>(content.size())) {
        std::abort();
      }
      jobs.push_back({fd, false});
      bytes += static_cast<int64_t>(content.size());
    }
    syncs.Run(jobs);
    for (const dos::SyncJob& job : jobs) {
      if (job.Error != 0) std::abort();
      ::close(job.Fd);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_EveryFileItReadsAndWritesOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
