#include "listing/pewlst.h"

#include <string>

#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "listing/pewlst_steps.h"
#include "platform/run_time_error.h"

namespace pews {
namespace pewlst {
namespace {

// Start: ReturnProgram, today's date in its three parts, the C-date name (SYSFL.DAT records 36
// and 37 joined, the first letter a capital, trailing blanks cut).
void StartPewlst(Machine& m, PewlstRun& run) {
  CommonBlock& common = run.Common;
  const StartUp start = StartProgramFrame(m, common, "");
  common.ReturnProgram = "PEWLST";
  common.YearPart = start.Year;
  common.MonthPart = start.Month;
  common.DayPart = start.Day;
  run.CDateName = ReadCDateName(m, common);
}

// The selection, confirmed, and the output options, until a program is started.
void RunDialogue(Machine& m, PewlstRun& run) {
  Outcome selection = run.Common.HelpResume != 0 ? ResumeSelection(m, run) : SelectCriteria(m, run);
  for (;;) {
    if (selection == Outcome::kLeave) LeaveSelection(m, run);
    if (run.Common.MenuChoice != 0) StartContributionReport(m, run);
    if (AskOutputOptions(m, run) == Outcome::kDone) StartListing(m, run);
    // [ESC] in the first window: the summary again, or for the church directory the selection
    // from the start.
    if (run.Common.DirectoryFlag == 0 && ConfirmSummaryAgain(m, run)) continue;
    selection = SelectCriteria(m, run);
  }
}

}  // namespace
}  // namespace pewlst

void RunPewlst(Machine& m, CommonBlock& common) {
  pewlst::PewlstRun run{common};
  try {
    pewlst::StartPewlst(m, run);
    pewlst::RunDialogue(m, run);
  } catch (const ProgramHandOff&) {
    throw;  // the images went before the next program was started
  } catch (...) {
    // A run-time error or the end of the session: no image may be left for the next run.
    pewlst::DeleteImages(m, run);
    throw;
  }
}

}  // namespace pews
