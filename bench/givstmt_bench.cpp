// GIVSTMT: the statements of every envelope of the sample church of 16,000 members
// (`pewsetup demo --members 16000`) to a data file, against reading the member, index and
// contribution files once, record by record, and writing the same bytes in the same lines (run
// the statements first: the raw pass writes their bytes).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/menu_block.h"
#include "common/program_frame.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "platform/settings.h"
#include "statements/givstmt.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 16000;
constexpr const char* kKeys = "FSTMT.TXT{ENTER}{ENTER}{ENTER}D{ENTER}{ENTER}{ENTER}{ENTER}";

struct Church {
  TempDir dir;
  Church() { MakeSampleChurch(dir.path(), kMembers); }
};

Church& SampleChurch() {
  static Church church;
  return church;
}

CommonBlock MenuBlock(TestMachine& tm) {
  std::string error;
  const std::optional<InstallationSettings> settings = LoadSettings(tm.dir(), &error);
  if (!settings) throw std::runtime_error(error);
  return FillMenuBlock(tm.files(), tm.machine().clock, *settings);
}

// The statements of the last run, kept for the raw pass.
std::string& StatementBytes() {
  static std::string bytes;
  return bytes;
}

void BM_GivstmtStatementsOfEveryEnvelopeToAFile(benchmark::State& state) {
  Church& church = SampleChurch();
  TestMachine tm;
  std::filesystem::copy(church.dir.path(), tm.dir(),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  CommonBlock common = MenuBlock(tm);
  for (auto _ : state) {
    tm.SetKeys(kKeys);
    CommonBlock run = common;
    if (RunProgram(tm.machine(), run, RunGivstmt) != "PEWS") {
      state.SkipWithError("GIVSTMT did not go home");
      break;
    }
  }
  StatementBytes() = tm.temp().ReadFile(common.DataPath + "STMT.TXT");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(StatementBytes().size()));
  state.counters["envelopes"] = common.EnvelopeIndexCount;
}
BENCHMARK(BM_GivstmtStatementsOfEveryEnvelopeToAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every record of ENV.NDX, MAS.NDX, the member file and MEMCON.DAT read once through the same
// file layer, and the statements' bytes written back line by line.
void BM_ReadTheFilesOnceAndWriteTheSameBytes(benchmark::State& state) {
  Church& church = SampleChurch();
  TestMachine tm;
  std::filesystem::copy(church.dir.path(), tm.dir(),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  const CommonBlock common = MenuBlock(tm);
  const FileSet set = FileSetOf(common);
  const std::string& bytes = StatementBytes();
  if (bytes.empty()) {
    state.SkipWithError("run the statements first");
    return;
  }
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    end = end == std::string::npos ? bytes.size() : end + 2;
    lines.push_back(std::string_view(bytes).substr(at, end - at));
    at = end;
  }
  int64_t read = 0;
  for (auto _ : state) {
    struct File {
      std::string name;
      int length;
    };
    const File files[] = {
        {set.System(kEnvNdx), kEnvNdxRecordLength},
        {set.System(kMasNdx), kMasNdxRecordLength},
        {set.Data(set.full_member_file ? kMasflDat : kMasconDat),
         set.full_member_file ? kMasflRecordLength : kMasconRecordLength},
        {set.Data(kMemconDat), kMemconRecordLength}};
    for (const File& f : files) {
      auto file = tm.files().OpenRandom(f.name, f.length);
      const int records = file->RecordCount();
      for (int r = 1; r <= records; ++r) read += static_cast<int64_t>(file->Get(r).size());
    }
    std::unique_ptr<OutputFile> out = tm.files().OpenOutput(common.DataPath + "RAW.TXT", false);
    for (std::string_view line : lines) out->Write(line);
    out->Close();
  }
  benchmark::DoNotOptimize(read);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadTheFilesOnceAndWriteTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
