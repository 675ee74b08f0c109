// The hops of the exec chain and the start of a menu. A hop: a program started with its
// COMMON.BLK reads it, draws its first screen and starts the next, stdout and stderr to
// /dev/null, the key script on stdin. Measured against its floor in the same run: a tiny C
// program that only replaces itself as often (floor_exec_chain), and /bin/true, the floor of
// fork + execv. The start of a menu is counted in bytes read, at 200 and at 16,000 members: it
// must not grow with the church.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/menu_block.h"
#include "common/required_files.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "platform/files_wrapper.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// A sample church of `members` (0: a new installation) with a block for SORT that returns to
// PEWS, and the key scripts of the hops.
struct HopInstallation {
  TempDir Dir;
  explicit HopInstallation(int members) {
    std::string error;
    if (members > 0) {
      MakeSampleChurch(Dir.path(), members);
    } else if (!InitChurch(Dir.path(), "BENCH CHURCH", "2026", "", &error)) {
      std::abort();
    }
    std::optional<InstallationSettings> settings = LoadSettings(Dir.path(), &error);
    if (!settings) std::abort();
    std::unique_ptr<FileSystem> files = MakeDosFiles(Dir.path(), settings->Drives);
    std::unique_ptr<Clock> clock = MakeClock(settings->Today);
    CommonBlock block = FillMenuBlock(*files, *clock, *settings);
    block.ReturnProgram = "PEWS";
    std::ofstream(Dir.path() / "HOP.BLK") << EncodeCommonBlock(block);
    std::ofstream(Dir.path() / "empty.txt");
    std::ofstream(Dir.path() / "item5.txt") << "5";
    std::ofstream(Dir.path() / "there-and-back.txt") << "5{ESC}";
  }
};

HopInstallation& Church(int members) {
  static std::map<int, std::unique_ptr<HopInstallation>> churches;
  std::unique_ptr<HopInstallation>& church = churches[members];
  if (!church) church = std::make_unique<HopInstallation>(members);
  return *church;
}

// Starts `program` with `args` and the key script `keys` of the installation once an iteration;
// the benchmark ends with `failure` at the first run that does not end with status 0.
void TimeStarts(benchmark::State& state, const HopInstallation& church, const fs::path& program,
                const std::vector<std::string>& args, const std::string& keys,
                const char* failure) {
  const fs::path input = church.Dir.path() / keys;
  for (auto _ : state) {
    if (RunProcess(program, args, church.Dir.path(), input) != 0) {
      state.SkipWithError(failure);
      return;
    }
  }
}

void BM_StartBinTrue(benchmark::State& state) {
  TimeStarts(state, Church(0), "/bin/true", {}, "empty.txt", "/bin/true failed");
}
BENCHMARK(BM_StartBinTrue)->Unit(benchmark::kMillisecond);

// The floor of a hop there and back: three execs of a program that does nothing else.
void BM_FloorThreeExecs(benchmark::State& state) {
  const fs::path floor = BinDirectory().parent_path() / "bench" / "floor_exec_chain";
  if (!fs::exists(floor)) {
    state.SkipWithError("floor_exec_chain not built");
    return;
  }
  TimeStarts(state, Church(0), floor, {"3"}, "empty.txt", "floor_exec_chain failed");
}
BENCHMARK(BM_FloorThreeExecs)->Unit(benchmark::kMillisecond);

// SORT (block read, screen drawn) hands over to PEWS (settings, indexes, menu drawn).
void BM_StandInHopToMenu(benchmark::State& state) {
  HopInstallation& church = Church(0);
  if (!Installed("SORT")) {
    state.SkipWithError("SORT not built");
    return;
  }
  TimeStarts(state, church, BinDirectory() / "SORT", {(church.Dir.path() / "HOP.BLK").string()},
             "empty.txt", "SORT failed");
}
BENCHMARK(BM_StandInHopToMenu)->Unit(benchmark::kMillisecond);

// PEWS (settings, indexes, menu drawn, key 5) hands over to CONTRIB (the same again).
void BM_MenuHopToMenu(benchmark::State& state) {
  if (!Installed("PEWS") || !Installed("CONTRIB")) {
    state.SkipWithError("PEWS and CONTRIB not built");
    return;
  }
  TimeStarts(state, Church(0), BinDirectory() / "PEWS", {}, "item5.txt", "PEWS failed");
}
BENCHMARK(BM_MenuHopToMenu)->Unit(benchmark::kMillisecond);

// PEWS -> CONTRIB -> PEWS on a church of the argument's members: three programs, against
// BM_FloorThreeExecs.
void BM_HopThereAndBack(benchmark::State& state) {
  if (!Installed("PEWS") || !Installed("CONTRIB")) {
    state.SkipWithError("PEWS and CONTRIB not built");
    return;
  }
  TimeStarts(state, Church(static_cast<int>(state.range(0))), BinDirectory() / "PEWS", {},
             "there-and-back.txt", "PEWS failed");
}
BENCHMARK(BM_HopThereAndBack)->Arg(200)->Arg(16000)->Unit(benchmark::kMillisecond);

// Counts the bytes read through it: whole files and records.
class ReadCountingFiles : public FilesWrapper {
 public:
  using FilesWrapper::FilesWrapper;
  int64_t Bytes = 0;
  std::string ReadAll(std::string_view name, Here at = Here::current()) override {
    std::string all = FilesWrapper::ReadAll(name, at);
    Bytes += static_cast<int64_t>(all.size());
    return all;
  }

 protected:
  std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) override {
    return std::make_unique<File>(*this, std::move(file));
  }

 private:
  class File : public RandomFileWrapper {
   public:
    File(ReadCountingFiles& owner, std::unique_ptr<RandomFile> file)
        : RandomFileWrapper(std::move(file)), owner_(owner) {}
    std::string Get(int record, Here at) override {
      owner_.Bytes += RecordLength();
      return RandomFileWrapper::Get(record, at);
    }

   private:
    ReadCountingFiles& owner_;
  };
};

// What a menu does with the files before its screen: the look at the required files, the sort
// left unfinished, the indexes counted. The counter bytes_read must be the same at 200 and at
// 16,000 members.
void BM_MenuStartReads(benchmark::State& state) {
  HopInstallation& church = Church(static_cast<int>(state.range(0)));
  std::string error;
  std::optional<InstallationSettings> settings = LoadSettings(church.Dir.path(), &error);
  if (!settings) std::abort();
  std::unique_ptr<FileSystem> real = MakeDosFiles(church.Dir.path(), settings->Drives);
  std::unique_ptr<Clock> clock = MakeClock(settings->Today);
  const FileSet set = FileSet::From(PathPrefix(settings->DataPath),
                                    PathPrefix(settings->SystemPath), settings->InstallOptions);
  int64_t bytes = 0;
  int64_t starts = 0;
  for (auto _ : state) {
    ReadCountingFiles files(*real);
    if (DataFilesProblem(files, set)) {
      state.SkipWithError("the sample church misses a file");
      return;
    }
    const CommonBlock block = FillMenuBlock(files, *clock, *settings);
    benchmark::DoNotOptimize(block.EnvelopeIndexCount);
    bytes += files.Bytes;
    ++starts;
  }
  state.counters["bytes_read"] = static_cast<double>(bytes) / static_cast<double>(starts);
}
BENCHMARK(BM_MenuStartReads)->Arg(200)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
