// PEWCON: 300 contributions typed from a key script into the sample church of 2000 members
// (`pewsetup demo --members 2000`). Reports the time per contribution and the records read and
// written per contribution, with the installation's rollback journal (each contribution one unit
// of work: the journal written and synced, the data written and synced, the journal removed) and
// without it (every PUT written through at once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "common/system_files.h"
#include "contrib_entry/pewcon.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"
#include "support/watched_files.h"

namespace pews {
namespace {

constexpr int kMembers = 2000;
constexpr int kContributions = 300;

// The sample church of `pewsetup demo --members 2000`, built once: members, envelopes, pledges,
// accounts and a year of weekly contributions.
struct Church {
  TempDir Dir;
  std::vector<int> Envelopes;  // the first 300 envelope numbers of ENV.NDX
  Church() {
    SetupInstallation church = MakeSampleChurch(Dir.path(), kMembers);
    auto env = church.Files->OpenRandom(church.Set.System(kEnvNdx), kEnvNdxRecordLength);
    for (int record = 1; record <= env->RecordCount() && Envelopes.size() < kContributions;
         ++record) {
      const int envelope = EnvelopeIndexEntry::Decode(env->Get(record)).EnvelopeNumber;
      if (envelope < kFreeEnvelope && (Envelopes.empty() || Envelopes.back() != envelope)) {
        Envelopes.push_back(envelope);
      }
    }
  }
};

// 15.00 over codes 01 and 02 with a check for each envelope; "c" confirms a deviation warning
// where one comes (elsewhere a lone "c" as first key only rings the bell). At the end no
// exception report ("N" where it is asked) and Save.
std::string ContributionKeys(const std::vector<int>& envelopes) {
  std::string keys;
  for (int i = 0; i < kContributions; ++i) {
    const int envelope = envelopes[static_cast<size_t>(i) % envelopes.size()];
    keys += std::to_string(envelope) + "{ENTER}15{ENTER}{ENTER}122026" + std::to_string(100 + i) +
            "{ENTER}0110{ENTER}{ENTER}025{ENTER}{ENTER}Yc";
  }
  return keys + "NS";
}

// state.range(0): 1 with the journal PEWS.JNL, 0 without.
void BM_PewconThreeHundredContributions(benchmark::State& state) {
  const bool journal = state.range(0) != 0;
  static Church church;
  const std::string keys = ContributionKeys(church.Envelopes);
  int64_t reads = 0;
  int64_t writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TestMachine tm(keys);
    std::filesystem::copy(church.Dir.path(), tm.dir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    CommonBlock common = InstalledBlock(tm);
    FileOptions options;
    if (journal) options.Journal = kJournalFile;
    const std::unique_ptr<FileSystem> real_files = MakeDosFiles(tm.dir(), {}, options);
    WatchedFiles files(*real_files);
    Machine& t = tm.machine();
    Machine m{t.Screen, t.Console, files, t.Printer, t.Clock, t.Starter, t.Monochrome};
    const int saved_before =
        std::max(1, tm.files().OpenRandom(common.DataPath + "DEPSLIP.SPL", 17)->RecordCount());
    state.ResumeTiming();
    const std::string next = RunProgram(m, common, RunPewcon);
    state.PauseTiming();
    // Every contribution filed and saved after the entries the sample church had saved.
    const auto slip = tm.files().OpenRandom(common.DataPath + "DEPSLIP.SPL", 17);
    if (next != "PEWS" || slip->RecordCount() != saved_before + kContributions) {
      static std::string message;
      message = "the key script did not file 300 contributions: started \"" + next + "\", " +
                std::to_string(slip->RecordCount() - saved_before) + " saved";
      state.SkipWithError(message.c_str());
      break;
    }
    state.ResumeTiming();
    reads += files.Reads;
    writes += files.Writes;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["contribution"] = benchmark::Counter(
      runs * kContributions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["reads/contribution"] = static_cast<double>(reads) / (runs * kContributions);
  state.counters["writes/contribution"] = static_cast<double>(writes) / (runs * kContributions);
}
BENCHMARK(BM_PewconThreeHundredContributions)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
