// The member group of the installation check: MAS.NDX with the member file in use, and NAM.NDX.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/attendance.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// Where MASFL.DAT's fields stand in the member's first (main) or second record.
template <size_t N>
constexpr TextField In(const RecordField<MemberRecord> (&fields)[N],
                       std::string MemberRecord::*member) {
  return PlaceOf(fields, member);
}
// Being constexpr, Main and Second can fill the static constexpr tables below, so a field's place
// is worked out at compile time.
constexpr TextField Main(std::string MemberRecord::*member) { return In(kMasflMainFields, member); }
constexpr TextField Second(std::string MemberRecord::*member) {
  return In(kMasflContinuationFields, member);
}

// The fields the listings select by, in the forms their writers give them (docs/member-file.md),
// of the MASFL.DAT member at records `r` (`main`) and `r` + 1 (`second`). A code above its
// category's count in PEWS.INI is a warning: the count may be raised later.
void CheckSelectionFields(CheckContext& c, const std::string& file, int r, std::string_view main,
                          std::string_view second) {
  // Only the first character of the field is compared with the letters, and a blank field passes.
  // The lambda reads `main`, so it suits fields of the first record only.
  auto one_of = [&](TextField place, const char* what, std::string_view letters) {
    const std::string_view field = place.In(main);
    if (!IsBlank(field) && letters.find(field[0]) == std::string_view::npos) {
      c.Problem(file, r, std::string(what) + " " + QuotedField(field) + " is none of " +
                             std::string(letters));
    }
  };
  one_of(Main(&MemberRecord::Status), "Status", "AIPOHSC");
  one_of(Main(&MemberRecord::MaritalStatus), "MaritalStatus", "SMDWPU");
  one_of(Main(&MemberRecord::MembershipType), "MembershipType", "123456789");
  one_of(Main(&MemberRecord::TerminationType), "TerminationType", "123456789");
  const std::string_view telephone = Main(&MemberRecord::Telephone).In(main);
  // On a blank field find_last_not_of gives npos, and adding 1 wraps to 0, so `digits` is 0; the
  // IsBlank test below keeps that from being reported. "5551234" with three trailing spaces gives
  // 7 and passes, while a space or hyphen between the digits fails IsDigits.
  const size_t digits = telephone.find_last_not_of(' ') + 1;
  if (!IsBlank(telephone) &&
      (!IsDigits(telephone.substr(0, digits)) || (digits != 7 && digits != 10))) {
    c.Problem(file, r, "Telephone " + QuotedField(telephone) + " is not 10 or 7 digits");
  }
  for (const auto& [place, what] : {std::pair{Main(&MemberRecord::CarrierRoute), "CarrierRoute"},
                                    std::pair{Main(&MemberRecord::SchoolGrade), "SchoolGrade"}}) {
    // Only trailing spaces are cut off before the test, so "R 12" is reported for its inner space.
    // A blank field trims to nothing and passes.
    const std::string_view field = place.In(main);
    const std::string_view trimmed = field.substr(0, field.find_last_not_of(' ') + 1);
    if (trimmed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) {
      c.Problem(file, r, std::string(what) + " " + QuotedField(field) +
                             " is not capital letters and digits");
    }
  }
  const std::string_view email = Main(&MemberRecord::Email).In(main);
  if (!IsBlank(email) && email.find('@') == std::string::npos) {
    c.Problem(file, r, "Email " + QuotedField(email) + " has no @");
  }
  // These fields stand in the member's second record, so their problems are reported at r + 1.
  // Blank means no date and passes.
  static constexpr std::pair<TextField, const char*> kDates[] = {
      {Second(&MemberRecord::BirthDate), "BirthDate"},
      {Second(&MemberRecord::MembershipDate), "MembershipDate"},
      {Second(&MemberRecord::CDate), "CDate"},
      {Second(&MemberRecord::BaptismDate), "BaptismDate"},
      {Second(&MemberRecord::MarriageDate), "MarriageDate"},
      {Second(&MemberRecord::TerminationDate), "TerminationDate"},
      {Second(&MemberRecord::PastoralDate), "PastoralDate"},
      {Second(&MemberRecord::LastVisitDate), "LastVisitDate"}};
  for (const auto& [place, what] : kDates) {
    const std::string_view field = place.In(second);
    if (!IsBlank(field) && !IsMemberDate(field)) {
      c.Problem(file, r + 1, std::string(what) + " " + QuotedField(field) +
                                 " is not a day MMDDYYYY");
    }
  }
  // Category: the place of its count in CodeCounts (two digits each).
  struct Codes {
    TextField Place;
    const char* What;
    int Category;
  };
  // The two group fields share category 6, because both draw on the same list of codes. A new
  // entry here needs the place of its count in CodeCounts, not its place in this table.
  static constexpr Codes kCodes[] = {
      {Second(&MemberRecord::Occupation), "Occupation", 0},
      {Second(&MemberRecord::GeographicArea), "GeographicArea", 1},
      {Second(&MemberRecord::ShutIn), "ShutIn", 5},
      {Second(&MemberRecord::Talents), "Talents", 2},
      {Second(&MemberRecord::Interests), "Interests", 3},
      {Second(&MemberRecord::PresentGroups), "PresentGroups", 6},
      {Second(&MemberRecord::PastGroups), "PastGroups", 6}};
  for (const Codes& k : kCodes) {
    const std::string_view f = k.Place.In(second);
    bool good = true;
    // A blank pair is an unused place and may stand between used ones. `good` gathers the result
    // for the whole field, so a field with several bad pairs is reported once, with its full text.
    for (size_t at = 0; at < f.size(); at += 2) {
      const std::string_view code = f.substr(at, 2);
      if (!IsBlank(code) && !IsDigits(code)) good = false;
    }
    if (!good) {
      c.Problem(file, r + 1, std::string(k.What) + " " + QuotedField(f) +
                                 " is not codes of two digits");
      // The codes of a malformed field are not held against the count as well.
      continue;
    }
    // Category 2 has its count at characters 4 and 5: from "051220" Talents gets 20, so code 20
    // passes and code 21 is a warning. Category 6 needs 14 characters; when CodeCounts is shorter
    // than a category needs, its codes are not compared at all.
    const size_t at = static_cast<size_t>(k.Category) * 2;
    if (c.CodeCounts.size() < at + 2) continue;
    const int count = static_cast<int>(FieldValue(std::string_view(c.CodeCounts).substr(at, 2)));
    // The codes as CodeValues reads them: the places of two digits.
    for (size_t place = 0; place + 2 <= f.size(); place += 2) {
      const std::string_view text = f.substr(place, 2);
      if (!IsDigits(text)) continue;
      const int code = (text[0] - '0') * 10 + (text[1] - '0');
      if (code > count && !(k.Category == 5 && code == 0)) {
        c.Warning(file, r + 1, std::string(k.What) + " code " + std::to_string(code) +
                                   " is above the " + std::to_string(count) +
                                   " codes that code_counts gives");
      }
    }
  }
}

// ATTEND.DAT: each record of a member MAS.NDX has, a kind 1-20, a year, once.
void CheckAttendance(CheckContext& c) {
  const std::string name = c.Set.Data(kAttendDat);
  if (!c.Files.Exists(name)) return;
  std::optional<FileBytes> f = c.Load(name, kAttendRecordLength, false);
  if (!f) return;
  // The member files in use decide whether attendance counts: without the full member file,
  // records here get one warning for the whole file and none of them is looked at.
  if (!c.Set.FullMemberFile && f->Count() > 0) {
    c.Warning(f->Name, 0,
              "the contribution member file in use keeps no attendance; it is not read");
    return;
  }
  const int n = c.Members.Count();
  std::map<std::string, int> seen;  // member, kind, year -> record
  for (int r = 1; r <= f->Count(); ++r) {
    const AttendanceRecord a = AttendanceRecord::Decode(f->Record(r));
    // The digit test comes first, so the value is compared only when the text is a number. A
    // negative `n` means there is no member count to compare with, and only the lower bound holds.
    if (!IsDigits(a.MemberNumber) || a.MemberValue() < 1 ||
        (n >= 0 && a.MemberValue() > n)) {
      c.Problem(f->Name, r, "member " + QuotedField(a.MemberNumber) + " is not in MAS.NDX");
    }
    // With 8 kinds named in PEWS.INI, kind 09 is only a warning, since the file format allows it,
    // while kind 21 is a problem.
    if (!IsDigits(a.EventKind) || a.KindValue() < 1 || a.KindValue() > kAttendanceKinds) {
      c.Problem(f->Name, r, "event kind " + QuotedField(a.EventKind) + " is not 01 to 20");
    } else if (a.KindValue() > c.AttendanceKinds) {
      c.Warning(f->Name, r, "event kind " + std::to_string(a.KindValue()) +
                                " is not named by attendance in PEWS.INI");
    }
    if (!IsDigits(a.Year))
      c.Problem(f->Name, r, "year " + QuotedField(a.Year) + " is not four digits");
    // The three texts joined are the key, also for a record already reported above. emplace keeps
    // the first record that had the key, so when records 5, 9 and 12 agree, both 9 and 12 are
    // reported against 5.
    const auto [at, fresh] = seen.emplace(a.MemberNumber + a.EventKind + a.Year, r);
    if (!fresh) {
      c.Problem(f->Name, r, "member " + std::to_string(a.MemberValue()) + ", kind " +
                                std::to_string(a.KindValue()) + ", year " + a.Year +
                                " has record " + std::to_string(at->second) + " already");
    }
  }
}

// MAS.NDX and the member file: every present member's record, once, with its own number.
void CheckMemberIndex(CheckContext& c) {
  const bool full = c.Set.FullMemberFile;
  // Both files are loaded before either result is tested, so a failure of the first does not keep
  // the second from being tried.
  std::optional<FileBytes> mas = c.Load(c.Set.System(kMasNdx), kMasNdxRecordLength, true);
  std::optional<FileBytes> loaded = c.Load(c.Set.Data(full ? kMasflDat : kMasconDat),
                                           full ? kMasflRecordLength : kMasconRecordLength, true);
  if (!mas || !loaded) return;
  MemberFindings& found = c.Members;
  // The file moves into the findings, and `file` below points there, since `loaded` no longer
  // holds its contents. Nothing in the findings is set until both files are loaded.
  found.File = std::move(*loaded);
  found.Full = full;
  const FileBytes* file = &found.File;
  const int n = mas->Count();
  // Member numbers count from 1, so each table has one place more than there are members and place
  // 0 stays unused. A record of 0 marks a member that is absent or whose record could not be used.
  found.Records.assign(static_cast<size_t>(n) + 1, 0);
  found.Envelopes.assign(static_cast<size_t>(n) + 1, 0);
  found.Keys.assign(static_cast<size_t>(n) + 1, NameSearchKeyText());
  std::vector<int> owner(static_cast<size_t>(file->Count()) + 1, 0);  // record -> member number
  // These pairs are indexed by `full`: false picks the place in MASCON.DAT, true the place in the
  // main record of MASFL.DAT.
  static constexpr TextField kNumber[] = {PlaceOf(kMasconFields, &MemberRecord::MemberNumber),
                                          Main(&MemberRecord::MemberNumber)};
  static constexpr TextField kEnvelope[] = {PlaceOf(kMasconFields, &MemberRecord::EnvelopeNumber),
                                            Main(&MemberRecord::EnvelopeNumber)};
  static constexpr TextField kLastName[] = {PlaceOf(kMasconFields, &MemberRecord::LastName),
                                            Main(&MemberRecord::LastName)};
  static constexpr TextField kFirstName[] = {PlaceOf(kMasconFields, &MemberRecord::FirstName),
                                             Main(&MemberRecord::FirstName)};
  // The household head is a part of the HouseholdLinks field, so its place in the record is the
  // sum of the two offsets.
  static constexpr TextField kHead{Second(&MemberRecord::HouseholdLinks).Offset +
                                       MemberRecord::kHouseholdHeadField.Offset,
                                   MemberRecord::kHouseholdHeadField.Width};
  for (int k = 1; k <= n; ++k) {
    const MemberIndexView entry{mas->Record(k)};
    if (!entry.Present()) continue;
    const int r = entry.MemberRecord();
    // A member takes two records in MASFL.DAT and one in MASCON.DAT. With 10 records in the file,
    // record 10 is therefore outside for the first, whose second half would be record 11, but
    // valid for the second.
    const int last = full ? r + 1 : r;
    if (r < 1 || last > file->Count()) {
      c.Problem(mas->Name, k,
                "member record " + std::to_string(r) + " lies outside the " +
                    std::to_string(file->Count()) + " records of " + file->Name);
      continue;
    }
    bool shared = false;
    // Both halves are claimed separately, which also finds pairs that overlap by one record. If
    // member 1 has records 1 and 2 and member 2 is given 2 and 3, record 2 is reported and record
    // 3 still becomes member 2's, so a later claim on 3 is reported too.
    for (int x = r; x <= last; ++x) {
      int& holder = owner[static_cast<size_t>(x)];
      if (holder != 0) {
        c.Problem(mas->Name, k,
                  "member record " + std::to_string(x) + " is member " + std::to_string(holder) +
                      "'s too");
        shared = true;
      } else {
        holder = k;
      }
    }
    // The record belongs to the member who claimed it first; checking its contents against this
    // one would only report the same fault again. Records[k] stays 0.
    if (shared) continue;
    const std::string_view main = file->Record(r);
    const std::string_view number = kNumber[full].In(main);
    int64_t value = 0;
    // A number in plain digits that equals `k` passes at once. Otherwise ReadNumberText gets a
    // second try at other spellings of the same number, and a problem is reported only when that
    // fails or gives another value.
    if (DigitsValue(main, kNumber[full]) != k &&
        (!ReadNumberText(number, value, false) || value != k)) {
      c.Problem(file->Name, r,
                "carries member number " + QuotedField(number) + ", MAS.NDX " +
                    "gives it to member " + std::to_string(k));
    }
    const std::string_view envelope = kEnvelope[full].In(main);
    // An envelope number is stored in either case, so a field that is not four digits still leaves
    // the value FieldValue makes of it. A blank field is not reported.
    if (const int64_t digits = DigitsValue(main, kEnvelope[full]); digits >= 0) {
      found.Envelopes[static_cast<size_t>(k)] = static_cast<int>(digits);
    } else {
      found.Envelopes[static_cast<size_t>(k)] = static_cast<int>(FieldValue(envelope));
      if (!IsBlank(envelope)) {
        c.Problem(file->Name, r,
                  "EnvelopeNumber " + QuotedField(envelope) +
                      " is not four digits (\"0000\" for none)");
      }
    }
    if (full) {
      const std::string_view second = file->Record(r + 1);
      const std::string_view head = kHead.In(second);
      // `value` is used only after the text has been read as a number. With 120 members a head of
      // 121 is reported, while 120 and 0 pass; whether the head is a present member is not tested
      // here.
      if (!ReadNumberText(head, value, false)) {
        c.Problem(file->Name, r + 1, "household head " + QuotedField(head) + " is not a number");
      } else if (value > n) {
        c.Problem(file->Name, r + 1,
                  "household head " + std::to_string(value) + " is no member number (at most " +
                      std::to_string(n) + ")");
      }
      const std::string_view relation = Second(&MemberRecord::RelationCode).In(second);
      if (!IsNumberText(relation, false)) {
        c.Problem(file->Name, r + 1, "RelationCode " + QuotedField(relation) + " is not a number");
      }
      const std::string_view to = Second(&MemberRecord::SeasonalTo).In(second);
      const std::string_view from = Main(&MemberRecord::SeasonalFrom).In(main);
      if (!ReadNumberText(to, value, false)) {
        c.Problem(file->Name, r + 1, "SeasonalTo " + QuotedField(to) + " is not a number");
      } else if (value > 0 && (!IsMonthDay(to) || !IsMonthDay(from))) {
        c.Problem(file->Name, r,
                  "season " + QuotedField(from) + " to " + QuotedField(to) +
                      " is not two days MMDD");
      }
      CheckSelectionFields(c, file->Name, r, main, second);
    }
    found.Keys[static_cast<size_t>(k)] =
        SearchKeyOf(kLastName[full].In(main), kFirstName[full].In(main));
    // Set last, so only a member whose records lie in the file and are shared with nobody gets
    // one. Problems in the fields above do not prevent it: CheckNames still expects a name entry
    // for this member.
    found.Records[static_cast<size_t>(k)] = r;
  }
}

// The first seven bytes at `p` as one number that orders as they do, byte by byte by character
// code (the name key of a NAM.NDX entry, whose record has two bytes more).
uint64_t KeyOrder(const char* p) { return __builtin_bswap64(EightAt(p)) & ~uint64_t{0xFF}; }

// NAM.NDX: key order, one entry per present member, each with its name's key.
void CheckNames(CheckContext& c) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kNamNdx), kNamNdxRecordLength, true);
  if (!f) return;
  const MemberFindings& found = c.Members;
  const int n = found.Count();
  std::vector<int> seen(found.Records.size(), 0);
  std::string_view previous;
  uint64_t previous_order = 0;
  for (int r = 1; r <= f->Count(); ++r) {
    const NameIndexView e{f->Record(r)};
    const std::string_view name_key = e.NameKey();
    // The name key stands at the start of the entry, which is why the entry's first bytes serve
    // here.
    const uint64_t order = KeyOrder(e.Bytes.data());
    // Each entry is compared with the one just before it, and equal keys are in order. For keys A,
    // C, B, D only B is reported.
    if (r > 1 && order < previous_order) {
      c.Problem(f->Name, r,
                "key " + QuotedField(name_key) + " after " + QuotedField(previous) +
                    ": the index is not in key order");
    }
    previous = name_key;
    previous_order = order;
    // Without member findings the key order above is still checked, but nothing that needs the
    // members.
    if (n < 0) continue;
    const int member = e.MemberNumber();
    if (member < 1 || member > n) {
      c.Problem(f->Name, r,
                "member " + std::to_string(member) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
      continue;
    }
    if (!found.Has(member)) continue;  // a member taken out since; the name search passes over it
    // Testing for exactly 2 reports a member once, even with three or more entries.
    if (++seen[static_cast<size_t>(member)] == 2) {
      c.Problem(f->Name, r, "member " + std::to_string(member) + " has a second entry");
    }
    const NameSearchKeyText& key = found.Keys[static_cast<size_t>(member)];
    uint64_t key_bytes = 0;
    std::memcpy(&key_bytes, key.Text, sizeof key.Text);
    // The mask keeps the first key.Size bytes, which KeyOrder puts at the high end: size 3 shifts
    // by 40 and leaves the top three bytes. Size 0 is apart because a shift by 64 is undefined;
    // its mask of 0 lets any entry match.
    const uint64_t head = key.Size == 0 ? 0 : ~uint64_t{0} << (64 - 8 * key.Size);
    if ((order & head) != (__builtin_bswap64(key_bytes) & head)) {
      c.Problem(f->Name, r,
                "key " + QuotedField(name_key) + " does not begin with " +
                    QuotedField(key.View()) + ", the key of member " + std::to_string(member) +
                    "'s name");
    }
  }
  // `seen` is complete only after the whole index has been read. With a negative `n` the loop does
  // not run.
  for (int k = 1; k <= n; ++k) {
    if (found.Has(k) && seen[static_cast<size_t>(k)] == 0) {
      c.Problem(c.Set.System(kMasNdx), k,
                "member has no NAM.NDX entry: the name search cannot "
                "find it");
    }
  }
}

}  // namespace

// CheckMemberIndex must come first: it fills c.Members, from which the other two take the member
// count, and CheckNames the records and name keys.
void CheckMemberFiles(CheckContext& c) {
  CheckMemberIndex(c);
  CheckNames(c);
  CheckAttendance(c);
}

}  // namespace pews::check
