/*
 * Two programs that others start by name, each of which ends by starting the next one with the
 * same block. One sorts the envelope indexes, or finishes an earlier sort, without waiting for a
 * key; the other only shows what it was asked for and waits. The next program is the block's
 * ReturnProgram, with a different default in each when that is empty.
 */
#include "stand_ins/stand_ins.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "formats/envelope_sort.h"
#include "formats/file_set.h"

namespace pews {
namespace {

constexpr int kFirstLine = 6;
constexpr int kTextColumn = 6;

// Text is cut to 74 characters, so from column 6 it reaches column 79 at most.
void PutLine(Machine& m, const CommonBlock& common, int row, std::string_view text,
             int role = kRoleText) {
  PutText(m, row, kTextColumn, text.substr(0, 74), common.Colour(kSchemeMenu, role),
          common.Colour(kSchemeMenu, kRoleBackground));
}

// The screen of a stand-in: heading, `lines` from row 7, and a key to go on.
void ShowAndWait(Machine& m, const CommonBlock& common, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view going_to) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), title);
  int row = kFirstLine;
  for (const std::string& line : lines) {
    // Lines that would fall below row 21 are dropped, which keeps them clear of the prompt on row
    // 23.
    if (row > 21) break;
    PutLine(m, common, row++, line);
  }
  const std::string prompt = "PRESS ANY KEY TO GO ON TO " + std::string(going_to);
  PutLine(m, common, 23, prompt, kRoleHighlight);
  m.Screen.Locate(23, kTextColumn + static_cast<int>(prompt.size()));
  m.ReadKey();
}

// A single of the block as the listing programs read it: up to two decimals, no trailing zeros
// (1.4, 5.91, 3).
std::string Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  // The decimal point stops the stripping, so zeros of the whole part survive: 10 is written
  // "10.00", cut to "10." and then to "10".
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

}  // namespace

void RunSort(Machine& m, CommonBlock& common) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), "S O R T I N G   E N V E L O P E S");
  const FileSet set = FileSetOf(common);
  if (common.SortRequest[0] != 0) {
    SortEnvelopeIndexes(m.Files, set, static_cast<int>(common.EnvelopeIndexCount));
  } else {
    FinishEnvelopeSort(m.Files, set);
  }
  StartProgram(m, common.ReturnProgram.empty() ? "CONTRIB" : common.ReturnProgram, common);
}

// The name is settled once, so the prompt announces the same program that is then started.
void RunPewhlp(Machine& m, CommonBlock& common) {
  const std::string back = common.ReturnProgram.empty() ? "PEWLST" : common.ReturnProgram;
  ShowAndWait(
      m, common, "C O D E   L I S T",
      {"PEWHLP IS NOT PART OF THIS INSTALLATION; IT WOULD NOW SHOW THE CODES OF:", "",
       "  " + (common.HelpCategory.empty() ? std::string("(NO CATEGORY)") : common.HelpCategory),
       "", "FOR CRITERION " + Decimal(common.HelpCriterion) + ", IN THE COLOURS " +
               Decimal(common.HelpResume)},
      back);
  StartProgram(m, back, common);
}

}  // namespace pews
