// The selection chain: the base question (all persons, only active and inactive ones, or the
// church directory), then criterion after criterion, each an operator, an option number and the
// option's questions, until [ENTER] or the eighth criterion; then the summary to confirm.

#include <cmath>
#include <string>

#include "common/report_output.h"
#include "common/screen_kit.h"
#include "listing/coded_field.h"
#include "listing/option_questions.h"
#include "listing/pewlst_steps.h"

namespace pews::pewlst {
namespace {

// On screen: keep.
constexpr std::string_view kOptionField = "2219000002.1";

enum class Base { kAll, kActive, kDirectory, kLeave };

// Criteria 2..9 forgotten, so nothing of an earlier chain is handed on.
void ClearCriteria(CommonBlock& c) {
  for (int i = 2; i <= kMaxCriterion; ++i) {
    c.SelectionCode[i] = 0;
    c.SelectionNumber[i] = 0;
    c.SelectionText[i].clear();
    c.SelectionValue[i].clear();
  }
}

// Step 1: "Limit search to persons with status of active or inactive? [Y/N]: _".
Base AskBase(Machine& m, PewlstRun& run) {
  CommonBlock& c = run.Common;
  ClearPromptRows(m, run, kOperatorRow, kHintRow);
  PrintAt(m, run.Common, kScheme, kPromptRow, 2,
          "Limit search to persons with status of active or inactive? ");
  ShowPrompt(m, c, kScheme, "[Y/N]: _");
  m.Screen.Locate(kPromptRow, m.Screen.CursorColumn() - 1);
  std::string keys = "YN\x1b";
  if (c.MenuChoice == 0) keys += '1';
  const char key = ReadChoice(m, keys);
  if (key == '\x1b') return Base::kLeave;
  if (key == '1') return Base::kDirectory;
  if (key == 'Y') {
    PrintAt(m, run.Common, kScheme, 4, 17, "List all with status of active or inactive which...",
            kRoleRule);
    UseColours(m, run.Common, kScheme);
    c.StatusLimit = kStatusLimitActive;
    return Base::kActive;
  }
  PrintAt(m, run.Common, kScheme, 4, 31, "List all persons which...");
  c.SelectionCode[1] = kBaseAllPersons;
  c.StatusLimit = 0;
  return Base::kAll;
}

// A number as BASIC prints it: a leading blank (the sign's place) and a trailing blank.
std::string Printed(int n) { return " " + std::to_string(n) + " "; }

// Step 2: "...'And', 'Or', 'aNd not' or 'oR not' FOR OPTION # n? ": the operator 0-3, -1 for
// [ENTER] (end of the chain), -2 for [ESC] (the selection again).
int AskOperator(Machine& m, PewlstRun& run, int i) {
  ClearPromptRows(m, run, kOperatorRow, kHintRow);
  PrintAt(m, run.Common, kScheme, kHintRow, 23, "...");
  PrintAt(m, run.Common, kScheme, kHintRow, 26, " [ENTER] ", kRoleHighlight);
  UseColours(m, run.Common, kScheme);
  PrintAt(m, run.Common, kScheme, kHintRow, 35, "at end of selection...");
  m.Screen.Locate(kOperatorRow, 2);
  const char* pieces[] = {"...'",         "A",  "nd', '",           "O", "r', 'a", "N",
                          "d not' or 'o", "R ", "not' FOR OPTION #"};
  for (int p = 0; p < 9; ++p) {
    m.Screen.Color(run.Colour(p % 2 == 1 ? kRoleHighlight : kRoleText),
                   run.Colour(kRoleBackground));
    m.Screen.Print(pieces[p]);
  }
  m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
  m.Screen.Print(" " + std::to_string(i - 1) + "? ");
  const char key = ReadChoice(m, "AONR\r\x1b");
  switch (key) {
    case 'A':
      return 0;
    case 'O':
      return 1;
    case 'N':
      return 2;
    case 'R':
      return 3;
    case '\r':
      return -1;
    default:
      return -2;
  }
}

// Whether option `option` may be chosen in this run.
bool OptionAllowed(const CommonBlock& c, int option) {
  if (option < 1 || option > kLastOption) return false;
  if (option == kLastOption && (!DataFilesAllowed(c) || c.MenuChoice != 0)) return false;
  if (option == 1 && c.MenuChoice != 0) return false;
  return true;
}

// Step 3: "ENTER OPTION n : [__]": the option, 0 for [ENTER] on the empty field, -1 for [ESC].
int AskOptionNumber(Machine& m, PewlstRun& run, int i) {
  for (;;) {
    ClearPromptRows(m, run, kAnswerRow, kLegendRow);
    PrintAt(m, run.Common, kScheme, kPromptRow, 2, "ENTER OPTION" + Printed(i - 1) + ": [__]");
    const CodedAnswer answer = EnterCoded(m, run, kOptionField);
    if (answer.End != FieldEnd::kTyped) return -1;
    if (answer.Text.empty()) return 0;
    const int option = std::stoi(answer.Text);
    if (OptionAllowed(run.Common, option)) return option;
  }
}

enum class Stage { kOperator, kOptionNumber, kQuestions };

// Steps 2-7 from criterion `i` at `stage`: kDone with SelectionLast set, or kRestart.
Outcome RunChain(Machine& m, PewlstRun& run, int i, Stage stage) {
  CommonBlock& c = run.Common;
  int op = 0;
  int option = 0;
  if (stage == Stage::kQuestions) {
    option = static_cast<int>(c.SelectionCode[i]);
    op = static_cast<int>(std::lround((c.SelectionCode[i] - static_cast<float>(option)) * 10));
  }
  while (i <= kMaxCriterion) {
    if (stage == Stage::kOperator) {
      op = AskOperator(m, run, i);
      if (op == -2) return Outcome::kRestart;
      if (op == -1) break;
      stage = Stage::kOptionNumber;
    }
    if (stage == Stage::kOptionNumber) {
      option = AskOptionNumber(m, run, i);
      if (option < 0) return Outcome::kRestart;
      if (option == 0) break;
      c.SelectionCode[i] = static_cast<float>(option) + static_cast<float>(op) / 10.0f;
      c.SelectionNumber[i] = 0;
      c.SelectionText[i].clear();
      c.SelectionValue[i].clear();
      stage = Stage::kQuestions;
    }
    MarkOption(m, run, option, OptionMark::kBlinking);
    if (option == 1) {  // the church directory ends the chain
      c.DirectoryFlag = 1;
      c.SelectionText[i] = "CHURCH DIRECTORY";
      MarkOption(m, run, option, OptionMark::kEntered);
      c.SelectionLast = static_cast<float>(i);
      return Outcome::kDone;
    }
    if (AskOptionQuestions(m, run, i, option, op) == Outcome::kBack) {
      MarkOption(m, run, option, OptionMark::kNormal);
      stage = Stage::kOptionNumber;
      continue;
    }
    MarkOption(m, run, option, OptionMark::kEntered);
    ++i;
    stage = Stage::kOperator;
  }
  c.SelectionLast = static_cast<float>(i - 1);
  return Outcome::kDone;
}

// The chain from the base question on, until it is confirmed or the program is left.
Outcome SelectFromBase(Machine& m, PewlstRun& run) {
  CommonBlock& c = run.Common;
  for (;;) {
    DrawOptionMenu(m, run);
    ClearCriteria(c);
    const Base base = AskBase(m, run);
    if (base == Base::kLeave) return Outcome::kLeave;
    if (base == Base::kDirectory) {
      c.SelectionCode[1] = kBaseDirectory;
      c.SelectionNumber[1] = 0;
      c.SelectionText[1] = "CHURCH DIRECTORY";
      c.SelectionValue[1].clear();
      c.DirectoryFlag = 1;
      c.SelectionLast = 1;
      MarkOption(m, run, 1, OptionMark::kEntered);
    } else if (RunChain(m, run, 2, Stage::kOperator) == Outcome::kRestart) {
      continue;
    }
    if (ConfirmSummary(m, run)) return Outcome::kDone;
  }
}

}  // namespace

Outcome SelectCriteria(Machine& m, PewlstRun& run) { return SelectFromBase(m, run); }

Outcome ResumeSelection(Machine& m, PewlstRun& run) {
  CommonBlock& c = run.Common;
  const int i = static_cast<int>(c.HelpCriterion);
  c.HelpResume = 0;
  const int option = i >= 2 && i <= kMaxCriterion ? static_cast<int>(c.SelectionCode[i]) : 0;
  if (option < 2 || option > kLastOption) return SelectFromBase(m, run);  // nothing to resume
  RepaintOptionMenu(m, run, i);
  if (RunChain(m, run, i, Stage::kQuestions) == Outcome::kDone && ConfirmSummary(m, run)) {
    return Outcome::kDone;
  }
  return SelectFromBase(m, run);
}

}  // namespace pews::pewlst
