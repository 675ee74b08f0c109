// SORT after one envelope change on a sample church of 16,000 members, against reading and
// writing the two index files once: what the sort costs beyond the bytes it must move.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
      : installation(std::make_unique<SetupInstallation>(MakeSampleChurch(dir.path(), kMembers))) {
    const FileSet& set = installation->Set;
    FileSystem& files = *installation->Files;
    env = set.System(kEnvNdx);
    envny = set.System(kEnvnyNdx);
    count = files.OpenRandom(env, kEnvNdxRecordLength)->RecordCount();
    for (const std::string& name : {env, envny}) {
      auto index = files.OpenRandom(name, kEnvNdxRecordLength);
      std::string first = index->Get(1);
      EncodeInt16(first.data(), 9999);
      index->Put(1, first);
    }
    env_changed = files.ReadAll(env);
    envny_changed = files.ReadAll(envny);
  }
  // Puts the two indexes back as the change left them.
  void Unsort() {
    FileSystem& files = *installation->Files;
    for (const auto& [name, bytes] :
         {std::pair{env, env_changed}, std::pair{envny, envny_changed}}) {
      auto out = files.OpenOutput(name, false);
      out->Write(bytes);
      out->Close();
    }
  }
  TempDir dir;
  std::unique_ptr<SetupInstallation> installation;
  std::string env, envny, env_changed, envny_changed;
  int count = 0;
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
    SortEnvelopeIndexes(*church.installation->Files, church.installation->Set, church.count);
  }
  const std::string sorted = church.installation->Files->ReadAll(church.env);
  if (DecodeInt16(sorted.data()) == 9999) state.SkipWithError("the index was not sorted");
  // Each index read and written once, as the floor counts them.
  const auto both = static_cast<int64_t>(church.env_changed.size() + church.envny_changed.size());
  state.SetBytesProcessed(state.iterations() * 2 * both);
}
BENCHMARK(BM_SortAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: both files read whole and written whole once, each made safe on the disk.
void BM_ReadAndWriteBothIndexesOnce(benchmark::State& state) {
  BigChurch& church = Church();
  FileSystem& files = *church.installation->Files;
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    church.Unsort();
    state.ResumeTiming();
    for (const std::string& name : {church.env, church.envny}) {
      const std::string all = files.ReadAll(name);
      auto out = files.OpenOutput(name + ".CPY", false);
      out->Write(all);
      out->Flush();
      out->Close();
      bytes += 2 * static_cast<int64_t>(all.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadAndWriteBothIndexesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
