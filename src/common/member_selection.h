#pragma once
// The members a listing selection picks: every present member of the installation read once
// (MAS.NDX, the member file in use, ENV.NDX for the envelopes, ATTEND.DAT for attendance), and
// the chain of criteria that PEWLST hands on in the COMMON block evaluated on each of them, read
// from left to right as the summary reads it. PEWLST2, PEWLST3 and GIVLOG list what this picks.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "formats/attendance.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// One present member of the installation.
struct ListedMember {
  int Number = 0;  // member number: the MAS.NDX record, the "record number" of the listings
  MemberRecord Record;
  int Household = 0;  // the head's member number (the member's own when it heads one)
  int EnvelopeRecord = 0;  // the ENV.NDX record of the member's envelope; 0 = none
  EnvelopeIndexEntry Envelope;  // that entry (free when there is none)
  int NextYearEnvelope = 0;     // the number of the ENVNY.NDX entry beside it; 0 = none
};

// Every present member, and what the criteria ask about more than one member.
struct Membership {
  bool FullMemberFile = false;
  int Searched = 0;                   // MAS.NDX records looked at
  std::vector<ListedMember> Members;  // in member number order
  // Household head -> indexes into Members of the household, in member number order.
  std::map<int, std::vector<size_t>> Households;
  std::vector<AttendanceRecord> Attendance;  // MASFL.DAT only
  // Member number -> indexes into Attendance of the member's records.
  std::map<int, std::vector<size_t>> AttendanceOf;

  // The member of `number`, or nullptr when not present.
  const ListedMember* Find(int number) const;
  // The members of the household of `member`, the member included.
  const std::vector<size_t>& HouseholdOf(const ListedMember& member) const;
};

// Reads MAS.NDX records 1..its end (each file in one read), the present members' records, the
// ENV.NDX entries 1..envelope_count (member number -> its first entry that is not free) with
// the ENVNY.NDX entries beside them and, with MASFL.DAT, ATTEND.DAT. A member whose household head is not present heads its own
// household. Reads only; throws RunTimeError on a file error.
Membership ReadMembership(FileSystem& files, const FileSet& set, int envelope_count);

// The joining operators of SelectionCode's tenths.
enum class Join { kAnd = 0, kOr = 1, kAndNot = 2, kOrNot = 3 };

struct Criterion {
  int Option = 0;  // 1..23
  Join Operator = Join::kAnd;
  std::string Value;  // SelectionValue
  std::string Text;   // SelectionText
};

// A selection as PEWLST hands it on.
struct Selection {
  std::vector<Criterion> Chain;  // entries 2..SelectionLast
  bool StatusLimit = false;      // StatusLimit 9: persons of status A or I only
  int RangeFrom = 1;             // member numbers RangeFrom..RangeTo (RangeTo 0: to the end)
  int RangeTo = 0;
  // What the date and age criteria count from: TodayDate, ContribYear, CodeCounts.
  std::string TodayDate;
  std::string ContribYear;
  std::string CodeCounts;
  int AttendanceKinds = 0;  // AttendanceCount
};
// The selection of the block: SelectionCode/Value/Text 2..SelectionLast, StatusLimit, the
// range (RangeFrom's whole part: its tenth is the page break per person), the dates.
Selection SelectionOf(const CommonBlock& common);

// Whether the criterion holds for `member`, before its operator's negation. A criterion on a
// field the member file does not keep (MASCON.DAT) holds for nobody.
bool CriterionHolds(const Criterion& criterion, const Selection& selection,
                    const Membership& membership, const ListedMember& member);
// Whether `member` is selected: within the range and, with the status limit, of status A or I;
// then the chain from left to right, starting from everybody: "and" keeps those for whom the
// criterion holds, "or" adds them, "and not" keeps those for whom it does not hold, "or not"
// adds those.
bool Selected(const Selection& selection, const Membership& membership,
              const ListedMember& member);
// The selected members, in member number order.
std::vector<const ListedMember*> SelectMembers(const Selection& selection,
                                               const Membership& membership);

// The criteria of the chain that ask for what the contribution-only member file does not keep,
// one line each for the screen: "ARE MALE - NO SEX IN MASCON.DAT"; first, with the status limit,
// "NO STATUS LIMIT - NO STATUS IN MASCON.DAT" (the limit is then not applied).
std::vector<std::string> CriteriaWithoutData(const Selection& selection, bool full_member_file);

// The summary line of criterion `i` (2..SelectionLast) as PEWLST shows it: the joining word of
// the line before ("and " / "or "; none before the first criterion) and the text, negated for
// "and not" and "or not" ("are " becomes "are not ", "have " becomes "do not have ").
std::string SummaryLine(const CommonBlock& common, int i);

// The title of the summary: " Print church directory " (DirectoryFlag), else " List all
// members " (StatusLimit 9) or " List all persons ", then "which... ", or "or... " when the first
// criterion is joined with "or" or "or not".
std::string SelectionTitle(const CommonBlock& common);

// The age in whole years on `today` (MMDDYY, the year 20YY) of a person born on `birth`
// (MMDDYYYY); -1 without a birth date.
int AgeOn(std::string_view birth, std::string_view today);

}  // namespace pews
