// pewsprint: the statements of every envelope of the sample church of 2,000 members
// (`pewsetup demo --members 2000`), as GIVSTMT prints them, made into PDFs: the whole run as one
// PDF, and split one PDF a statement as --split-statements writes them. The counter "pages/s" is
// the report pages (form feeds of the job) made a second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/program_frame.h"
#include "pewsprint/pdf_render.h"
#include "pewsprint/print_files.h"
#include "pewsprint/print_job.h"
#include "pewsprint/statement_split.h"
#include "statements/givstmt.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

constexpr int kMembers = 2000;
// Printer, every envelope, the fiscal year to date, every answer else at its default.
constexpr const char* kKeys = "P{ENTER}{ENTER}D{ENTER}{ENTER}{ENTER}{ENTER}";

// The statements' print job, printed once.
const std::string& StatementJob() {
  static const std::string job = [] {
    TestMachine tm;
    MakeSampleChurch(tm.dir(), kMembers);
    CommonBlock common = InstalledBlock(tm);
    tm.SetKeys(kKeys);
    if (RunProgram(tm.machine(), common, RunGivstmt) != "PEWS") {
      throw std::runtime_error("GIVSTMT did not go home");
    }
    return tm.printer().Text;
  }();
  return job;
}

int64_t ReportPages(const std::string& job) {
  return static_cast<int64_t>(std::count(job.begin(), job.end(), '\f'));
}

void BM_StatementsOfEveryEnvelopeAsOnePdf(benchmark::State& state) {
  const std::string& job = StatementJob();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf =
        print::RenderPdf(print::ReadPrintJob(job), print::PaperSize::kLetter, "statements");
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pages"] = static_cast<double>(ReportPages(job));
  state.counters["pages/s"] = benchmark::Counter(
      static_cast<double>(ReportPages(job) * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["PDF bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StatementsOfEveryEnvelopeAsOnePdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatementsOnePdfAnEnvelopeWrittenToAFolder(benchmark::State& state) {
  const std::string& job = StatementJob();
  const print::StatementRun run = print::SplitStatements(job);
  for (auto _ : state) {
    TempDir out;
    for (const print::PrintedStatement& statement : run.Statements) {
      const std::string stem = print::StatementStem(statement.Envelope, statement.NameLine);
      print::WriteNewFile(out.path(), stem, ".pdf",
                          print::RenderPdf(print::ReadPrintJob(statement.Job),
                                           print::PaperSize::kLetter, stem));
    }
    print::SyncFolder(out.path());
  }
  state.counters["statements"] = static_cast<double>(run.Statements.size());
  state.counters["pages/s"] = benchmark::Counter(
      static_cast<double>(ReportPages(job) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatementsOnePdfAnEnvelopeWrittenToAFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The job read into pages alone, without drawing.
void BM_ReadTheJobIntoPages(benchmark::State& state) {
  const std::string& job = StatementJob();
  for (auto _ : state) benchmark::DoNotOptimize(print::ReadPrintJob(job).size());
  state.counters["pages/s"] = benchmark::Counter(
      static_cast<double>(ReportPages(job) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTheJobIntoPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
