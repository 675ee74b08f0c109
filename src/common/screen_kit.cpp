/*
 * Draws frames, prompts and texts on the text screen and waits for the keys that answer them.
 * Colours are looked up in the common block by scheme and role, while the screen's current
 * colours, cursor and print area are state that one routine leaves behind for the next. The
 * question routines print a prompt, put the cursor on its closing underscore if it has one, and
 * loop until an allowed key arrives.
 */
#include "common/screen_kit.h"

#include <algorithm>

namespace pews {
namespace {

// Moves the cursor back one column, onto the character just printed. After a character in
// column 80 the cursor already stands there (the wrap is only pending).
void CursorBackOne(TextScreen& screen) {
  if (screen.WrapPending()) {
    screen.Locate(screen.CursorRow(), screen.CursorColumn());
  } else {
    screen.Locate(screen.CursorRow(), std::max(1, screen.CursorColumn() - 1));
  }
}

// ShowPrompt, then the cursor onto its closing underscore, then the first allowed key.
char PromptAndChoose(Machine& m, const CommonBlock& common, int scheme, std::string_view prompt,
                     std::string_view allowed) {
  ShowPrompt(m, common, scheme, prompt);
  // A prompt without a closing underscore, such as "Press [C] if entry is correct/press [R] to
  // re-enter", leaves the cursor after its text.
  if (!prompt.empty() && prompt.back() == '_') CursorBackOne(m.Screen);
  return ReadChoice(m, allowed);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string SlashedDate(std::string_view mmddyy) {
  std::string d(mmddyy.substr(0, 6));
  // Padding to six characters keeps the substr calls below in range, which would throw for a text
  // of fewer than four: "0704" gives "07/04/" and two blanks.
  d.resize(6, ' ');
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

std::string TrimField(std::string_view text) {
  // The first double blank ends the field even if text follows it: "ST  JOHN" gives "ST". "A B "
  // has no pair and gives "A B"; a text that begins with two blanks gives an empty string.
  const size_t pair = text.find("  ");
  if (pair != std::string_view::npos) return std::string(text.substr(0, pair));
  if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

void FrameScreen(Machine& m, int foreground, int background, int top_row, int bottom_row) {
  TextScreen& screen = m.Screen;
  screen.ResetPrintArea();
  screen.Color(8, 8);
  screen.Cls();
  // Cls works on the print area and colours in force, so both are set before each clearing. The
  // reset after the last one gives the whole screen back to the caller.
  screen.SetPrintArea(top_row, bottom_row);
  screen.Color(foreground, background);
  screen.Cls();
  screen.SetPrintArea(kScreenRows, kScreenRows);
  screen.Color(8, 8);
  screen.Cls();
  screen.ResetPrintArea();
  screen.Color(foreground, background);
  screen.Locate(1, 1);
}

void ShowPrompt(Machine& m, const CommonBlock& common, int scheme, std::string_view text) {
  TextScreen& screen = m.Screen;
  const int background = screen.Background();
  const int other = common.Colour(scheme, scheme == kSchemeEntry ? kRoleInput : kRoleText);
  for (char c : text) {
    // The colour is chosen character by character: in "[Y/N]: _" the Y and the N are highlighted,
    // while the brackets, slash, colon and underscore take the other colour.
    const bool key_letter = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    screen.Color(key_letter ? common.Colour(scheme, kRoleHighlight) : other, background);
    screen.Print(std::string_view(&c, 1));
  }
  screen.Color(common.Colour(scheme, kRoleText), background);
}

char ReadChoice(Machine& m, std::string_view allowed) {
  for (;;) {
    const Key key = m.ReadKey();
    // Extended keys are dropped before the cast to char, so their codes cannot pass for a letter.
    // As the key is upper-cased next, letters in `allowed` must be capitals; a small one would
    // never match.
    if (key.IsExtended() || key.Code == 0) continue;
    const char c = UpperCase(std::string(1, static_cast<char>(key.Code)))[0];
    if (allowed.find(c) != std::string_view::npos) return c;
  }
}

bool AskYesNo(Machine& m, const CommonBlock& common, int scheme, std::string_view question,
              std::string_view prompt) {
  m.Screen.Color(common.Colour(scheme, kRoleText), m.Screen.Background());
  m.Screen.Print(question);
  return PromptAndChoose(m, common, scheme, prompt, "YN") == 'Y';
}

char AskPrintSaveIgnore(Machine& m, const CommonBlock& common, int scheme) {
  return PromptAndChoose(m, common, scheme, "[Print/Save/Ignore]: _", "PSI");
}

char AskCorrectOrReenter(Machine& m, const CommonBlock& common, int scheme) {
  return PromptAndChoose(m, common, scheme, "Press [C] if entry is correct/press [R] to re-enter",
                         "CR");
}

void PauseForEnter(Machine& m, const CommonBlock& common, int scheme, int row,
                   std::string_view after) {
  TextScreen& screen = m.Screen;
  const int background = screen.Background();
  screen.Color(common.Colour(scheme, kRoleHighlight), background);
  screen.Print(" [ENTER] ");
  screen.Color(common.Colour(scheme, kRoleText), background);
  screen.Print(after);
  const auto enter = static_cast<uint8_t>(common.EnterKeyCode);
  for (;;) {
    const Key key = m.ReadKey();
    if (!key.IsExtended() && key.Code == enter) break;
  }
  // The foreground read here is the text role set before `after` was printed, and the background
  // is the one found on entry.
  BlankRow(m, row, 1, 79, screen.Foreground(), background);
  screen.Locate(row, 1);
}

void PrintAt(Machine& m, int row, int column, std::string_view text, int foreground,
             int background) {
  m.Screen.Locate(row, column);
  m.Screen.Color(foreground, background);
  m.Screen.Print(text);
}

void PrintAt(Machine& m, const CommonBlock& common, int scheme, int row, int column,
             std::string_view text, int role) {
  PrintAt(m, row, column, text, common.Colour(scheme, role),
          common.Colour(scheme, kRoleBackground));
}

void UseColours(Machine& m, const CommonBlock& common, int scheme, int role) {
  m.Screen.Color(common.Colour(scheme, role), common.Colour(scheme, kRoleBackground));
}

std::string SlashedAsTyped(std::string_view mmddyy) {
  std::string shown(mmddyy.substr(0, 2));
  // A slash is added only when a character follows it: "070" gives "07/0", and an empty date gives
  // an empty text.
  if (mmddyy.size() > 2) shown += "/" + std::string(mmddyy.substr(2, 2));
  if (mmddyy.size() > 4) shown += "/" + std::string(mmddyy.substr(4, 2));
  return shown;
}

std::string ShownDate(std::string_view mmddyy) { return "<" + SlashedAsTyped(mmddyy) + ">"; }

void BlankRow(Machine& m, int row, int column, int count, int foreground, int background) {
  const uint8_t attribute = MakeAttribute(foreground, background);
  const int last = std::min(kScreenColumns, column + count - 1);
  // Cells are written directly, with no Locate or Print. The range is clipped to the screen: on 80
  // columns, column 75 with a count of 10 blanks 75 to 80, and a count of 0 blanks nothing.
  for (int c = std::max(1, column); c <= last; ++c) m.Screen.PutCell(row, c, ' ', attribute);
}

}  // namespace pews
