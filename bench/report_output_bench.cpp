// 100,000 deposit-slip-like lines to a data file through the report channel, against the same
// bytes written straight to the file.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/number_picture.h"
#include "common/report_output.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Times three routes to a text file: fields formatted one by one through ReportChannel, finished
// lines handed to its WriteLine, and raw writes to an OutputFile. LineBytes supplies the text for
// the last two before their timing starts, and the expected bytes that check the first. Comparing
// the first two shows the cost of laying out fields, the last two that of the channel.
constexpr int kLines = 100000;

int64_t Envelope(int i) { return i % 10000; }
int64_t Amount(int i) { return int64_t{i} * 37; }

// The line as the channel lays it out: envelope at column 9, check at 20, amount at 32.
std::string LineBytes(int i) {
  std::string line(8, ' ');
  AppendWhole(line, "####", Envelope(i));
  // The padding is unsigned, so the text must not already exceed 19 characters; 8 blanks and a
  // four-character envelope leave 7.
  line.append(19 - line.size(), ' ');
  AppendWhole(line, "#####", i);
  line.append(31 - line.size(), ' ');
  AppendPicture(line, "$$######,.##", Amount(i));
  line.append("\r\n");
  return line;
}

void BM_ReportLinesThroughChannel(benchmark::State& state) {
  TestMachine tm;
  const CommonBlock common;
  for (auto _ : state) {
    ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "CHANNEL.TXT"}, ReportStyle{});
    for (int i = 0; i < kLines; ++i) {
      out.Tab(9).Whole("####", Envelope(i)).Tab(20).Whole("#####", i);
      out.Tab(32).Cents("$$######,.##", Amount(i)).Line();
    }
    // Closing inside the loop charges finishing the file to each iteration.
    out.Close();
  }
  std::string expected;
  for (int i = 0; i < kLines; ++i) expected += LineBytes(i);
  // Compared once, untimed; expected holds a single pass, so output accumulated over several
  // iterations would fail.
  if (tm.temp().ReadFile("CHANNEL.TXT") != expected) state.SkipWithError("bytes differ");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReportLinesThroughChannel)->Unit(benchmark::kMillisecond);

// The channel with lines already laid out: what the channel itself costs.
void BM_PreparedLinesThroughChannel(benchmark::State& state) {
  TestMachine tm;
  const CommonBlock common;
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back(LineBytes(i));
    // Drops the CR LF that LineBytes appends, leaving WriteLine the text alone.
    lines.back().resize(lines.back().size() - 2);
  }
  for (auto _ : state) {
    ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "PREPARED.TXT"}, ReportStyle{});
    for (const std::string& line : lines) out.WriteLine(line);
    out.Close();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PreparedLinesThroughChannel)->Unit(benchmark::kMillisecond);

void BM_SameBytesWrittenDirectly(benchmark::State& state) {
  TestMachine tm;
  std::vector<std::string> lines;
  // These lines keep their CR LF, since Write is given the file's bytes as they stand.
  for (int i = 0; i < kLines; ++i) lines.push_back(LineBytes(i));
  for (auto _ : state) {
    std::unique_ptr<OutputFile> file = tm.files().OpenOutput("DIRECT.TXT", false);
    for (const std::string& line : lines) file->Write(line);
    file->Close();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SameBytesWrittenDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pews

BENCHMARK_MAIN();
