// One giver's contributions typed into PEWCON one after another (the sample church of 200
// members, the rollback journal on): the time of a filing and the records read per filing, for
// the first 100 and for 300 (the reads of the 101st to 300th follow from the two), against the
// floor of the commit protocol: the same writes and syncs in plain system calls, nothing read.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/journal.h"
#include "platform/files.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"
#include "support/watched_files.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 200;

struct Church {
  TempDir Dir;
  int Envelope = 0;  // the first envelope of ENV.NDX
  Church() {
    SetupInstallation church = MakeSampleChurch(Dir.path(), kMembers);
    auto env = church.Files->OpenRandom(church.Set.System(kEnvNdx), kEnvNdxRecordLength);
    Envelope = EnvelopeIndexEntry::Decode(env->Get(1)).EnvelopeNumber;
  }
};

Church& SampleChurch() {
  static Church church;
  return church;
}

// `count` contributions of 15.00 over codes 01 and 02 for `envelope`, each with its check
// number; "c" confirms a deviation warning where one comes. Then [ESC] (the 300th ends the entry
// by itself), no exception report and Save.
std::string OneGiverKeys(int envelope, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) {
    keys += std::to_string(envelope) + "{ENTER}15{ENTER}{ENTER}122026" + std::to_string(100 + i) +
            "{ENTER}0110{ENTER}{ENTER}025{ENTER}{ENTER}Yc";
  }
  return keys + (count < 300 ? "{ESC}" : "") + "NS";
}

// state.range(0) contributions of one giver in one run of PEWCON.
void BM_PewconOneGiver(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Church& church = SampleChurch();
  const std::string keys = OneGiverKeys(church.Envelope, count);
  int64_t reads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TestMachine tm(keys);
    fs::copy(church.Dir.path(), tm.dir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    CommonBlock common = InstalledBlock(tm);
    const std::unique_ptr<FileSystem> real_files =
        MakeDosFiles(tm.dir(), {}, FileOptions{kJournalFile, {}});
    WatchedFiles files(*real_files);
    Machine& t = tm.machine();
    Machine m{t.Screen, t.Console, files, t.Printer, t.Clock, t.Starter, t.Monochrome};
    state.ResumeTiming();
    if (RunProgram(m, common, RunPewcon) != "PEWS") {
      state.SkipWithError("the key script did not end at PEWS");
      break;
    }
    reads += files.Reads;
  }
  const double filings = static_cast<double>(state.iterations()) * count;
  state.counters["filing"] =
      benchmark::Counter(filings, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["reads/filing"] = static_cast<double>(reads) / filings;
}
BENCHMARK(BM_PewconOneGiver)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes `bytes` at `offset` of `fd`; aborts when it cannot.
void WriteAt(int fd, const std::string& bytes, off_t offset) {
  if (::pwrite(fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
}

void SyncData(int fd) {
  if (::fdatasync(fd) != 0) std::abort();
}

// The floor of one filing's commit, in plain system calls on the files of the church: the
// journal written (the original bytes of the three records) and synced, its folder synced; the
// contribution's block, an account and the counters written; each of the three files synced;
// the journal marked spent and synced, then removed.
void BM_FloorCommitProtocol(benchmark::State& state) {
  Church& church = SampleChurch();
  TempDir copy;
  fs::copy(church.Dir.path(), copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path data = copy.path() / "data";
  const int memcon = ::open((data / kMemconDat).c_str(), O_RDWR | O_CLOEXEC);
  const int accounts = ::open((data / kAccountsDat).c_str(), O_RDWR | O_CLOEXEC);
  const int journal_file = ::open((data / kTransconDat).c_str(), O_RDWR | O_CLOEXEC);
  if (memcon < 0 || accounts < 0 || journal_file < 0) std::abort();
  const fs::path journal = copy.path() / kJournalFile;
  const std::string block(kMemconRecordLength, '0');
  const std::string account(kAccountsRecordLength, ' ');
  const std::string counters(kJournalRecordLength, ' ');
  const std::string journal_bytes = std::string(64, 'J') + block + account + counters;
  const std::string spent(8, '\0');
  for (auto _ : state) {
    const int jfd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (jfd < 0) std::abort();
    WriteAt(jfd, journal_bytes, 0);
    SyncData(jfd);
    const int folder = ::open(copy.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
    WriteAt(memcon, block, kMemconRecordLength);
    WriteAt(accounts, account, 2 * kAccountsRecordLength);
    WriteAt(journal_file, counters, 0);
    SyncData(memcon);
    SyncData(accounts);
    SyncData(journal_file);
    WriteAt(jfd, spent, 0);
    SyncData(jfd);
    ::close(jfd);
    ::unlink(journal.c_str());
  }
  ::close(memcon);
  ::close(accounts);
  ::close(journal_file);
}
BENCHMARK(BM_FloorCommitProtocol)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
