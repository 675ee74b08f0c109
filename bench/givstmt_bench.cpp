// GIVSTMT: the statements of every envelope of the sample church of 16,000 members
// (`pewsetup demo --members 16000`) to a data file, against reading the member, index,
// contribution and account files whole, once, and writing the same bytes a mebibyte at a time
// (run the statements first: the floor writes the bytes of the PC character set's run).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/menu_block.h"
#include "common/program_frame.h"
#include "floor_io.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "platform/settings.h"
#include "statements/givstmt.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;
constexpr const char* kKeys = "FSTMT.TXT{ENTER}{ENTER}{ENTER}D{ENTER}{ENTER}{ENTER}{ENTER}";

struct Church {
  TempDir Dir;
  Church() { MakeSampleChurch(Dir.path(), kMembers); }
};

Church& SampleChurch() {
  static Church church;
  return church;
}

// The statements of the last run, kept for the raw pass.
std::string& StatementBytes() {
  static std::string bytes;
  return bytes;
}

// The statements to a data file in the PC character set (state.range(0) 0), or in UTF-8 (1), as an
// installation made by `pewsetup init` writes its report files.
void BM_GivstmtStatementsOfEveryEnvelopeToAFile(benchmark::State& state) {
  Church& church = SampleChurch();
  TestMachine tm;
  tm.machine().Utf8ReportFiles = state.range(0) == 1;
  std::filesystem::copy(
      church.Dir.path(), tm.dir(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  CommonBlock common = InstalledBlock(tm);
  for (auto _ : state) {
    tm.SetKeys(kKeys);
    CommonBlock run = common;
    if (RunProgram(tm.machine(), run, RunGivstmt) != "PEWS") {
      state.SkipWithError("GIVSTMT did not go home");
      break;
    }
  }
  const std::string bytes = tm.temp().ReadFile(common.DataPath + "STMT.TXT");
  if (state.range(0) == 0) StatementBytes() = bytes;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["envelopes"] = common.EnvelopeIndexCount;
}
BENCHMARK(BM_GivstmtStatementsOfEveryEnvelopeToAFile)
    ->ArgName("utf8")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: ENV.NDX, MAS.NDX, the member file, MEMCON.DAT and ACCOUNTS.DAT read whole, one read
// each, and the statements' bytes written a mebibyte at a time.
void BM_ReadTheFilesOnceAndWriteTheSameBytes(benchmark::State& state) {
  Church& church = SampleChurch();
  TestMachine tm;
  std::filesystem::copy(
      church.Dir.path(), tm.dir(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  const CommonBlock common = InstalledBlock(tm);
  const FileSet set = FileSetOf(common);
  const std::string& bytes = StatementBytes();
  if (bytes.empty()) {
    state.SkipWithError("run the statements first");
    return;
  }
  const std::vector<std::filesystem::path> paths = {
      tm.dir() / set.System(kEnvNdx), tm.dir() / set.System(kMasNdx),
      tm.dir() / set.Data(set.FullMemberFile ? kMasflDat : kMasconDat),
      tm.dir() / set.Data(kMemconDat), tm.dir() / set.Data(kAccountsDat)};
  int64_t read = 0;
  for (auto _ : state) {
    read = floor::ReadAllThenWrite(paths, tm.dir() / (common.DataPath + "RAW.TXT"), bytes);
  }
  state.counters["bytes read"] = static_cast<double>(read);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadTheFilesOnceAndWriteTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
