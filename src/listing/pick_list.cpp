/*
 * Draws pick-list windows straight into video memory and lets the user move a highlight bar over
 * the items until [ENTER] or [ESC]. PickFromList handles the drawing and the keys for any list,
 * while PickInWindow wraps it for the numbered windows of the cascade. That wrapper loads the
 * window's screen image if one is saved, and after an answer saves a new image with the position
 * and choice in run.Windows. Items are numbered from 1 and begin with a two-character prefix that
 * is not displayed.
 */
#include "listing/pick_list.h"

#include <algorithm>

#include "common/direct_video.h"
#include "common/screen_image.h"
#include "listing/screen_images.h"
#include "platform/keys.h"

namespace pews::pewlst {
namespace {

struct PickColours {
  uint8_t Window;     // frame, title and items
  uint8_t Bar;        // the highlight bar
  uint8_t Alternate;  // a chosen item that goes on with a file name
  uint8_t Shadow;
};

// The chosen-item colour keeps the box background, so such an item stands out by its text colour
// and not as a bar.
PickColours ColoursOf(const PewlstRun& run) {
  if (run.Common.Monochrome()) return {kMonoNormal, kMonoReverse, kMonoBright, kMonoBlack};
  const int box = run.Colour(kRoleMenuBox);
  return {MakeAttribute(run.Colour(kRoleText), box),
          MakeAttribute(run.Colour(kRoleHighlight), run.Colour(kRoleBackground)),
          MakeAttribute(run.Colour(kRoleError), box), 7};
}

std::string ItemText(const PickList& list, int item) {
  const std::string& text = list.Items.at(static_cast<size_t>(item - 1));
  return text.size() > 2 ? text.substr(2) : std::string();
}

// Item `item` across the inside of the window in `attribute`.
void PaintItem(Machine& m, const PickList& list, int item, uint8_t attribute) {
  // Padding to the full inside width makes the bar span the window and wipes its old colour; with
  // a fixed Width, longer text is cut here.
  std::string cells = " " + ItemText(list, item);
  cells.resize(static_cast<size_t>(PickWidth(list)), ' ');
  WriteText(m, 0, cells, ItemRow(list, item), list.Left + 1, attribute);
}

void DrawWindow(Machine& m, const PewlstRun& run, const PickList& list) {
  const PickColours colours = ColoursOf(run);
  ShadowBox box;
  box.Top = list.Top;
  // One row for each item and one for the bottom frame: three items under a top at row 5 put the
  // bottom at row 9.
  box.Bottom = list.Top + static_cast<int>(list.Items.size()) + 1;
  box.Left = list.Left;
  box.Right = PickRight(list);
  box.Attribute = colours.Window;
  box.Separator = false;
  box.ShadowAttribute = colours.Shadow;
  box.ShadeBelow = false;
  DrawShadowBox(m.Screen, box);
  const int width = PickWidth(list);
  WriteText(m, 0, list.Title.substr(0, static_cast<size_t>(width)), list.Top, list.Left + 1,
            colours.Window);
  // Cut to the inside width, then centred: a footer of 9 in a width of 20 starts 5 cells in.
  const int footer = std::min(static_cast<int>(list.Footer.size()), width);
  WriteText(m, 0, list.Footer.substr(0, static_cast<size_t>(footer)), box.Bottom,
            list.Left + 1 + (width - footer) / 2, colours.Window);
  for (int item = 1; item <= static_cast<int>(list.Items.size()); ++item) {
    PaintItem(m, list, item, colours.Window);
  }
}

}  // namespace

// A fixed Width wins. Otherwise the widest of title, footer plus 2 and item text plus 2 counts:
// the 31 characters of the record number item give 33.
int PickWidth(const PickList& list) {
  if (list.Width > 0) return list.Width;
  int width = static_cast<int>(list.Title.size());
  width = std::max(width, static_cast<int>(list.Footer.size()) + 2);
  for (size_t i = 1; i <= list.Items.size(); ++i) {
    width = std::max(width, static_cast<int>(ItemText(list, static_cast<int>(i)).size()) + 2);
  }
  return width;
}

PickAnswer PickFromList(Machine& m, const PewlstRun& run, const PickList& list) {
  const PickColours colours = ColoursOf(run);
  const int count = static_cast<int>(list.Items.size());
  if (list.Draw) DrawWindow(m, run, list);
  // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow. The
  // list needs at least one item, as painting the bar reads it with at().
  int at = std::clamp(list.Selected, 1, std::max(count, 1));
  for (;;) {
    PaintItem(m, list, at, colours.Bar);
    m.Screen.Locate(ItemRow(list, at), ItemColumn(list));
    const Key key = m.ReadKey();
    int next = at;
    if (key == kKeyUp) next = std::max(1, at - 1);
    if (key == kKeyDown) next = std::min(count, at + 1);
    // An extended key that shares the code number is not taken for [ESC]; the same holds for
    // [ENTER] below.
    if (key.Code == static_cast<int>(run.Common.EscapeKeyCode) && !key.IsExtended()) {
      return PickAnswer{at, true};
    }
    if (key.Code == static_cast<int>(run.Common.EnterKeyCode) && !key.IsExtended()) {
      if (list.Items.at(static_cast<size_t>(at - 1)).front() == '1') {
        PaintItem(m, list, at, colours.Alternate);
      }
      return PickAnswer{at, false};
    }
    if (next != at) {
      PaintItem(m, list, at, colours.Window);
      at = next;
    }
  }
}

PickAnswer PickInWindow(Machine& m, PewlstRun& run, int n, PickList list) {
  WindowImage& window = run.Windows.at(static_cast<size_t>(n));
  const std::string file = ImageFileName(run.Common, n);
  // The recorded position and choice replace the caller's, and Draw is off because the image
  // already holds the window.
  if (window.Saved) {
    LoadScreenImage(m, file);
    list.Top = window.Top;
    list.Left = window.Left;
    list.Selected = window.Choice;
    list.Draw = false;
    // The image shows the earlier choice in the alternate colour: the bar goes back over it.
    PaintItem(m, list, window.Choice, ColoursOf(run).Window);
  }
  const PickAnswer answer = PickFromList(m, run, list);
  // Returns before the save, so [ESC] keeps the earlier image and choice.
  if (answer.Escaped) return answer;
  // Saved after the answer so that the image shows the chosen item marked; Saved is set only once
  // the file is written.
  SaveScreenImage(m, file, run.Common.VideoSegment);
  window.Saved = true;
  window.Top = list.Top;
  window.Left = list.Left;
  window.Choice = answer.Item;
  return answer;
}

}  // namespace pews::pewlst
