// One giver's contributions typed into PEWCON one after another (the sample church of 200
// members, the rollback journal on): the time of a filing and the records read per filing, for
// the first 100 and for 300 (the reads of the 101st to 300th follow from the two), against the
// floor of the commit protocol: the same writes and syncs in plain system calls, nothing read;
// and, beside it, the floors of the same commit with one sync at a time, of a journal kept in
// place and of a write-ahead log.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/journal.h"
#include "platform/files.h"
#include "platform/sync_pool.h"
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

// The files of a copy of the sample church a floor writes: the contribution's block, an account
// and the counters, and the journal's name beside them.
struct FloorFiles {
  TempDir Copy;
  fs::path Journal;
  int Memcon = -1;
  int Accounts = -1;
  int Counters = -1;
  const std::string Block = std::string(kMemconRecordLength, '0');
  const std::string Account = std::string(kAccountsRecordLength, ' ');
  const std::string Count = std::string(kJournalRecordLength, ' ');
  const std::string JournalBytes = std::string(64, 'J') + Block + Account + Count;
  const std::string Spent = std::string(8, '\0');

  FloorFiles() {
    fs::copy(SampleChurch().Dir.path(), Copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path data = Copy.path() / "data";
    Memcon = ::open((data / kMemconDat).c_str(), O_RDWR | O_CLOEXEC);
    Accounts = ::open((data / kAccountsDat).c_str(), O_RDWR | O_CLOEXEC);
    Counters = ::open((data / kTransconDat).c_str(), O_RDWR | O_CLOEXEC);
    if (Memcon < 0 || Accounts < 0 || Counters < 0) std::abort();
    Journal = Copy.path() / kJournalFile;
  }
  ~FloorFiles() {
    ::close(Memcon);
    ::close(Accounts);
    ::close(Counters);
  }
  void WriteData() const {
    WriteAt(Memcon, Block, kMemconRecordLength);
    WriteAt(Accounts, Account, 2 * kAccountsRecordLength);
    WriteAt(Counters, Count, 0);
  }
};

// The floor of one filing's commit as the files make it, in plain system calls: the journal
// written (the original bytes of the three records), synced side by side with its folder; the
// contribution's block, an account and the counters written; the three files synced side by
// side; the journal marked spent and synced, then removed. `side_by_side` false: every sync
// waited for in turn (the commit before its syncs went side by side).
void CommitFloor(benchmark::State& state, bool side_by_side) {
  const FloorFiles f;
  dos::SyncPool syncs;
  auto sync = [&](std::vector<dos::SyncJob> jobs) {
    if (side_by_side) {
      syncs.Run(jobs);
    } else {
      for (dos::SyncJob& job : jobs) dos::MakeSync(job);
    }
  };
  for (auto _ : state) {
    const int jfd = ::open(f.Journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (jfd < 0) std::abort();
    WriteAt(jfd, f.JournalBytes, 0);
    const int folder = ::open(f.Copy.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sync({{jfd, true}, {folder, false}});
    ::close(folder);
    f.WriteData();
    sync({{f.Memcon, true}, {f.Accounts, true}, {f.Counters, true}});
    WriteAt(jfd, f.Spent, 0);
    SyncData(jfd);
    ::close(jfd);
    ::unlink(f.Journal.c_str());
  }
}
void BM_FloorCommitProtocol(benchmark::State& state) { CommitFloor(state, true); }
BENCHMARK(BM_FloorCommitProtocol)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_FloorCommitOneSyncAtATime(benchmark::State& state) { CommitFloor(state, false); }
BENCHMARK(BM_FloorCommitOneSyncAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

// Other protocols, for comparison (neither is what the files do: each leaves a journal file in
// the installation between units). A journal kept in place and spent by overwriting its header:
// no open, folder sync or removal.
void BM_FloorJournalKeptInPlace(benchmark::State& state) {
  const FloorFiles f;
  const int jfd = ::open(f.Journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (jfd < 0) std::abort();
  for (auto _ : state) {
    WriteAt(jfd, f.JournalBytes, 0);
    SyncData(jfd);
    f.WriteData();
    SyncData(f.Memcon);
    SyncData(f.Accounts);
    SyncData(f.Counters);
    WriteAt(jfd, f.Spent, 0);
    SyncData(jfd);
  }
  ::close(jfd);
}
BENCHMARK(BM_FloorJournalKeptInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// A write-ahead log: the three new records appended and synced, once; every 100 filings they go
// to their files, which are synced, and the log is emptied.
void BM_FloorWriteAheadLog(benchmark::State& state) {
  const FloorFiles f;
  const int log = ::open(f.Journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (log < 0) std::abort();
  const std::string entry = f.Block + f.Account + f.Count;
  off_t end = 0;
  int filings = 0;
  for (auto _ : state) {
    WriteAt(log, entry, end);
    end += static_cast<off_t>(entry.size());
    SyncData(log);
    if (++filings % 100 == 0) {
      f.WriteData();
      SyncData(f.Memcon);
      SyncData(f.Accounts);
      SyncData(f.Counters);
      if (::ftruncate(log, 0) != 0) std::abort();
      SyncData(log);
      end = 0;
    }
  }
  ::close(log);
}
BENCHMARK(BM_FloorWriteAheadLog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
