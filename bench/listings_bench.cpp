// PEWLST3's listing of the sample church of 16000 members (`pewsetup demo --members 16000`) in
// each sequence to a report-format data file, against what it cannot do without: reading
// MAS.NDX and the member file once and writing as many bytes as the listing has.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/program_frame.h"
#include "formats/member_files.h"
#include "listing_print/pewlst3.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;
// SequenceCode: zip code, name, record number, envelope, age, carrier route.
constexpr float kSequences[] = {1, 2, 3, 6, 5.11f, 5.91f};

struct Church {
  TempDir Dir;
  explicit Church(bool full_member_file) {
    if (!full_member_file) {
      MakeSampleChurch(Dir.path(), kMembers);
      return;
    }
    std::string error;
    std::optional<SetupInstallation> church;
    if (InitFirstChurch(Dir.path(), &error, true)) church = OpenSetupInstallation(Dir.path(), &error);
    if (!church || !MakeDemoChurch(*church, kMembers, &error)) throw std::runtime_error(error);
  }
};

Church& SampleChurch() {
  static Church church(false);
  return church;
}

// The same church with the full member file, its member fields and attendance.
Church& FullSampleChurch() {
  static Church church(true);
  return church;
}

struct Run {
  TestMachine Tm;
  CommonBlock Common;
  explicit Run(const Church& church, float sequence) {
    std::filesystem::copy(church.Dir.path(), Tm.dir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    Common = InstalledBlock(Tm);
    Common.SelectionCode[1] = 29;
    Common.SelectionLast = 1;
    Common.RangeFrom = 1;
    Common.RangeTo = Common.NameIndexCount;
    Common.OutputTarget = 6;
    Common.SequenceCode = sequence;
    Common.PrintLevel = 2;
    Common.OutputFile = "LIST.TXT";
  }
};

// Runs PEWLST3 over `run` at each iteration; the bytes of the listing file it wrote, also kept as
// a counter.
int64_t ListToFile(benchmark::State& state, Run& run) {
  int64_t bytes = 0;
  for (auto _ : state) {
    if (RunProgram(run.Tm.machine(), run.Common, RunPewlst3) != "PEWS") {
      state.SkipWithError("the listing did not go back to PEWS");
      break;
    }
    bytes = static_cast<int64_t>(std::filesystem::file_size(run.Tm.dir() / "LIST.TXT"));
  }
  state.counters["listing bytes"] = static_cast<double>(bytes);
  return bytes;
}

void BM_ListingInASequenceToAFile(benchmark::State& state) {
  Run run(SampleChurch(), kSequences[state.range(0)]);
  const int64_t bytes = ListToFile(state, run);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ListingInASequenceToAFile)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The full member file by name, selected by a chain: men who are married, or who attended any
// kind of event in the year.
void BM_FullMemberFileSelectedByAChain(benchmark::State& state) {
  Run run(FullSampleChurch(), 2);
  run.Common.AttendanceCount = 2;
  run.Common.SelectionLast = 4;
  run.Common.SelectionCode[2] = 8;
  run.Common.SelectionValue[2] = "M";
  run.Common.SelectionCode[3] = 7;
  run.Common.SelectionValue[3] = "M";
  run.Common.SelectionCode[4] = 23.1f;
  run.Common.SelectionValue[4] = "3" "0101" + run.Common.ContribYear.substr(2) + "1231" +
                                 run.Common.ContribYear.substr(2);
  ListToFile(state, run);
}
BENCHMARK(BM_FullMemberFileSelectedByAChain)->Unit(benchmark::kMillisecond)->UseRealTime();

// MAS.NDX and the member file read once, record by record, and the listing's bytes written to a
// file in lines of its average length.
void BM_ReadTheMemberFileOnceAndWriteTheSameBytes(benchmark::State& state) {
  Run run(SampleChurch(), 2);
  RunProgram(run.Tm.machine(), run.Common, RunPewlst3);
  const std::string listing = run.Tm.temp().ReadFile("LIST.TXT");
  int64_t lines = 0;
  for (char c : listing) lines += c == '\n';
  const size_t line_length = listing.size() / static_cast<size_t>(lines > 0 ? lines : 1);
  const FileSet set = FileSetOf(run.Common);
  FileSystem& files = run.Tm.files();
  int64_t read = 0;
  for (auto _ : state) {
    MemberFiles members = MemberFiles::Open(files, set);
    read = 0;
    for (int r = 1; r <= members.MasNdx->RecordCount(); ++r) {
      read += static_cast<int64_t>(members.MasNdx->Get(r).size());
    }
    for (int r = 1; r <= members.MemberFile->RecordCount(); ++r) {
      read += static_cast<int64_t>(members.MemberFile->Get(r).size());
    }
    std::unique_ptr<OutputFile> out = files.OpenOutput("SAME.TXT", false);
    for (size_t at = 0; at < listing.size(); at += line_length) {
      out->Write(std::string_view(listing).substr(at, line_length));
    }
    out->Close();
    benchmark::DoNotOptimize(read);
  }
  state.counters["bytes read"] = static_cast<double>(read);
  state.counters["listing bytes"] = static_cast<double>(listing.size());
}
BENCHMARK(BM_ReadTheMemberFileOnceAndWriteTheSameBytes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
