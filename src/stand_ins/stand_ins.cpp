/*
 * Carries out the programs that others start by name. RunSort works on the envelope index files;
 * the rest turn fields of the common block into lines of text, which ShowAndWait puts up until a
 * key is pressed. Each then hands the same block to StartProgram. The next program comes from
 * ReturnProgram after a sort or code list, and from MenuChoice after a listing or report.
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

void PutLine(Machine& m, const CommonBlock& common, int row, std::string_view text,
             int role = kRoleText) {
  // 74 characters from column 6 end at column 79, so longer text is cut before the last column.
  PutText(m, row, kTextColumn, text.substr(0, 74), common.Colour(kSchemeMenu, role),
          common.Colour(kSchemeMenu, kRoleBackground));
}

// The screen of a stand-in: heading, `lines` from row 7, and a key to go on.
void ShowAndWait(Machine& m, const CommonBlock& common, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view going_to) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), title);
  int row = kFirstLine;
  for (const std::string& line : lines) {
    // Rows 6 to 21 hold 16 lines. Later ones are dropped, which keeps the prompt on row 23 clear.
    if (row > 21) break;
    PutLine(m, common, row++, line);
  }
  const std::string prompt = "PRESS ANY KEY TO GO ON TO " + std::string(going_to);
  PutLine(m, common, 23, prompt, kRoleHighlight);
  // The cursor waits just behind the prompt: with PEWS the prompt has 30 characters, so it stands
  // at column 36.
  m.screen.Locate(23, kTextColumn + static_cast<int>(prompt.size()));
  m.ReadKey();
}

// A single of the block as the listing programs read it: up to two decimals, no trailing zeros
// (1.4, 5.91, 3).
std::string Decimal(float value) {
  char text[32];
  // Two decimals round off the binary error of a single (1.4 is held as about 1.39999998). The
  // format also guarantees a point, where the stripping of zeros stops: 100.00 becomes 100, not 1.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// A value of the block with its control characters shown ("^M" for the [ENTER] of a type).
std::string Visible(const std::string& value) {
  std::string shown;
  for (char c : value) {
    // The cast matters where char is signed: CP437 codes from 128 up would be negative and pass
    // for control characters. Code 13 plus 64 is 77, the letter M.
    if (static_cast<unsigned char>(c) < 32) {
      shown += '^';
      shown += static_cast<char>(c + 64);
    } else {
      shown += c;
    }
  }
  return shown;
}

// The selection criteria that PEWLST handed on, one line each: number, code, value, text. Entries
// 1..SelectionLast; without a chain, the entries that hold anything.
std::vector<std::string> CriteriaLines(const CommonBlock& common) {
  std::vector<std::string> lines;
  const int last = static_cast<int>(common.SelectionLast);
  // Entry 0 is not listed, and the size of the array bounds the loop even if SelectionLast is
  // larger.
  for (int i = 1; i < static_cast<int>(common.SelectionText.size()); ++i) {
    const bool in_chain = i <= last;
    // With SelectionLast 3, entries 1 to 3 are listed even when blank and the rest are skipped.
    // With 0, an entry needs a text or a value; a code alone does not list it.
    if (!in_chain && (last > 0 || (common.SelectionText[i].empty() &&
                                   common.SelectionValue[i].empty()))) {
      continue;
    }
    std::string line = "  " + std::to_string(i) + ". " + Decimal(common.SelectionCode[i]);
    // Pads to 12 characters, or by one blank if the line is already that long, so that fields
    // never touch: "  3. 1.4" has 8 characters and gets 4 blanks. The value is padded to 28 in the
    // same way.
    line.resize(std::max<size_t>(line.size() + 1, 12), ' ');
    line += Visible(common.SelectionValue[i]);
    line.resize(std::max<size_t>(line.size() + 1, 28), ' ');
    lines.push_back(line + common.SelectionText[i]);
  }
  if (lines.empty()) lines.push_back("  ALL PERSONS");
  return lines;
}

// The other fields PEWLST decides: the base of the chain and the items it used.
std::string SelectionFlags(const CommonBlock& c) {
  // The flags are shown as bare numbers, so this order is the only key to which is which.
  const int16_t flags[] = {c.EnvelopeUsed,       c.AgeUsed,   c.SchoolGradeUsed,
                           c.BirthDateUsed,      c.MembershipDateUsed, c.CDateUsed,
                           c.BaptismDateUsed,    c.MarriageDateUsed,   c.TerminationDateUsed};
  std::string line = "STATUS LIMIT " + Decimal(c.StatusLimit) + "  DIRECTORY " +
                     std::to_string(c.DirectoryFlag) + "  USED";
  for (int16_t flag : flags) line += " " + std::to_string(flag);
  return line;
}

// Both results are string literals, so the pointer stays valid for the prompt and for
// StartProgram.
const char* MenuAfterListing(const CommonBlock& common) {
  return common.MenuChoice != 0 ? "CONTRIB" : "PEWS";
}

void RunListing(Machine& m, CommonBlock& common, std::string_view program) {
  std::vector<std::string> lines = {
      std::string(program) + " IS NOT PART OF THIS INSTALLATION; IT WOULD NOW LIST:",
      "OUTPUT " + Decimal(common.OutputTarget) + "  SEQUENCE " + Decimal(common.SequenceCode) +
          "  PRINT LEVEL " + Decimal(common.PrintLevel) + "  RECORDS " +
          Decimal(common.RangeFrom) + " TO " + Decimal(common.RangeTo),
      "LABELS ACROSS " + Decimal(common.LabelsAcross) + "  GAP " + Decimal(common.LabelGap) +
          "  COLUMNS " + Decimal(common.LabelColumn2) + " " + Decimal(common.LabelColumn3) +
          "  ADDRESS CONFIGURATION " + Decimal(common.AddressConfiguration),
      "FILE " + (common.OutputFile.empty() ? std::string("(NONE)") : common.OutputFile),
      SelectionFlags(common),
      "PERSONS SELECTED BY:",
  };
  // Six lines stand above the criteria, so ten criteria fit on the screen.
  for (std::string& line : CriteriaLines(common)) lines.push_back(std::move(line));
  const char* menu = MenuAfterListing(common);
  ShowAndWait(m, common, "M E M B E R S H I P   L I S T I N G", lines, menu);
  StartProgram(m, menu, common);
}

}  // namespace

void RunSort(Machine& m, CommonBlock& common) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), "S O R T I N G   E N V E L O P E S");
  const FileSet set = FileSet::From(common.DataPath, common.SystemPath, common.InstallOptions);
  // Element 0 here is SortRequest(1) in the block's own counting from 1.
  if (common.SortRequest[0] != 0) {
    SortEnvelopeIndexes(m.files, set, static_cast<int>(common.EnvelopeIndexCount));
  } else {
    FinishEnvelopeSort(m.files, set);
  }
  // Comes after the index work, so the next program does not start on half-sorted files; an
  // exception from above skips the start.
  StartProgram(m, common.ReturnProgram.empty() ? "CONTRIB" : common.ReturnProgram, common);
}

void RunPewhlp(Machine& m, CommonBlock& common) {
  // Chosen once for both prompt and start, so the screen names the program that really follows.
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

void RunPewlst2(Machine& m, CommonBlock& common) { RunListing(m, common, "PEWLST2"); }
void RunPewlst3(Machine& m, CommonBlock& common) { RunListing(m, common, "PEWLST3"); }

void RunGivlog(Machine& m, CommonBlock& common) {
  std::vector<std::string> lines = {
      "GIVLOG IS NOT PART OF THIS INSTALLATION; IT WOULD NOW REPORT THE",
      "CONTRIBUTIONS OF " + common.ContribYear + " OF THE PERSONS SELECTED BY:", ""};
  for (std::string& line : CriteriaLines(common)) lines.push_back(std::move(line));
  lines.push_back("");
  // With three lines above the criteria and two below, eleven criteria leave this line on the
  // screen.
  lines.push_back("MENU CHOICE " + Decimal(common.MenuChoice) + "  " + SelectionFlags(common));
  const char* menu = MenuAfterListing(common);
  ShowAndWait(m, common, "C O N T R I B U T I O N   R E P O R T", lines, menu);
  StartProgram(m, menu, common);
}

}  // namespace pews
