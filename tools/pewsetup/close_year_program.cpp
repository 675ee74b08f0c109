/*
 * Runs the closing of the contribution year as a full-screen program. The heading and a progress
 * line are painted first, then the settings are loaded and the year is closed through the
 * machine's own files. The screen then shows either the result or the refusal, and both ways end
 * in the same wait for a key and the start of CONTRIB.
 */
#include "pewsetup/close_year_program.h"

#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "pewsetup/close_year_command.h"
#include "platform/settings.h"

namespace pews {
namespace {

// Rows of the screen. On screen: keep.
constexpr int kWorkRow = 8;
constexpr int kDoneRow = 10;
constexpr int kKeyRow = 23;

}  // namespace

void RunPewclose(Machine& m, CommonBlock& common) {
  DrawMenuHeading(m, common, MenuChurchName(m, common),
                  "C L O S I N G   T H E   Y E A R   " + common.ContribYear);
  const int text = common.Colour(kSchemeMenu, kRoleText);
  const int background = common.Colour(kSchemeMenu, kRoleBackground);
  PutText(m, kWorkRow, 3, "CLOSING THE CONTRIBUTION YEAR " + common.ContribYear + "...", text,
          background);
  m.Screen.Locate(kWorkRow, 40);
  const std::filesystem::path directory = m.Files.Resolve(kPewsIni).parent_path();
  std::string refusal;
  std::optional<YearClosing> closing;
  // Both calls put their reason in the same string, and closing stays empty if either fails, so
  // the one else branch below reports bad settings and a refused closing alike.
  if (const std::optional<InstallationSettings> settings = LoadSettings(directory, &refusal)) {
    closing = CloseContributionYear(m.Files, directory, *settings, &refusal);
  }
  if (closing) {
    // CONTRIB is started with this block, so it must carry the opened year, not the one just
    // closed.
    common.ContribYear = closing->OpenedYear;
    int row = kDoneRow;
    for (const std::string& line :
         {closing->ClosedYear + " IS CLOSED AND " + closing->OpenedYear + " IS OPEN.",
          "giv" + closing->ClosedYear + ".dat HOLDS THE PLEDGES AND GIVING OF " +
              std::to_string(closing->Members) + " MEMBERS.",
          "THE FILES AS THEY WERE ARE KEPT IN " + closing->Kept + "."}) {
      PutText(m, row, 3, line, text, background);
      row += 2;
    }
  } else {
    ShowMenuMessageWrapped(m, common, kDoneRow,
                           "THE YEAR IS NOT CLOSED: " + refusal + ". NOTHING WAS CHANGED.");
  }
  PutText(m, kKeyRow, 14, "PRESS ANY KEY TO GO BACK TO THE CONTRIBUTION MENU", text, background);
  m.Screen.Locate(kKeyRow, 63);
  m.ReadKey();
  StartProgram(m, "CONTRIB", common);
}

}  // namespace pews
