// SORT after one envelope change on a sample church of 16,000 members, against reading and
// writing the two index files once: what the sort costs beyond the bytes it must move.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "floor_io.h"
#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "pewsetup/setup_installation.h"
#include "platform/coding.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;

// One sample church for every benchmark of the run, made the way `demo --members 16000` makes
// it, with the first envelope renumbered to 9999 as PEWENV would leave it: its entry has to move
// from the front of the index to the end of the numbers.
struct BigChurch {
  BigChurch()
      : Installation(std::make_unique<SetupInstallation>(MakeSampleChurch(Dir.path(), kMembers))) {
    const FileSet& set = Installation->Set;
    FileSystem& files = *Installation->Files;
    Env = set.System(kEnvNdx);
    Envny = set.System(kEnvnyNdx);
    Count = files.OpenRandom(Env, kEnvNdxRecordLength)->RecordCount();
    for (const std::string& name : {Env, Envny}) {
      auto index = files.OpenRandom(name, kEnvNdxRecordLength);
      std::string first = index->Get(1);
      EncodeInt16(first.data(), 9999);
      index->Put(1, first);
    }
    EnvChanged = files.ReadAll(Env);
    EnvnyChanged = files.ReadAll(Envny);
  }
  // Puts the two indexes back as the change left them.
  void Unsort() {
    FileSystem& files = *Installation->Files;
    for (const auto& [name, bytes] :
         {std::pair{Env, EnvChanged}, std::pair{Envny, EnvnyChanged}}) {
      auto out = files.OpenOutput(name, false);
      out->Write(bytes);
      out->Close();
    }
  }
  TempDir Dir;
  std::unique_ptr<SetupInstallation> Installation;
  std::string Env, Envny, EnvChanged, EnvnyChanged;
  int Count = 0;
};

BigChurch& Church() {
  static BigChurch church;
  return church;
}

void BM_SortAfterOneChange(benchmark::State& state) {
  BigChurch& church = Church();
  for (auto _ : state) {
    state.PauseTiming();
    church.Unsort();
    state.ResumeTiming();
    SortEnvelopeIndexes(*church.Installation->Files, church.Installation->Set, church.Count);
  }
  const std::string sorted = church.Installation->Files->ReadAll(church.Env);
  if (DecodeInt16(sorted.data()) == 9999) state.SkipWithError("the index was not sorted");
  // Each index read and written once, as the floor counts them.
  const auto both = static_cast<int64_t>(church.EnvChanged.size() + church.EnvnyChanged.size());
  state.SetBytesProcessed(state.iterations() * 2 * both);
}
BENCHMARK(BM_SortAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: both files read whole and written whole once, each made safe on the disk.
void BM_ReadAndWriteBothIndexesOnce(benchmark::State& state) {
  BigChurch& church = Church();
  FileSystem& files = *church.Installation->Files;
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    church.Unsort();
    state.ResumeTiming();
    for (const std::string& name : {church.Env, church.Envny}) {
      bytes += floor::ReadAndWriteOnce(files, name);
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadAndWriteBothIndexesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
