/*
 * Draws the menu screens by writing character cells directly, with the colours looked up in the
 * common block. PutText is the base that the box, heading, message and row-clearing functions end
 * in, and it alone cuts text at the right edge. Boxes and cleared rows overwrite what was there,
 * so they come before the text that belongs on them.
 */
#include "common/menu_screen.h"

#include <algorithm>
#include <string>

#include "common/screen_kit.h"
#include "common/system_files.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr const char* kChurchFile = "church.dat";

}  // namespace

void PutText(Machine& m, int row, int column, std::string_view text, int foreground,
             int background) {
  const uint8_t attribute = MakeAttribute(foreground, background);
  // Only the right edge is checked; the caller must pass a valid row and a column of at least 1.
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kScreenColumns; ++i) {
    m.Screen.PutCell(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), attribute);
  }
}

void DrawDoubleBox(Machine& m, int top, int left, int bottom, int right, int foreground,
                   int background) {
  // `right` must be greater than `left`, since a negative width would turn into a huge string
  // length. Columns 1 and 80 leave 78 inside.
  const int inside = right - left - 1;
  const std::string rule(static_cast<size_t>(inside), kDoubleLine);
  PutText(m, top, left, std::string(1, kBoxTopLeft) + rule + kBoxTopRight, foreground, background);
  for (int row = top + 1; row < bottom; ++row) {
    PutText(m, row, left, std::string(1, kDoubleVertical), foreground, background);
    PutText(m, row, left + 1, std::string(static_cast<size_t>(inside), ' '), foreground,
            background);
    PutText(m, row, right, std::string(1, kDoubleVertical), foreground, background);
  }
  PutText(m, bottom, left, std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight, foreground,
          background);
}

void DrawMenuHeading(Machine& m, const CommonBlock& common, std::string_view church,
                     std::string_view title) {
  const int text = common.Colour(kSchemeMenu, kRoleText);
  const int background = common.Colour(kSchemeMenu, kRoleBackground);
  const int rule = common.Colour(kSchemeMenu, kRoleRule);
  const int highlight = common.Colour(kSchemeMenu, kRoleHighlight);
  TextScreen& screen = m.Screen;
  screen.ResetPrintArea();
  screen.Color(text, background);
  screen.Cls();
  // Drawn before the texts, because the box blanks its inside.
  DrawDoubleBox(m, 1, 1, 4, 80, rule, background);
  PutText(m, 2, 3, church.substr(0, 60), text, background);
  const std::string date = ShownDate(common.TodayDate);
  // The date ends at column 78, one blank short of the border: eight characters would start at
  // column 71. The church name, cut to 60, ends at column 62 at the latest.
  PutText(m, 2, 79 - static_cast<int>(date.size()), date, text, background);
  // A title of 10 characters takes columns 36 to 45. One of 78 or more starts at column 2 and is
  // cut to end at 79, so both borders survive.
  const int column = std::max(2, 41 - static_cast<int>(title.size()) / 2);
  PutText(m, 3, column, title.substr(0, 78), highlight, background);
}

std::string MenuChurchName(Machine& m, const CommonBlock& common) {
  // Only RunTimeError is turned into an empty name; any other exception passes to the caller.
  try {
    return ReadChurchName(m, common.DataPath + kChurchFile);
  } catch (const RunTimeError&) {
    return "";
  }
}

void ShowMenuMessage(Machine& m, const CommonBlock& common, int row, std::string_view text) {
  ClearMenuRow(m, common, row);
  const std::string_view shown = text.substr(0, 80);
  // Five characters start at column 38, and a full 80 start at column 1.
  const int column = 41 - static_cast<int>(shown.size() + 1) / 2;
  PutText(m, row, std::max(1, column), shown, common.Colour(kSchemeMenu, kRoleError),
          common.Colour(kSchemeMenu, kRoleBackground));
  m.Bell();
}

int ShowMenuMessageWrapped(Machine& m, const CommonBlock& common, int row,
                           std::string_view text) {
  constexpr size_t kWidth = 78;
  bool first = true;
  // An empty text draws nothing, rings no bell and returns `row` unchanged. Rows are not checked
  // against the screen's height, so the caller must leave room.
  while (!text.empty()) {
    size_t cut = text.size();
    if (cut > kWidth) {
      // The search may hit the blank at index 78, which still leaves a piece of 78 characters.
      // With no blank, or only one at index 0, the text is cut hard at 78 so that the row is not
      // left empty.
      cut = text.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth;
    }
    if (first) {
      // Only the first piece goes through ShowMenuMessage, which rings the bell; later pieces
      // repeat its drawing without it.
      ShowMenuMessage(m, common, row, text.substr(0, cut));
      first = false;
    } else {
      ClearMenuRow(m, common, row);
      const std::string_view shown = text.substr(0, cut);
      PutText(m, row, std::max(1, 41 - static_cast<int>(shown.size() + 1) / 2), shown,
              common.Colour(kSchemeMenu, kRoleError), common.Colour(kSchemeMenu, kRoleBackground));
    }
    ++row;
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return row;
}

void ClearMenuRow(Machine& m, const CommonBlock& common, int row) {
  PutText(m, row, 1, std::string(kScreenColumns, ' '), common.Colour(kSchemeMenu, kRoleText),
          common.Colour(kSchemeMenu, kRoleBackground));
}

}  // namespace pews
