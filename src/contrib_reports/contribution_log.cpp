// The contribution log: every entry of the open year within the ranges of transaction number,
// envelope, account and date, envelope by envelope, with the total and the ranges at the end.

#include "contrib_reports/givlog2_steps.h"

namespace pews::givlog2 {
namespace {

constexpr OptionsWindow kLogWindow{14, 22, 10, 70, " Contribution log report options "};
constexpr int kOutputRow = 16;
constexpr int kFileRow = 21;

}  // namespace

void RunContributionLog(Machine& m, Givlog2Run& run) {
  OpenOptionsWindow(m, run, kLogWindow);
  if (!AskOutput(m, run, kOutputRow, kFileRow, "CONLOG.TXT")) return;
}

}  // namespace pews::givlog2
