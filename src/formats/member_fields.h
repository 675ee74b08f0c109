#pragma once
// A member's fields by name: the names of the import's CSV columns, of `pewsetup member --set`
// and of the member screen's form, each checked as its field in the member file takes it. One
// table says for each name what it holds and how wide it is in either member file; the import,
// the sample church, the tool and the member screen take values through it, so a value refused
// in one is refused with the same words in all.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/attendance.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// One member as the import, the sample church, the tool and the member screen give it: the
// record's text fields as they are stored (PC characters), the envelope and pledges, the
// household head and the attendance. Amounts in cents.
struct MemberEntry {
  std::string Title, LastName, FirstName, MiddleInitial;
  std::string AddressLine1, AddressLine2, City, State, Zip;
  int Envelope = 0;  // 0: no envelope
  std::array<int64_t, 3> Pledge{};
  std::array<int64_t, 3> NextYearPledge{};
  std::string Frequency;  // "A" "Q" "M" "W" or empty
  std::array<int64_t, 3> Prepaid{};
  // The full member file only.
  std::string Sex, RelationCode, PreferredName;
  int HouseholdHead = 0;  // member number, 0 = none
  std::string SeasonalStreet, SeasonalCity, SeasonalState, SeasonalZip, SeasonalFrom, SeasonalTo;
  std::string Status, MaritalStatus, MembershipType, TerminationType;
  std::string Telephone, CarrierRoute, SchoolGrade, Email;
  std::string BirthDate, MembershipDate, CDate, BaptismDate, MarriageDate, TerminationDate,
      PastoralDate, LastVisitDate;  // MMDDYYYY
  std::string Occupation, GeographicArea, ShutIn;
  std::string Talents, Interests, PresentGroups, PastGroups;  // code lists (CodeList)
  // ATTEND.DAT: MemberNumber is set when written.
  std::vector<Attendance> Attended;
};

// What a field is checked against beyond its own form.
struct FieldRules {
  bool FullMemberFile = false;
  bool KeepCase = false;  // names stored as written, not in capitals
  // A household head names one of members 1 to HighestMember; the members being taken are
  // FirstNew to HighestMember (FirstNew 1 for a whole file).
  int HighestMember = 0;
  int FirstNew = 1;
  // CodeCounts: two digits per code category; a code above its category's count is refused.
  // Empty: any code 01 to 99.
  std::string CodeCounts;
  int ContribYear = 0;  // the year of attendance days given as MMDD
  int AttendanceKinds = kAttendanceKinds;
};

// Every name, in the order of the README's tables.
const std::vector<std::string>& MemberFieldNames();
// Whether `name` is a field of the member file in use (false for an unknown name too).
bool InMemberFile(std::string_view name, bool full_member_file);
// Whether the field is kept with the envelope (ENV.NDX, ENVNY.NDX) rather than in the record.
bool PledgeField(std::string_view name);

// Takes `written` (UTF-8, blanks around it cut) for field `name` into `entry`, checked as the
// field takes it; the message when it is refused ("no such column" for an unknown name). Only
// that field of `entry` changes.
std::optional<std::string> TakeMemberField(MemberEntry& entry, std::string_view name,
                                           std::string_view written, const FieldRules& rules);

// The value of field `name` of `record` as TakeMemberField takes it back (UTF-8; a date as
// MM/DD/YYYY, codes separated by blanks, the household head and the envelope as numbers).
// Empty for the pledge fields and the attendance, which the record does not hold.
std::string MemberFieldText(const MemberRecord& record, std::string_view name);

// Writes the fields of `entry` that belong to the member record over `record`: only those named
// in `names`, or every one when `names` is null (a household head then replaces the whole link
// field, else only its first five characters).
void StoreMemberFields(const MemberEntry& entry, MemberRecord& record,
                       const std::vector<std::string>* names);

// Last name, first name and first address line, blanks trimmed and in capitals: two members with
// the same key are one family entered twice.
std::string SameMemberKey(std::string_view last_name, std::string_view first_name,
                          std::string_view address1);

// The members an installation has, as new members are checked against them.
struct ExistingMembers {
  int Highest = 0;                     // the highest member number (MAS.NDX records)
  std::map<int, int> Envelopes;        // envelope -> member number (free entries left out)
  std::map<std::string, int> Members;  // SameMemberKey -> member number (present members)
};
// Reads MAS.NDX, the member file and ENV.NDX. Throws RunTimeError on a file error.
ExistingMembers ReadExistingMembers(FileSystem& files, const FileSet& set);

// The rules of an installation's files for members after those there: the full member file,
// the highest member number, CodeCounts, the contribution year and the attendance kinds.
FieldRules RulesFor(const FileSet& set, const ExistingMembers& existing,
                    std::string_view code_counts, std::string_view contrib_year,
                    int attendance_kinds);

}  // namespace pews
