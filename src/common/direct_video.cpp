/*
 * Puts characters and attributes into the text screen's memory at computed byte offsets. WriteText
 * and FillAttribute guard only the page number and the two ends of the memory, so a long run
 * carries on into the next row. DrawShadowBox must not wrap, so it goes through WriteRowPart and
 * FillRowPart, which cut each piece to its own row of page 0 before calling them. It paints the
 * frame from top to bottom and the shadow last.
 */
#include "common/direct_video.h"

#include <algorithm>
#include <string>

#include "common/common_block.h"

namespace pews {
namespace {

constexpr int kMemoryBytes = kScreenPages * kPageBytes;

bool ValidPage(int page) { return page >= 0 && page < kScreenPages; }

// Writes `text` on page 0 of one row only, from `column`, never beyond column 80.
void WriteRowPart(TextScreen& screen, std::string_view text, int row, int column,
                  uint8_t attribute) {
  if (row < 1 || row > kScreenRows || column > kScreenColumns) return;
  // Drops the characters left of the screen: at column -1 the first two go and the third lands in
  // column 1.
  if (column < 1) {
    text.remove_prefix(std::min(text.size(), static_cast<size_t>(1 - column)));
    column = 1;
  }
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(kScreenColumns - column + 1)));
  WriteText(screen, 0, text, row, column, attribute);
}

void FillRowPart(TextScreen& screen, int row, int column, uint8_t attribute, int count) {
  if (row < 1 || row > kScreenRows || column > kScreenColumns) return;
  if (column < 1) {
    // The count falls to zero or below when the whole run lies left of the screen; FillAttribute
    // then does nothing.
    count -= 1 - column;
    column = 1;
  }
  count = std::min(count, kScreenColumns - column + 1);
  FillAttribute(screen, 0, row, column, attribute, count);
}

}  // namespace

int ScreenSegment(const Machine& m) {
  return m.Monochrome ? kVideoSegmentMono : kVideoSegmentColour;
}

void WriteText(TextScreen& screen, int page, std::string_view text, int row, int column,
               uint8_t attribute) {
  if (!ValidPage(page) || text.empty()) return;
  auto& memory = screen.Memory();
  int offset = CellOffset(page, row, column);
  for (char c : text) {
    // Both bytes of a cell must fit, hence the - 1. Cells before the start of the memory are
    // skipped, so later characters keep their places.
    if (offset >= kMemoryBytes - 1) break;
    if (offset >= 0) {
      memory[static_cast<size_t>(offset)] = static_cast<uint8_t>(c);
      memory[static_cast<size_t>(offset) + 1] = attribute;
    }
    offset += 2;
  }
}

void FillAttribute(TextScreen& screen, int page, int row, int column, uint8_t attribute,
                   int count) {
  if (!ValidPage(page) || count <= 0) return;
  auto& memory = screen.Memory();
  int offset = CellOffset(page, row, column) + 1;
  for (int k = 0; k < count && offset < kMemoryBytes; ++k, offset += 2) {
    if (offset >= 0) memory[static_cast<size_t>(offset)] = attribute;
  }
}

void DrawShadowBox(TextScreen& screen, const ShadowBox& box) {
  const int w = box.Right - box.Left - 1;
  if (w < 0 || box.Bottom <= box.Top) return;
  std::string line;
  line.reserve(static_cast<size_t>(w) + 2);

  // The view points into `line`, which the next call overwrites, so each row must be written
  // before another is built.
  auto row_of = [&](char first, char fill_char, char last) {
    line.assign(1, first);
    line.append(static_cast<size_t>(w), fill_char);
    line.push_back(last);
    return std::string_view(line);
  };
  WriteRowPart(screen, row_of(kBoxTopLeft, kDoubleLine, kBoxTopRight), box.Top, box.Left,
               box.Attribute);
  for (int row = box.Top + 1; row < box.Bottom; ++row) {
    const bool separator = box.Separator && row == box.Top + 1;
    const char fill = separator ? kSingleLine : ' ';
    WriteRowPart(screen, row_of(kDoubleVertical, fill, kDoubleVertical), row, box.Left,
                 box.Attribute);
  }
  WriteRowPart(screen, row_of(kBoxBottomLeft, kDoubleLine, kBoxBottomRight), box.Bottom, box.Left,
               box.Attribute);

  const std::string shade2(2, kLightShade);
  for (int row = box.Top + 1; row <= box.Bottom; ++row) {
    if (box.ShadeRight) {
      WriteRowPart(screen, shade2, row, box.Right + 1, box.ShadowAttribute);
    } else {
      FillRowPart(screen, row, box.Right + 1, box.ShadowAttribute, 2);
    }
  }
  if (box.Bottom < kScreenRows - 1) {  // row 25 is the hint row: it never gets the shadow
    if (box.ShadeBelow) {
      // With Left 10 and Right 20, w is 9 and the 12 cells span columns 11 to 22, ending under the
      // right shadow.
      const std::string shade(static_cast<size_t>(w + 3), kLightShade);
      WriteRowPart(screen, shade, box.Bottom + 1, box.Left + 1, box.ShadowAttribute);
    } else {
      FillRowPart(screen, box.Bottom + 1, box.Left + 1, box.ShadowAttribute, w + 3);
    }
  }
}

}  // namespace pews
