// The ways out of the listing selection: home to the menu, GIVLOG for a contribution report,
// PEWLST2 or PEWLST3 for the listing, PEWHLP for a code list; and the screen images, which go
// before any of them.

#include <cmath>
#include <string>

#include "common/program_frame.h"
#include "listing/pewlst_steps.h"
#include "listing/screen_images.h"
#include "platform/run_time_error.h"

namespace pews::pewlst {

std::string ListingProgramName(const CommonBlock& common, std::string_view name) {
  if (common.DataFileOption == "1" && common.DataFileOverride == 0) {
    return common.SystemPath + std::string(name);
  }
  return std::string(name);
}

void DeleteImages(Machine& m, PewlstRun& run) {
  for (int n = 0; n <= kWindows; ++n) {
    const std::string name = ImageFileName(run.Common, n);
    try {
      if (m.Files.Exists(name)) m.Files.Delete(name);
    } catch (const RunTimeError&) {
      // Already on the way out: a file that will not go is left, and is never loaded, since
      // a run loads only the images it wrote itself.
    }
  }
  run.Windows = {};
  run.SummaryImageSaved = false;
}

void LeaveSelection(Machine& m, PewlstRun& run) {
  ClearPromptRows(m, run, kOperatorRow, kHintRow);
  DeleteImages(m, run);
  if (run.Common.MenuChoice != 0) StartProgram(m, "CONTRIB", run.Common);
  ShutDown(m, run.Common, "PEWS", kHintRow);
}

void StartContributionReport(Machine& m, PewlstRun& run) {
  DeleteImages(m, run);
  run.Common.MenuChoice += 0.1f;
  StartProgram(m, ListingProgramName(run.Common, "GIVLOG"), run.Common);
}

void StartListing(Machine& m, PewlstRun& run) {
  DeleteImages(m, run);
  const CommonBlock& c = run.Common;
  const bool second = std::floor(c.OutputTarget) == 2 || c.DirectoryFlag != 0;
  StartProgram(m, ListingProgramName(c, second ? "PEWLST2" : "PEWLST3"), c);
}

void StartHelp(Machine& m, PewlstRun& run, int i, std::string_view category) {
  DeleteImages(m, run);
  CommonBlock& c = run.Common;
  c.HelpCriterion = static_cast<float>(i);
  c.HelpResume = static_cast<float>(run.Colour(kRoleText)) +
                 static_cast<float>(run.Colour(kRoleBackground)) / 100.0f;
  c.HelpCategory = std::string(category);
  StartProgram(m, "PEWHLP", c);
}

}  // namespace pews::pewlst
