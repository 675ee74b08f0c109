/*
 * Loads the present members of an installation into one Membership, then works out which of them a
 * chain of criteria picks. ReadMembership must come first: it gives members their household,
 * envelope and attendance links, and the tests below depend on these. SelectionOf turns the COMMON
 * block into a Selection; SelectMembers passes each member through Selected, which folds the
 * answers of CriterionHolds from left to right. The small helpers at the top compare codes,
 * periods and household roles for CriterionHolds. CriteriaWithoutData, SelectionTitle and
 * SummaryLine only build text and do not affect who is picked.
 */
#include "common/member_selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/file_image.h"

namespace pews {
namespace {

// The option numbers of the listing selection. On the menu: keep.
enum Option {
  // These numbers arrive as the whole part of a SelectionCode entry and are compared directly in
  // CriterionHolds, so renumbering one changes what a handed-over code selects.
  kDirectory = 1,
  kWithFamily = 2,
  kHeadOfHousehold = 3,
  kParent = 4,
  kChild = 5,
  kStatus = 6,
  kMaritalStatus = 7,
  kMale = 8,
  kFemale = 9,
  kShutIn = 10,
  kWithEnvelope = 11,
  kOccupation = 12,
  kGeographicArea = 13,
  kTalent = 14,
  kInterest = 15,
  kPastGroup = 16,
  kPresentGroup = 17,
  kAgeGroup = 18,
  kSchoolGrade = 19,
  kDatePeriod = 20,
  kPastoralPeriod = 21,
  kVisitPeriod = 22,
  kAttendancePeriod = 23,
};

// HouseholdOf returns a reference, so its "not found" answer needs an empty list that outlives the
// call.
const std::vector<size_t> kNoHousehold;

// Relation codes (less 14 for the preferred name) of a household member who is the head's
// partner: the spouse's own code 2, the forms addressed by the head's name (5, 6) and the couple
// forms (7-14). Every other member who is not the head is a child of the household.
bool IsPartner(const MemberRecord& r) {
  const int relation = r.Relation();
  return relation == 2 || (relation >= 5 && relation <= 14);
}

// ReadMembership gives a member without a present head its own number as Household, so a person
// living alone also counts as a head.
bool IsHead(const ListedMember& m) { return m.Household == m.Number; }

// The child role is what remains after head and partner are ruled out, whatever the person's age
// or relation code. It needs the full member file, since without it everyone is their own head.
bool IsChild(const Membership& all, const ListedMember& m) {
  return all.FullMemberFile && !IsHead(m) && !IsPartner(m.Record) &&
         all.HouseholdOf(m).size() > 1;
}

// A two-digit value of `text` at `at` ("01", " 9"); 0 when blank.
int CodeAt(std::string_view text, size_t at) {
  // Keeps substr from throwing when the value is shorter than the position asked for; a missing
  // bound then counts as 0.
  if (at >= text.size()) return 0;
  return static_cast<int>(FieldValue(text.substr(at, 2)));
}

// Both bounds are included. An empty code list never matches, nor does a range whose low end
// exceeds its high end.
bool InCodeRange(const std::vector<int>& codes, int low, int high) {
  return std::any_of(codes.begin(), codes.end(),
                     [&](int code) { return code >= low && code <= high; });
}

// The criterion value holds two two-digit bounds side by side. With "0307" the range is 3 to 7, so
// a member with codes 2 and 5 matches through the 5; one matching code is enough.
bool CodeRangeHolds(std::string_view codes, std::string_view value) {
  return InCodeRange(CodeValues(codes), CodeAt(value, 0), CodeAt(value, 2));
}

// A two-digit year of a period as a year of the calendar: this century unless that lies more
// than ten years past today's year.
int FullYear(int yy, int today_year) {
  // With today in 2024, 34 gives 2034, which is just within the ten years, while 35 gives 2035 and
  // is moved back to 1935.
  const int year = 2000 + yy;
  return year <= today_year + 10 ? year : year - 100;
}

// The year is characters 5 and 6 of MMDDYY. The min keeps substr from throwing on a shorter date.
int TodayYear(std::string_view today) {
  return 2000 + static_cast<int>(FieldValue(today.substr(std::min<size_t>(4, today.size()), 2)));
}

// The member's date MMDDYYYY within the period from..to (MMDDYY each, "??" for no year). With
// a year on both ends the whole dates are compared; without, month and day alone, a period that
// runs over the year end (from after to) wrapping round.
bool InPeriod(std::string_view date, std::string_view from, std::string_view to,
              std::string_view today) {
  if (!IsMemberDate(date) || from.size() < 6 || to.size() < 6) return false;
  const std::string mmdd(date.substr(0, 4));
  const std::string from_mmdd(from.substr(0, 4));
  const std::string to_mmdd(to.substr(0, 4));
  // One end without a year is enough to drop the years from the whole comparison.
  const bool years = from.substr(4, 2) != "??" && to.substr(4, 2) != "??";
  if (!years) {
    // From 1215 to 0110 the first test fails, so the second line applies: 1224 and 0105 are
    // inside, 0601 is not.
    if (from_mmdd <= to_mmdd) return mmdd >= from_mmdd && mmdd <= to_mmdd;
    return mmdd >= from_mmdd || mmdd <= to_mmdd;
  }
  const int today_year = TodayYear(today);
  // Puts the year first so that plain string comparison follows the calendar: March 15, 1998
  // becomes "19980315". The zero padding keeps the strings equally long.
  auto ordered = [&](std::string_view mmdd_part, int year) {
    return ZeroPadded(year, 4) + std::string(mmdd_part);
  };
  // The member's date carries a four-digit year and is used as it stands; only the two-digit years
  // of the period go through FullYear.
  const std::string d = ordered(mmdd, static_cast<int>(FieldValue(date.substr(4, 4))));
  const std::string f =
      ordered(from_mmdd, FullYear(static_cast<int>(FieldValue(from.substr(4, 2))), today_year));
  const std::string t =
      ordered(to_mmdd, FullYear(static_cast<int>(FieldValue(to.substr(4, 2))), today_year));
  return d >= f && d <= t;
}

// Option 20's date kinds. On the menu: keep.
const std::string* DateOfKind(const MemberRecord& r, char kind) {
  // The result points into the record passed in, so it is valid only as long as that record. An
  // unknown letter gives nullptr, which DatePeriodHolds takes as not holding.
  switch (kind) {
    case 'B':
      return &r.BirthDate;
    case 'R':
      return &r.MembershipDate;
    case 'C':
      return &r.CDate;
    case 'P':
      return &r.BaptismDate;
    case 'M':
      return &r.MarriageDate;
    case 'T':
      return &r.TerminationDate;
    default:
      return nullptr;
  }
}

bool DatePeriodHolds(const Criterion& c, const Selection& s, const MemberRecord& r) {
  // Character 0 is the date kind, 1-6 the start, 7-12 the end, and an optional character 13 the
  // type. Anything shorter than 13 characters has no complete period.
  if (c.Value.size() < 13) return false;
  const std::string* date = DateOfKind(r, c.Value[0]);
  if (date == nullptr) return false;
  const std::string_view from = std::string_view(c.Value).substr(1, 6);
  const std::string_view to = std::string_view(c.Value).substr(7, 6);
  if (!InPeriod(*date, from, to, s.TodayDate)) return false;
  // Membership and termination dates: the type, [ENTER] (character 13) for any.
  if ((c.Value[0] == 'R' || c.Value[0] == 'T') && c.Value.size() > 13 && c.Value[13] != '\r') {
    // A member with no type recorded fails once a particular type is asked for, even though the
    // date lies in the period.
    const std::string& type = c.Value[0] == 'R' ? r.MembershipType : r.TerminationType;
    return !type.empty() && type[0] == c.Value[13];
  }
  return true;
}

bool AttendanceHolds(const Criterion& c, const Selection& s, const Membership& all,
                     const ListedMember& m) {
  // Same layout as a date period, but character 0 is the attendance kind and only month and day of
  // each end are read. The year comes from ContribYear, not from the period.
  if (c.Value.size() < 13) return false;
  const int kind = c.Value[0] - '0';
  // The choice after the last kind means any: with 4 kinds, '2' matches kind 2 alone and '5'
  // matches them all.
  const bool any = kind > s.AttendanceKinds;  // "Any of the above"
  const int year = static_cast<int>(FieldValue(s.ContribYear));
  const std::string from = c.Value.substr(1, 4);
  const std::string to = c.Value.substr(7, 4);
  auto records = all.AttendanceOf.find(m.Number);
  if (records == all.AttendanceOf.end()) return false;
  for (size_t i : records->second) {
    const AttendanceRecord& a = all.Attendance[i];
    if (a.YearValue() != year) continue;
    if (!any && a.KindValue() != kind) continue;
    // One attended day inside the period settles the answer; the number of days does not matter.
    for (const std::string& day : a.MonthDays()) {
      const bool within = from <= to ? (day >= from && day <= to) : (day >= from || day <= to);
      if (within) return true;
    }
  }
  return false;
}

// Whether an option reads a field that only MASFL.DAT keeps, and which.
const char* FieldOnlyInFullFile(int option) {
  // The result serves twice: CriterionHolds takes a non-null answer as "cannot be tested" with the
  // contribution-only file, and CriteriaWithoutData prints the name. A new option that reads a
  // MASFL.DAT field needs a case here too.
  switch (option) {
    case kWithFamily:
    case kHeadOfHousehold:
    case kParent:
    case kChild:
      return "HOUSEHOLDS";
    case kStatus:
      return "STATUS";
    case kMaritalStatus:
      return "MARITAL STATUS";
    case kMale:
    case kFemale:
      return "SEX";
    case kShutIn:
      return "SHUT-IN TYPES";
    case kOccupation:
      return "OCCUPATIONS";
    case kGeographicArea:
      return "GEOGRAPHIC AREAS";
    case kTalent:
      return "TALENTS";
    case kInterest:
      return "INTERESTS";
    case kPastGroup:
    case kPresentGroup:
      return "GROUPS";
    case kAgeGroup:
      return "BIRTH DATES";
    case kSchoolGrade:
      return "SCHOOL GRADES";
    case kDatePeriod:
    case kPastoralPeriod:
    case kVisitPeriod:
      return "DATES";
    case kAttendancePeriod:
      return "ATTENDANCE";
    default:
      return nullptr;
  }
}

}  // namespace

// The binary search relies on Members being sorted by number, as ReadMembership leaves it. The
// pointer refers into that vector and does not survive changes to its size.
const ListedMember* Membership::Find(int number) const {
  auto it = std::lower_bound(Members.begin(), Members.end(), number,
                             [](const ListedMember& m, int n) { return m.Number < n; });
  return it != Members.end() && it->Number == number ? &*it : nullptr;
}

const std::vector<size_t>& Membership::HouseholdOf(const ListedMember& member) const {
  auto it = Households.find(member.Household);
  return it == Households.end() ? kNoHousehold : it->second;
}

Membership ReadMembership(FileSystem& files, const FileSet& set, int envelope_count) {
  Membership all;
  all.FullMemberFile = set.FullMemberFile;
  MemberFiles member_files = MemberFiles::Open(files, set);
  FileImage mas_ndx(*member_files.MasNdx);
  FileImage member_file(*member_files.MemberFile);
  const int records = mas_ndx.RecordCount();
  all.Searched = records;
  const std::string index = mas_ndx.GetRecords(1, records);
  // The member number is the record's position counted from 1, so record 3 starts at twice the
  // record length in the text read above.
  for (int k = 1; k <= records; ++k) {
    const MemberIndexEntry entry = MemberIndexEntry::Decode(
        std::string_view(index).substr(static_cast<size_t>(k - 1) * kMasNdxRecordLength,
                                       kMasNdxRecordLength));
    // Skipped entries leave gaps in the numbers, so a member's position in Members is not its
    // number; Searched still counts them.
    if (!entry.Present() || entry.MemberRecord < 1) continue;
    ListedMember m;
    m.Number = k;
    // In the full member file a member takes two consecutive records, the index naming the first;
    // in the other file it takes one.
    if (set.FullMemberFile) {
      m.Record = MemberRecord::DecodeMasfl(member_file.Get(entry.MemberRecord),
                                           member_file.Get(entry.MemberRecord + 1));
    } else {
      m.Record = MemberRecord::DecodeMascon(member_file.Get(entry.MemberRecord));
    }
    all.Members.push_back(std::move(m));
  }
  // Needs a pass of its own because a head may have a higher number than the member: member 12
  // with head 40 can be resolved only after 40 has been loaded. If 40 is not present, 12 heads its
  // own household.
  for (size_t i = 0; i < all.Members.size(); ++i) {
    ListedMember& m = all.Members[i];
    const int head = set.FullMemberFile ? m.Record.HouseholdHead() : 0;
    m.Household = head > 0 && all.Find(head) != nullptr ? head : m.Number;
  }
  // Walking Members in order keeps each household's index list in member number order.
  for (size_t i = 0; i < all.Members.size(); ++i) {
    all.Households[all.Members[i].Household].push_back(i);
  }
  auto env_ndx = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  // Limits the read to records that are both in use by the count and really in the file.
  const int envelopes = std::min(envelope_count, env_ndx->RecordCount());
  const std::string entries = envelopes > 0 ? env_ndx->GetRecords(1, envelopes) : std::string();
  for (int r = 1; r <= envelopes; ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(std::string_view(entries).substr(
        static_cast<size_t>(r - 1) * kEnvNdxRecordLength, kEnvNdxRecordLength));
    if (e.EnvelopeNumber == kFreeEnvelope) continue;
    auto it = std::lower_bound(all.Members.begin(), all.Members.end(), e.MemberNumber,
                               [](const ListedMember& m, int n) { return m.Number < n; });
    // The first entry wins: if records 5 and 9 both name member 20, 5 is kept. Entries naming a
    // member who is not present are passed over.
    if (it == all.Members.end() || it->Number != e.MemberNumber || it->EnvelopeRecord != 0) {
      continue;
    }
    it->EnvelopeRecord = r;
    it->Envelope = e;
  }
  // The next-year file is optional; without it NextYearEnvelope stays 0. Its entry is taken from
  // the same record number as the current envelope, with no check of the member number there.
  if (files.Exists(set.System(kEnvnyNdx))) {
    auto envny_ndx = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
    const int next = std::min(envelopes, envny_ndx->RecordCount());
    const std::string next_entries = next > 0 ? envny_ndx->GetRecords(1, next) : std::string();
    for (ListedMember& m : all.Members) {
      // Record 0 must be turned away before the subtraction below, which would otherwise give a
      // huge offset.
      if (m.EnvelopeRecord == 0 || m.EnvelopeRecord > next) continue;
      const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(std::string_view(next_entries).substr(
          static_cast<size_t>(m.EnvelopeRecord - 1) * kEnvNdxRecordLength, kEnvNdxRecordLength));
      if (e.EnvelopeNumber != kFreeEnvelope) m.NextYearEnvelope = e.EnvelopeNumber;
    }
  }
  if (set.FullMemberFile) all.Attendance = ReadAttendance(files, set);
  for (size_t i = 0; i < all.Attendance.size(); ++i) {
    // Grouped by member once, so that AttendanceHolds need not scan the whole attendance list for
    // each person.
    all.AttendanceOf[all.Attendance[i].MemberValue()].push_back(i);
  }
  return all;
}

Selection SelectionOf(const CommonBlock& c) {
  Selection s;
  // The clamp keeps the loop inside the block's arrays. A SelectionLast below 2 gives an empty
  // chain, which selects everybody within the range and status limit.
  const int last = std::clamp(static_cast<int>(c.SelectionLast), 1,
                              static_cast<int>(c.SelectionCode.size()) - 1);
  for (int i = 2; i <= last; ++i) {
    Criterion criterion;
    const float code = c.SelectionCode[static_cast<size_t>(i)];
    criterion.Option = static_cast<int>(std::floor(code));
    // A code of 8.2 means option 8 joined with "and not". As a float its fraction times ten falls
    // just under 2, so it has to be rounded; truncation would give 1, "or".
    const int tenths = static_cast<int>(std::lround((code - std::floor(code)) * 10));
    // Keeps the cast within the four Join values; a larger tenth ends up as "or not".
    criterion.Operator = static_cast<Join>(std::clamp(tenths, 0, 3));
    criterion.Value = c.SelectionValue[static_cast<size_t>(i)];
    criterion.Text = c.SelectionText[static_cast<size_t>(i)];
    s.Chain.push_back(std::move(criterion));
  }
  s.StatusLimit = c.StatusLimit == 9;
  s.RangeFrom = std::max(1, static_cast<int>(std::floor(c.RangeFrom)));
  s.RangeTo = static_cast<int>(std::floor(c.RangeTo));
  s.TodayDate = c.TodayDate;
  s.ContribYear = c.ContribYear;
  s.CodeCounts = c.CodeCounts;
  s.AttendanceKinds = static_cast<int>(c.AttendanceCount);
  return s;
}

int AgeOn(std::string_view birth, std::string_view today) {
  if (!IsMemberDate(birth) || today.size() < 6) return -1;
  const int year = TodayYear(today);
  int age = year - static_cast<int>(FieldValue(birth.substr(4, 4)));
  // The year difference counts only once the birthday is reached: born 06151980, on 031024 the
  // difference is 44 and the age 43.
  if (today.substr(0, 4) < birth.substr(0, 4)) --age;
  // A birth date later than today gives 0, because -1 is reserved for a missing date.
  return std::max(age, 0);
}

bool CriterionHolds(const Criterion& c, const Selection& s, const Membership& all,
                    const ListedMember& m) {
  const MemberRecord& r = m.Record;
  // Answers before any absent field is read. As the negation comes later in Selected, an "and not"
  // on such a criterion leaves the selection as it was, and an "or not" selects everybody.
  if (!all.FullMemberFile && FieldOnlyInFullFile(c.Option) != nullptr) return false;
  const char letter = c.Value.empty() ? ' ' : c.Value[0];
  switch (c.Option) {
    case kDirectory:
      return true;
    case kWithFamily:
      return all.HouseholdOf(m).size() > 1;
    case kHeadOfHousehold:
      return IsHead(m);
    // Head or partner, provided someone else in the household counts as a child; a couple alone
    // does not qualify.
    case kParent: {
      if (!IsHead(m) && !IsPartner(r)) return false;
      const std::vector<size_t>& household = all.HouseholdOf(m);
      return std::any_of(household.begin(), household.end(),
                         [&](size_t i) { return IsChild(all, all.Members[i]); });
    }
    case kChild:
      return IsChild(all, m);
    case kStatus:
      return !r.Status.empty() && r.Status[0] == letter;
    case kMaritalStatus:
      return !r.MaritalStatus.empty() && r.MaritalStatus[0] == letter;
    case kMale:
      return r.Sex == "M";
    case kFemale:
      return r.Sex == "F";
    case kShutIn:
      if (!r.IsShutIn()) return false;
      // A low bound of 0 asks for shut-ins of any type, so the codes are not compared.
      if (CodeAt(c.Value, 0) == 0) return true;
      return CodeRangeHolds(r.ShutIn, c.Value);
    case kWithEnvelope:
      // Uses the number in the member record, not the ENV.NDX entry that ReadMembership attached.
      return r.EnvelopeValue() > 0;
    case kOccupation:
      return CodeRangeHolds(r.Occupation, c.Value);
    case kGeographicArea:
      return CodeRangeHolds(r.GeographicArea, c.Value);
    case kTalent:
      return CodeRangeHolds(r.Talents, c.Value);
    case kInterest:
      return CodeRangeHolds(r.Interests, c.Value);
    case kPastGroup:
      return CodeRangeHolds(r.PastGroups, c.Value);
    case kPresentGroup:
      return CodeRangeHolds(r.PresentGroups, c.Value);
    case kAgeGroup: {
      const int age = AgeOn(r.BirthDate, s.TodayDate);
      // Both limits are included: "1865" takes ages 18 to 65. Members without a birth date come
      // back as -1 and drop out.
      return age >= 0 && age >= CodeAt(c.Value, 0) && age <= CodeAt(c.Value, 2);
    }
    case kSchoolGrade: {
      // Tested before the conversion, so that a member with no grade cannot pass as grade 0 in a
      // range that starts there.
      if (IsBlank(r.SchoolGrade)) return false;
      const int64_t grade = FieldValue(r.SchoolGrade);
      return grade >= CodeAt(c.Value, 0) && grade <= CodeAt(c.Value, 2);
    }
    case kDatePeriod:
      return DatePeriodHolds(c, s, r);
    case kPastoralPeriod:
    case kVisitPeriod:
      // Guarantees that both six-character ends exist before they are cut out. Character 0 is not
      // read here, since the option itself decides which date is compared.
      if (c.Value.size() < 13) return false;
      return InPeriod(c.Option == kPastoralPeriod ? r.PastoralDate : r.LastVisitDate,
                      std::string_view(c.Value).substr(1, 6),
                      std::string_view(c.Value).substr(7, 6), s.TodayDate);
    case kAttendancePeriod:
      return AttendanceHolds(c, s, all, m);
    default:
      return false;
  }
}

bool Selected(const Selection& s, const Membership& all, const ListedMember& m) {
  // Range and status limit stand outside the chain, so no "or" can bring back a member they
  // exclude.
  if (m.Number < s.RangeFrom || (s.RangeTo > 0 && m.Number > s.RangeTo)) return false;
  if (s.StatusLimit && all.FullMemberFile && m.Record.Status != "A" && m.Record.Status != "I") {
    return false;
  }
  // There is no precedence between the operators. For "and male, or shut-in, and not child", a
  // shut-in girl who is a child goes true, false, true, false and is left out.
  bool selected = true;
  for (const Criterion& c : s.Chain) {
    const bool holds = CriterionHolds(c, s, all, m);
    switch (c.Operator) {
      case Join::kAnd:
        selected = selected && holds;
        break;
      case Join::kOr:
        selected = selected || holds;
        break;
      case Join::kAndNot:
        selected = selected && !holds;
        break;
      case Join::kOrNot:
        selected = selected || !holds;
        break;
    }
  }
  return selected;
}

std::vector<const ListedMember*> SelectMembers(const Selection& s, const Membership& all) {
  std::vector<const ListedMember*> selected;
  for (const ListedMember& m : all.Members) {
    // The pointers refer into all.Members, so the Membership must outlive the list and stay
    // unchanged. Moving it keeps them valid; a copy would have members of its own.
    if (Selected(s, all, m)) selected.push_back(&m);
  }
  return selected;
}

std::vector<std::string> CriteriaWithoutData(const Selection& s, bool full_member_file) {
  std::vector<std::string> lines;
  if (full_member_file) return lines;
  if (s.StatusLimit) {
    lines.push_back("NO STATUS LIMIT - NO STATUS IN MASCON.DAT");
  }
  for (const Criterion& c : s.Chain) {
    if (const char* field = FieldOnlyInFullFile(c.Option)) {
      std::string text = c.Text;
      // The cast to unsigned char is needed because toupper is undefined for negative char values.
      for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      lines.push_back(text + " - NO " + field + " IN MASCON.DAT");
    }
  }
  return lines;
}

std::string SelectionTitle(const CommonBlock& c) {
  if (c.DirectoryFlag != 0) return " Print church directory ";
  std::string title = c.StatusLimit == 9 ? " List all members " : " List all persons ";
  const float code = c.SelectionCode[2];
  const int op = static_cast<int>(std::lround((code - std::floor(code)) * 10));
  // Odd tenths, 1 and 3, are the two "or" forms. The SelectionLast test keeps entry 2 from being
  // read as a criterion when the chain is empty.
  const bool first_or = c.SelectionLast >= 2 && op % 2 == 1;
  return title + (first_or ? "or... " : "which... ");
}

std::string SummaryLine(const CommonBlock& c, int i) {
  const float code = c.SelectionCode[static_cast<size_t>(i)];
  const int op = static_cast<int>(std::lround((code - std::floor(code)) * 10));
  std::string line;
  // The chain starts at entry 2, so entry 3 is the first that has something before it to join to.
  if (i >= 3) line = op % 2 == 1 ? "or " : "and ";
  std::string text = c.SelectionText[static_cast<size_t>(i)];
  // Tenths 2 and 3 are the negated forms: "are male" becomes "are not male". Text that begins with
  // neither "are" nor "have" is left unchanged.
  if (op >= 2) {
    if (text.rfind("are", 0) == 0) {
      // The length test keeps substr from throwing when the text is the bare word "are".
      text = "are not " + (text.size() > 4 ? text.substr(4) : std::string());
    } else if (text.rfind("have", 0) == 0) {
      text = "do not have " + (text.size() > 5 ? text.substr(5) : std::string());
    }
  }
  return line + text;
}

}  // namespace pews
