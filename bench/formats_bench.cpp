// The member and contribution files of a large church on disk: FindEnvelope over 9,999 envelopes,
// the name search over 9,999 names, and filing a contribution at the end of a giver's chain, each
// set against reading the same index whole.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "support/member_fixture.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kGivers = 9999;

// Last names that spread over the alphabet so that the keys are many and some are shared.
std::string LastNameOf(int i) {
  std::string name;
  for (int n = i * 7919 % 17576, k = 0; k < 3; ++k, n /= 26)
    name += static_cast<char>('A' + n % 26);
  return name + "SON";
}

struct Church {
  TempDir Dir;
  std::unique_ptr<FileSystem> Files = MakeDosFiles(Dir.path(), {});
  FileSet Set = FileSet::From("", "", "00");
  int NameCount = 0;
  int EnvelopeCount = 0;
  Church() {
    MemberFixture f(*Files, Set);
    for (int i = 1; i <= kGivers; ++i) {
      FixtureMember m;
      m.LastName = LastNameOf(i);
      m.FirstName = i % 2 ? "MARY" : "JOHN";
      m.Envelope = i;
      f.Add(m);
    }
    f.Write();
    NameCount = f.NameIndexCount();
    EnvelopeCount = f.EnvelopeIndexCount();
  }
};

void BM_ReadEnvelopeIndexWhole(benchmark::State& state) {
  Church church;
  auto env = church.Files->OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  for (auto _ : state) {
    for (int r = 1; r <= church.EnvelopeCount; ++r) benchmark::DoNotOptimize(env->Get(r));
  }
}
BENCHMARK(BM_ReadEnvelopeIndexWhole)->Unit(benchmark::kMicrosecond);

void BM_FindEnvelope(benchmark::State& state) {
  Church church;
  auto env = church.Files->OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  MemberFiles members = MemberFiles::Open(*church.Files, church.Set);
  int envelope = 0;
  for (auto _ : state) {
    envelope = envelope % kGivers + 37;
    benchmark::DoNotOptimize(
        FindEnvelope(*env, members, church.EnvelopeCount, std::to_string(envelope)));
  }
}
BENCHMARK(BM_FindEnvelope)->Unit(benchmark::kMicrosecond);

void BM_NameSearch(benchmark::State& state) {
  Church church;
  MemberFiles members = MemberFiles::Open(*church.Files, church.Set);
  int i = 0;
  for (auto _ : state) {
    i = i % kGivers + 101;
    benchmark::DoNotOptimize(
        FindMembersByName(members, church.NameCount, NameSearchKey(LastNameOf(i), "MARY")));
  }
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMicrosecond);

// Three lines filed for envelopes in turn, so chains grow over the run, then the counters.
void BM_AppendContribution(benchmark::State& state) {
  Church church;
  auto env = church.Files->OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  auto memcon = church.Files->OpenRandom(kMemconDat, kMemconRecordLength);
  auto journal = church.Files->OpenRandom(kTransconDat, kJournalRecordLength);
  int block_number = ReadBlockNumber(*memcon);
  int transaction = 0;
  const std::vector<ContributionLine> lines = {{1, 2500}, {2, 1000}, {7, 500}};
  for (auto _ : state) {
    const int record = transaction % 500 + 1;
    if (++transaction > kLastTransactionNumber) {
      state.SkipWithError("transaction numbers used up");
      break;
    }
    EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
    AppendContribution(*memcon, *env, entry, record, transaction, lines, "011526", block_number);
    WriteCounters(*journal, 0, transaction, *memcon, block_number);
  }
}
BENCHMARK(BM_AppendContribution)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
