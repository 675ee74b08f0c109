#include "stand_ins/stand_ins.h"

#include <string>
#include <vector>

#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "formats/envelope_sort.h"
#include "formats/file_set.h"

namespace pews {
namespace {

constexpr int kFirstLine = 7;
constexpr int kTextColumn = 6;

void PutLine(Machine& m, const CommonBlock& common, int row, std::string_view text,
             int role = kRoleText) {
  PutText(m, row, kTextColumn, text.substr(0, 74), common.Colour(kSchemeMenu, role),
          common.Colour(kSchemeMenu, kRoleBackground));
}

// A whole number of the block as text without the leading blank.
std::string Number(float value) { return std::to_string(static_cast<long long>(value)); }

// The screen of a stand-in: heading, `lines` from row 7, and a key to go on.
void ShowAndWait(Machine& m, const CommonBlock& common, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view going_to) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), title);
  int row = kFirstLine;
  for (const std::string& line : lines) {
    if (row > 20) break;
    PutLine(m, common, row++, line);
  }
  const std::string prompt = "PRESS ANY KEY TO GO ON TO " + std::string(going_to);
  PutLine(m, common, 23, prompt, kRoleHighlight);
  m.screen.Locate(23, kTextColumn + static_cast<int>(prompt.size()));
  m.ReadKey();
}

// The selection criteria that PEWLST handed on, one line each.
std::vector<std::string> CriteriaLines(const CommonBlock& common) {
  std::vector<std::string> lines;
  for (size_t i = 1; i < common.SelectionText.size(); ++i) {
    if (common.SelectionText[i].empty() && common.SelectionValue[i].empty()) continue;
    lines.push_back("  " + std::to_string(i) + ". " + common.SelectionText[i] + " " +
                    common.SelectionValue[i]);
  }
  if (lines.empty()) lines.push_back("  ALL PERSONS");
  return lines;
}

const char* MenuAfterListing(const CommonBlock& common) {
  return common.MenuChoice != 0 ? "CONTRIB" : "PEWS";
}

void RunListing(Machine& m, CommonBlock& common, std::string_view program) {
  std::vector<std::string> lines = {
      std::string(program) + " IS NOT PART OF THIS INSTALLATION; IT WOULD NOW LIST:",
      "",
      "OUTPUT CHOICE " + Number(common.OutputTarget) + ", SEQUENCE " + Number(common.SequenceCode) +
          ", PRINT LEVEL " + Number(common.PrintLevel),
      "MEMBER RECORDS " + Number(common.RangeFrom) + " TO " + Number(common.RangeTo),
  };
  if (!common.OutputFile.empty()) lines.push_back("FILE " + common.OutputFile);
  lines.push_back("");
  lines.push_back("PERSONS SELECTED BY:");
  for (std::string& line : CriteriaLines(common)) lines.push_back(std::move(line));
  const char* menu = MenuAfterListing(common);
  ShowAndWait(m, common, "M E M B E R S H I P   L I S T I N G", lines, menu);
  StartProgram(m, menu, common);
}

}  // namespace

void RunSort(Machine& m, CommonBlock& common) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), "S O R T I N G   E N V E L O P E S");
  const FileSet set = FileSet::From(common.DataPath, common.SystemPath, common.InstallOptions);
  if (common.SortRequest[0] != 0) {
    SortEnvelopeIndexes(m.files, set, static_cast<int>(common.EnvelopeIndexCount));
  } else {
    FinishEnvelopeSort(m.files, set);
  }
  StartProgram(m, common.ReturnProgram.empty() ? "CONTRIB" : common.ReturnProgram, common);
}

void RunPewhlp(Machine& m, CommonBlock& common) {
  const std::string back = common.ReturnProgram.empty() ? "PEWLST" : common.ReturnProgram;
  ShowAndWait(
      m, common, "C O D E   L I S T",
      {"PEWHLP IS NOT PART OF THIS INSTALLATION; IT WOULD NOW SHOW THE CODES OF:", "",
       "  " + (common.HelpCategory.empty() ? std::string("(NO CATEGORY)") : common.HelpCategory)},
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
  const char* menu = MenuAfterListing(common);
  ShowAndWait(m, common, "C O N T R I B U T I O N   R E P O R T", lines, menu);
  StartProgram(m, menu, common);
}

}  // namespace pews
