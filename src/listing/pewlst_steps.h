#pragma once
// The steps of PEWLST and the state of one run, shared by its files: the option menu, the
// selection chain and its option questions, the summary, the output cascade and the hand-over.

#include <array>
#include <string>
#include <string_view>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews::pewlst {

// Every screen of the listing selection is in the menu colours.
inline constexpr int kScheme = kSchemeMenu;
// The prompt rows under the menu. On screen: keep.
inline constexpr int kOperatorRow = 21;
inline constexpr int kAnswerRow = 22;
inline constexpr int kPromptRow = 23;
inline constexpr int kLegendRow = 24;
inline constexpr int kHintRow = 25;
inline constexpr int kLastOption = 23;
inline constexpr int kMaxCriterion = 9;  // entries 2..9: eight criteria after the base
inline constexpr int kWindows = 8;       // the pick-list windows 1..8
// SelectionCode(1) of a search over all persons and of the church directory. On disk: keep.
inline constexpr float kBaseAllPersons = 29;
inline constexpr float kBaseDirectory = 1;
inline constexpr float kStatusLimitActive = 9;

// One pick-list window of the output cascade as it was left: where it stood and what was chosen,
// with its screen image in list<n>.bin.
struct WindowImage {
  bool Saved = false;
  int Top = 0;
  int Left = 0;
  int Choice = 1;
};

// The state of one run.
struct PewlstRun {
  explicit PewlstRun(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  std::string CDateName;           // the church's own kind of date, SYSFL.DAT records 36-37
  bool SummaryImageSaved = false;  // list0.bin written
  std::array<WindowImage, kWindows + 1> Windows;  // 1..8
  int Colour(int role) const { return Common.Colour(kScheme, role); }
};

// How a part of the dialogue ended.
enum class Outcome { kDone, kBack, kRestart, kLeave };

// --- option menu (option_menu.cpp)
// Option 23 and the file outputs are offered when data files may be written (DataFilesAllowed:
// DataFileOption "1" or DataFileOverride non-zero).
// The screen cleared in the menu colours and the option menu of rows 4-19; the Used flags and
// DirectoryFlag cleared, the window images forgotten.
void DrawOptionMenu(Machine& m, PewlstRun& run);
// The option menu painted again over PEWHLP's screen, with the heading of the base and the
// options of criteria 2..`before` marked as entered; flags stay as they are.
void RepaintOptionMenu(Machine& m, PewlstRun& run, int before);
enum class OptionMark { kNormal, kBlinking, kEntered };
// Rewrites the digits of `option` inside its brackets in the menu.
void MarkOption(Machine& m, const PewlstRun& run, int option, OptionMark mark);
// Blanks rows first..last of the prompt area (79 blanks from column 1) in the menu colours.
void ClearPromptRows(Machine& m, const PewlstRun& run, int first, int last);

// --- the selection chain (selection_chain.cpp)
// The base question and the chain of criteria up to the confirmed summary: kDone confirmed,
// kLeave for [ESC] at the base question. Starts PEWHLP when the help key is pressed.
Outcome SelectCriteria(Machine& m, PewlstRun& run);
// After PEWHLP: the menu back, the option of HelpCriterion asked again, the chain on from there.
Outcome ResumeSelection(Machine& m, PewlstRun& run);

// --- summary (selection_summary.cpp)
// The shaded screen with the chain in words and " Correct criterion? ": true for Y, [ENTER].
// Y saves the screen as list0.bin.
bool ConfirmSummary(Machine& m, PewlstRun& run);
// The summary screen loaded back from list0.bin and the question asked again.
bool ConfirmSummaryAgain(Machine& m, PewlstRun& run);

// --- hand-over (hand_over.cpp)
// The name a listing program is started by: SystemPath + name when DataFileOption is "1" and
// DataFileOverride is 0, else the bare name.
std::string ListingProgramName(const CommonBlock& common, std::string_view name);
// Deletes the screen images this run wrote (list0.bin .. list8.bin); errors are not reported.
void DeleteImages(Machine& m, PewlstRun& run);
// [ESC] at the base question: CONTRIB when MenuChoice is non-zero, else the message and PEWS.
[[noreturn]] void LeaveSelection(Machine& m, PewlstRun& run);
// The confirmed selection for a contribution report: MenuChoice + 0.1, GIVLOG.
[[noreturn]] void StartContributionReport(Machine& m, PewlstRun& run);
// The output options decided: PEWLST2 (display, summary count, church directory) or PEWLST3.
[[noreturn]] void StartListing(Machine& m, PewlstRun& run);
// The help key in a code field of criterion `i`: HelpCriterion, HelpResume (the menu colours),
// HelpCategory, and PEWHLP.
[[noreturn]] void StartHelp(Machine& m, PewlstRun& run, int i, std::string_view category);

// --- output options (output_cascade.cpp)
// The cascade of windows: kDone when the listing is to start, kBack for [ESC] in the first
// window.
Outcome AskOutputOptions(Machine& m, PewlstRun& run);

}  // namespace pews::pewlst
