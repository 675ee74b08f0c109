// PEWCON: 300 contributions typed from a key script into a church of 2000 members, each with a
// history of ten contributions. Reports the time per contribution and the records read and
// written per contribution.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/program_frame.h"
#include "common/system_files.h"
#include "contrib_entry/pewcon.h"
#include "contrib_entry/watched_files.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "support/accounts_fixture.h"
#include "support/member_fixture.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 2000;
constexpr int kContributions = 300;

CommonBlock BenchCommon(int names, int envelopes) {
  CommonBlock common;
  common.TodayDate = "122226";
  common.InstallOptions = "01";
  common.EnterKeyCode = 13;
  common.EscapeKeyCode = 27;
  common.BackspaceKeyCode = 8;
  for (int role = 1; role <= 7; ++role) common.ColourTable[kSchemeEntry][role] = role;
  common.NameIndexCount = static_cast<float>(names);
  common.EnvelopeIndexCount = static_cast<float>(envelopes);
  return common;
}

// The installation, built once: members 1..2000 with envelopes 1..2000, two contribution
// accounts, and ten earlier contributions per envelope filed through AppendContribution.
struct Church {
  TempDir dir;
  int names = 0;
  int envelopes = 0;
  Church() {
    TestMachine tm;
    FileSystem& files = tm.files();
    std::string sysfl(40 * 6, ' ');
    sysfl.replace(16 * 6, 6, "200801");
    sysfl.replace(30 * 6, 2, "YY");
    tm.temp().WriteFile("SYSFL.DAT", sysfl);
    tm.temp().WriteFile("CHURCH.DAT", EncodeChurchName("FIRST CHURCH"));
    AccountsFixture(files).Add("200801", "GENERAL FUND").Add("200802", "BUILDING FUND").Write();
    MemberFixture members(files, FileSet::From("", "", "01"));
    for (int i = 1; i <= kMembers; ++i) {
      FixtureMember m;
      m.LastName = "MEMBER" + std::to_string(i);
      m.FirstName = "FIRST";
      m.Envelope = i;
      members.Add(m);
    }
    members.Write();
    names = members.NameIndexCount();
    envelopes = members.EnvelopeIndexCount();
    auto memcon = files.OpenRandom(kMemconDat, kMemconRecordLength);
    auto env = files.OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    int block = 2;
    int t = 0;
    for (int week = 0; week < 10; ++week) {
      for (int record = 1; record <= envelopes; ++record) {
        EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
        AppendContribution(*memcon, *env, entry, record, ++t, {{1, 1000}, {2, 500}}, "120126",
                           block);
      }
    }
    auto journal = files.OpenRandom("TRANSDAT.DAT", kJournalRecordLength);
    WriteCounters(*journal, 0, t, *memcon, block);
    for (const auto& file : std::filesystem::directory_iterator(tm.dir())) {
      if (file.is_regular_file()) {
        std::filesystem::copy_file(file.path(), dir.path() / file.path().filename());
      }
    }
  }
};

std::string ContributionKeys() {
  std::string keys;
  for (int i = 0; i < kContributions; ++i) {
    const int envelope = (i * 7) % kMembers + 1;
    // 15.00 over two accounts, as the history gives (no deviation warning), with a check.
    keys += std::to_string(envelope) + "{ENTER}15{ENTER}{ENTER}122026" + std::to_string(100 + i) +
            "{ENTER}0110{ENTER}{ENTER}025{ENTER}{ENTER}Y";
  }
  return keys + "{ESC}S";
}

void BM_PewconThreeHundredContributions(benchmark::State& state) {
  static Church church;
  const std::string keys = ContributionKeys();
  int64_t reads = 0;
  int64_t writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TestMachine tm(keys);
    for (const auto& file : std::filesystem::directory_iterator(church.dir.path())) {
      std::filesystem::copy_file(file.path(), tm.dir() / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    CommonBlock common = BenchCommon(church.names, church.envelopes);
    WatchedFiles files(tm.files());
    Machine& t = tm.machine();
    Machine m{t.screen, t.console, files, t.printer, t.clock, t.starter, t.monochrome};
    state.ResumeTiming();
    const std::string next = RunProgram(m, common, RunPewcon);
    benchmark::DoNotOptimize(next);
    reads += files.reads;
    writes += files.writes;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["contribution"] = benchmark::Counter(
      runs * kContributions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["reads/contribution"] = static_cast<double>(reads) / (runs * kContributions);
  state.counters["writes/contribution"] = static_cast<double>(writes) / (runs * kContributions);
}
BENCHMARK(BM_PewconThreeHundredContributions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
