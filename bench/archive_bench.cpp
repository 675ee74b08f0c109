// PEWARCHC on the sample church of `pewsetup demo --members 16000`: the member diskette and the
// contribution diskettes written onto drive A: (a folder of a size that takes each diskette
// whole, as a USB stick does), against copying the same files with `cp`, and with `cp` followed
// by `sync` of the copies (the archive makes each diskette's files safe on it before it asks for
// the diskette to be taken out).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/pewarchc.h"
#include "common/menu_block.h"
#include "common/program_frame.h"
#include "platform/machine.h"
#include "platform/script_console.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 16000;
constexpr int64_t kStickBytes = int64_t{1} << 30;

// The files the archive copies, as the installation holds them.
const char* const kArchivedFiles[] = {"data/MASCON.DAT",  "system/MAS.NDX",    "system/NAM.NDX",
                                      "system/SYSFL.DAT", "data/church.dat",   "system/ENV.NDX",
                                      "system/ENVNY.NDX", "data/TRANSCON.DAT", "data/ACCOUNTS.DAT",
                                      "data/VENDOR.DAT",  "data/MEMCON.DAT"};

struct Church {
  TempDir Dir;
  int64_t Bytes = 0;
  Church() {
    MakeSampleChurch(Dir.path(), kMembers);
    for (const char* name : kArchivedFiles) Bytes += fs::file_size(Dir.path() / name);
  }
};

Church& TheChurch() {
  static Church church;
  return church;
}

void BM_ArchiveSixteenThousandMembers(benchmark::State& state) {
  Church& church = TheChurch();
  const fs::path drive = church.Dir.path() / "stick";
  fs::create_directories(drive);
  std::string error;
  const std::optional<InstallationSettings> settings = LoadSettings(church.Dir.path(), &error);
  // The drive, then [SPACE] and [ENTER] for the member diskette and each contribution diskette
  // (at most 9999 contribution records on one).
  const int64_t contributions =
      static_cast<int64_t>(fs::file_size(church.Dir.path() / "data/MEMCON.DAT")) / 131;
  std::string keys = "{ENTER} {ENTER}";
  for (int64_t done = 0; done < contributions; done += 9999) keys += " {ENTER}";
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream snapshots;
    TextScreen screen;
    ScriptConsole console(keys, "PEWARCHC", snapshots);
    auto files = MakeDosFiles(church.Dir.path(), {{'A', Drive{drive, kStickBytes}}});
    StringPrinter printer;
    TestClock clock;
    RecordingStarter starter;
    Machine m{screen, console, *files, printer, clock, starter};
    CommonBlock common = FillMenuBlock(*files, clock, settings.value());
    state.ResumeTiming();
    const std::string next = RunProgram(m, common, RunPewarchc);
    state.PauseTiming();
    // The last contribution diskette is in the drive, saying that none follows.
    const std::string ver = ReadWholeFile(drive / "MEMCON.VER");
    if (next != "CONTRIB" || ver.size() < 16 || ver[12] != '0') {
      state.SkipWithError("the archive did not come to its last diskette");
      break;
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * church.Bytes);
}
BENCHMARK(BM_ArchiveSixteenThousandMembers)->Unit(benchmark::kMillisecond)->UseRealTime();

// `cp` of the same files into a folder, and the same followed by `sync` of the copies.
void CopyWithCp(benchmark::State& state, bool sync) {
  Church& church = TheChurch();
  const fs::path target = church.Dir.path() / "copy";
  fs::create_directories(target);
  std::string command = "cd '" + church.Dir.path().string() + "' && cp";
  for (const char* name : kArchivedFiles) command += std::string(" ") + name;
  command += " copy/";
  if (sync) command += " && sync copy/*";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("cp failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * church.Bytes);
}
void BM_CpOfTheSameFiles(benchmark::State& state) { CopyWithCp(state, false); }
void BM_CpAndSyncOfTheSameFiles(benchmark::State& state) { CopyWithCp(state, true); }
BENCHMARK(BM_CpOfTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpAndSyncOfTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
