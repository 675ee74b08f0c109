#pragma once
// The membership listing that PEWLST2 shows on the display and PEWLST3 prints or writes to a
// report-format data file: the selected members in the sequence handed over, at one of the three
// print levels, through the report channel; and what the listing programs share around it (the
// members read and selected once, the sequences, the way back to the menu).

#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "common/member_selection.h"
#include "common/output_choice.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews {

// SequenceCode of the listing selection. On the block: keep.
enum class Sequence {
  kZipCode,         // 1
  kName,            // 2
  kRecordNumber,    // 3
  kSummaryCount,    // 4
  kEnvelope,        // 6
  kAge,             // 5.11
  kSchoolGrade,     // 5.21
  kBirthDate,       // 5.31
  kMembershipDate,  // 5.41
  kCDate,           // 5.51
  kBaptismDate,     // 5.61
  kMarriageDate,    // 5.71
  kTerminationDate, // 5.81
  kCarrierRoute,    // 5.91
};
// The sequence of SequenceCode; by name for a code it does not know.
Sequence SequenceOf(float sequence_code);

// Puts `members` in the order of `sequence` (stable; ties by name, then member number):
// zip code; name (last, first, initial); member number; envelope number; age (youngest first);
// year in school (by its value, K as 0); the birth date by month and day through the year (then
// the year); the other dates in the order they happened; carrier route, then zip code. Members
// without the item go last, by name.
void SortMembers(std::vector<const ListedMember*>& members, Sequence sequence,
                 std::string_view today);

// "LAST, FIRST I" of the member record, trimmed.
std::string ListingName(const MemberRecord& record);
// The home city line: "CITY ST  ZIP" (the full member file's form; "CITY, ST ZIP" with
// MASCON.DAT, as the statements print them).
std::string HomeCityLine(const MemberRecord& record);

// What the listing programs read and decide before their output: the start-up, the C-date
// name, every member read once and the selection evaluated.
struct ListingData {
  std::string ChurchName;
  std::string CDateName;  // SYSFL.DAT records 36-37
  Selection Chosen;
  Membership All;
  std::vector<const ListedMember*> Selected;  // in member number order
};
// The start-up of a listing program and the members selected by the block's chain. When the
// member file in use does not hold what a criterion asks about (MASCON.DAT), the screen says so
// line by line and a key goes on. Throws RunTimeError on a file error.
ListingData LoadListing(Machine& m, const CommonBlock& common, std::string_view title);

// The report style of the listing programs: the [F1] hint on row 25; the whole screen cleared
// for the next page on the display.
ReportStyle ListingStyle();
// The data file a listing goes to: the block's OutputFile, or REPORT.TXT (with the data path
// when DataFileOption allows it).
ReportTarget ListingFileTarget(const CommonBlock& common);
// The page heading: the church name centred, the date from column 2, `title` centred, "Page"
// at column 72, a rule, `columns`, a rule.
PageHeading ListingHeading(const ListingData& data, const CommonBlock& common,
                           std::string_view title, std::vector<HeadingItem> columns);
// Lines on a page of the listing programs' reports: 50 on paper, 18 on the display.
int ListingPageLimit(const ReportChannel& out);

// How the listing is laid out.
struct ListingLayout {
  Sequence Order = Sequence::kName;
  int PrintLevel = 1;  // 1 number and name; 2 with phone and address; 3 all information
  bool PagePerPerson = false;  // RangeFrom's tenth
  bool PagePerGrade = false;   // SchoolGradeUsed 2 with the sequence by year in school
};
ListingLayout LayoutOf(const CommonBlock& common);

// The listing: a heading naming the sequence, one entry per member (a block kept on one page),
// a page per person or per school grade where the layout says, the count of persons listed (the
// print run adds the end mark). False when the user stopped it at a display pause.
bool PrintMemberListing(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                        const ListingLayout& layout,
                        const std::vector<const ListedMember*>& members);

// The way out of a listing program: CONTRIB when MenuChoice is non-zero, else PEWS, with
// "-- RETURNING TO MASTER MENU --" on row 25.
[[noreturn]] void EndListing(Machine& m, const CommonBlock& common);

}  // namespace pews
