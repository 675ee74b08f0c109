// The pledge/giving history: member by member, the pledges and the giving of up to five earlier
// years from the yearly files "giv" + year + ".dat".

#include "contrib_reports/givlog2_steps.h"

namespace pews::givlog2 {
namespace {

constexpr OptionsWindow kHistoryWindow{13, 18, 10, 65, " Pledge/giving history report options "};
constexpr int kOutputRow = 15;
constexpr int kFileRow = 17;

}  // namespace

void RunGivingHistory(Machine& m, Givlog2Run& run) {
  OpenOptionsWindow(m, run, kHistoryWindow);
  if (!AskOutput(m, run, kOutputRow, kFileRow, "PLDHIST.TXT")) return;
}

}  // namespace pews::givlog2
