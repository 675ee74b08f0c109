/*
 * Draws the main menu as a shadowed box, reads keys until an item or [ESC] is chosen, and keeps a
 * copy of the screen on disk while another function uses the display. The shared state is
 * run.MenuItem: it names the highlighted row and outlives a call, so the bar comes back where it
 * was left. PaintMenuScreen has to come before ChooseMenuItem, which draws only the box and its
 * shadow. The drawing helpers hold no state: they work out the colours from the common block and
 * the box height from MenuItemCount.
 */
#include "accounts/chart_menu.h"

#include <string>
#include <string_view>

#include "common/direct_video.h"
#include "common/screen_image.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews::pewcht {
namespace {

// The items: a flag ("1": marked when chosen) and the 25 characters shown. On screen: keep.
// clang-format off
constexpr std::string_view kMenuItems[] = {
    "1 ENTER new accounts      ",
    "1 EDIT accounts           ",
    "1 DELETE accounts         ",
    "0 LIST account balances   ",
    "1 ENTER starting balances ",
    "1 ENTER budget amounts    ",
    "1 EDIT budget amounts     ",
    "1 LIST budget amounts     ",
};
// clang-format on
constexpr std::string_view kMenuTitle = " Chart of accounts ";
// The contribution menu offers the first four rows of kMenuItems, so its items must stay at the
// front of the table.
constexpr int kContributionItems = 4;
constexpr int kBoxTop = 8;
constexpr int kBoxLeft = 35;
constexpr int kBoxRight = kBoxLeft + 26 + 4;
constexpr int kKeyColumn = kBoxLeft + 2;  // the item's digit, then its 25 characters
constexpr int kBarColumn = kBoxLeft + 1;
// 65 - 35 - 1 gives 29 cells, columns 36 to 64: the whole inside of the box, with the frame
// columns left alone.
constexpr int kBarWidth = kBoxRight - kBoxLeft - 1;

struct MenuColours {
  uint8_t Frame, Text, Key, Bar, Marked;
};

MenuColours ColoursOf(const PewchtRun& run) {
  const CommonBlock& c = run.Common;
  const int box = c.Colour(kSchemeMenu, kRoleMenuBox);
  if (c.Monochrome()) {
    // Marked is the bar's attribute with 0x80 added, the blink bit of a text-mode attribute, here
    // and in colour alike.
    return {kMonoNormal, kMonoNormal, kMonoBright, kMonoReverse, kMonoReverse | 0x80};
  }
  const uint8_t bar =
      VideoAttribute(c.Colour(kSchemeMenu, kRoleText), c.Colour(kSchemeMenu, kRoleBackground));
  return {VideoAttribute(c.Colour(kSchemeMenu, kRoleRule), box),
          VideoAttribute(c.Colour(kSchemeMenu, kRoleText), box),
          VideoAttribute(c.Colour(kSchemeMenu, kRoleHighlight), box), bar,
          static_cast<uint8_t>(bar | 0x80)};
}

// Eight items put the bottom border on row 17, four on row 13.
int BoxBottom(const PewchtRun& run) { return kBoxTop + MenuItemCount(run) + 1; }

void DrawBorder(Machine& m, const PewchtRun& run, int row, bool top, bool with_title) {
  const MenuColours colours = ColoursOf(run);
  std::string line(static_cast<size_t>(kBoxRight - kBoxLeft + 1), kDoubleLine);
  line.front() = top ? kBoxTopLeft : kBoxBottomLeft;
  line.back() = top ? kBoxTopRight : kBoxBottomRight;
  WriteText(m, 0, line, row, kBoxLeft, colours.Frame);
  if (with_title) {
    // Centres the title: the box is 31 cells wide and the title 19, so it starts at column 35 + 6
    // = 41.
    const int column =
        kBoxLeft + (kBoxRight - kBoxLeft + 1 - static_cast<int>(kMenuTitle.size())) / 2;
    WriteText(m, 0, kMenuTitle, row, column, colours.Key);
  }
}

void DrawItem(Machine& m, const PewchtRun& run, int item, bool highlighted) {
  const MenuColours colours = ColoursOf(run);
  const int row = kBoxTop + item;
  const std::string_view text = kMenuItems[item - 1];
  WriteText(m, 0, std::string(1, static_cast<char>('0' + item)), row, kKeyColumn, colours.Key);
  WriteText(m, 0, text.substr(1), row, kKeyColumn + 1, colours.Text);
  // The bar goes on last, because the two writes above set their own attributes and would cut
  // holes in it.
  if (highlighted) FillAttribute(m, 0, row, kBarColumn, colours.Bar, kBarWidth);
}

void DrawMenu(Machine& m, const PewchtRun& run) {
  const MenuColours colours = ColoursOf(run);
  DrawBorder(m, run, kBoxTop, true, true);
  for (int item = 1; item <= MenuItemCount(run); ++item) {
    const int row = kBoxTop + item;
    std::string inside(static_cast<size_t>(kBoxRight - kBoxLeft + 1), ' ');
    inside.front() = inside.back() = kDoubleVertical;
    WriteText(m, 0, inside, row, kBoxLeft, colours.Frame);
    DrawItem(m, run, item, item == run.MenuItem);
  }
  DrawBorder(m, run, BoxBottom(run), false, false);
  // The shadow: two cells right of every row below the top, one row below the box.
  const uint8_t shadow = run.Common.Monochrome() ? kMonoBlack : 0x07;
  // With eight items this shades columns 66 and 67 of rows 9 to 17; the fill after it shades
  // columns 37 to 67 of row 18.
  for (int row = kBoxTop + 1; row <= BoxBottom(run); ++row) {
    FillAttribute(m, 0, row, kBoxRight + 1, shadow, 2);
  }
  FillAttribute(m, 0, BoxBottom(run) + 1, kBoxLeft + 2, shadow, kBoxRight - kBoxLeft + 1);
}

// Call this while run.MenuItem still names the old row. The fill gives the whole row the text
// colour, the digit included, so DrawItem follows to put the digit back in its key colour.
void TakeBarOff(Machine& m, const PewchtRun& run) {
  FillAttribute(m, 0, kBoxTop + run.MenuItem, kBarColumn, ColoursOf(run).Text, kBarWidth);
  DrawItem(m, run, run.MenuItem, false);
}

// The chosen item marked before the function takes the screen: the borders without the title,
// the item's text blinking.
void MarkItem(Machine& m, const PewchtRun& run, int item) {
  // The border line is as wide as the box, so drawing it again without the title wipes the title
  // out.
  DrawBorder(m, run, kBoxTop, true, false);
  DrawBorder(m, run, BoxBottom(run), false, false);
  const MenuColours colours = ColoursOf(run);
  WriteText(m, 0, std::string(1, static_cast<char>('0' + item)), kBoxTop + item, kKeyColumn,
            colours.Marked);
  WriteText(m, 0, kMenuItems[item - 1].substr(1), kBoxTop + item, kKeyColumn + 1, colours.Marked);
}

// Extended keys are ruled out first, since their codes can equal those of plain characters.
bool IsCode(Key key, float code) { return !key.IsExtended() && key.Code == static_cast<int>(code); }

std::string ImageName(const PewchtRun& run) { return run.Common.DataPath + kPewchtBin; }

}  // namespace

int MenuItemCount(const PewchtRun& run) {
  return run.ContributionMode() ? kContributionItems : static_cast<int>(std::size(kMenuItems));
}

void PaintMenuScreen(Machine& m, const PewchtRun& run) {
  const CommonBlock& c = run.Common;
  FrameScreen(m, c.Colour(kSchemeMenu, kRoleText), c.Colour(kSchemeMenu, kRoleBackground), 1, 24);
  m.Screen.SetCursorVisible(false);
}

int ChooseMenuItem(Machine& m, PewchtRun& run) {
  run.EditMode = false;
  const int items = MenuItemCount(run);
  // The item is kept between calls, so it is checked against the present list before it is used as
  // a row and a table index.
  if (run.MenuItem < 1 || run.MenuItem > items) run.MenuItem = 1;
  TextScreen& screen = m.Screen;
  screen.SetCursorVisible(false);
  DrawMenu(m, run);
  for (;;) {
    const Key key = m.ReadKey();
    if (IsCode(key, run.Common.EscapeKeyCode)) return 0;
    int chosen = 0;
    if (IsCode(key, run.Common.EnterKeyCode)) {
      chosen = run.MenuItem;
    } else if (!key.IsExtended() && key.Code >= '1' && key.Code < '1' + items) {
      chosen = key.Code - '0';
    } else if (key == kKeyUp || key == kKeyDown) {
      TakeBarOff(m, run);
      run.MenuItem = key == kKeyUp ? (run.MenuItem == 1 ? items : run.MenuItem - 1)
                                   : (run.MenuItem == items ? 1 : run.MenuItem + 1);
      DrawItem(m, run, run.MenuItem, true);
      continue;
    }
    // Any other key ends up here with nothing chosen, as does a digit beyond the list, such as 5
    // when four items are offered.
    if (chosen == 0) continue;
    // A digit moves the bar too, so that the screen and the remembered item agree with the choice.
    if (chosen != run.MenuItem) {
      TakeBarOff(m, run);
      run.MenuItem = chosen;
      DrawItem(m, run, chosen, true);
    }
    if (kMenuItems[chosen - 1].front() == '1') MarkItem(m, run, chosen);
    return chosen;
  }
}

void SaveMenuScreen(Machine& m, const PewchtRun& run) {
  SaveScreenImage(m, ImageName(run), static_cast<uint16_t>(run.Common.VideoSegment));
}

void RestoreMenuScreen(Machine& m, const PewchtRun& run) {
  m.Screen.SetCursorVisible(false);
  m.Screen.ResetPrintArea();
  LoadScreenImage(m, ImageName(run));
}

void DeleteMenuScreen(Machine& m, const PewchtRun& run) {
  try {
    m.Files.Delete(ImageName(run));
  } catch (const RunTimeError&) {
    // A missing image or a failed deletion leaves nothing to do.
  }
}

}  // namespace pews::pewcht
