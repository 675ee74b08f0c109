// The member group of the installation check: MAS.NDX with the member file in use, and NAM.NDX.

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

// The fields the listings select by, in the forms their writers give them (docs/member-file.md).
// A code above its category's count in PEWS.INI is a warning: the count may be raised later.
void CheckSelectionFields(CheckContext& c, const std::string& file, int r, const MemberRecord& m) {
  auto one_of = [&](const std::string& field, const char* what, std::string_view letters) {
    if (!IsBlank(field) && letters.find(field[0]) == std::string_view::npos) {
      c.Problem(file, r, std::string(what) + " " + QuotedField(field) + " is none of " +
                             std::string(letters));
    }
  };
  one_of(m.Status, "Status", "AIPOHSC");
  one_of(m.MaritalStatus, "MaritalStatus", "SMDWPU");
  one_of(m.MembershipType, "MembershipType", "123456789");
  one_of(m.TerminationType, "TerminationType", "123456789");
  const size_t digits = m.Telephone.find_last_not_of(' ') + 1;
  if (!IsBlank(m.Telephone) &&
      (!IsDigits(m.Telephone.substr(0, digits)) || (digits != 7 && digits != 10))) {
    c.Problem(file, r, "Telephone " + QuotedField(m.Telephone) + " is not 10 or 7 digits");
  }
  for (const auto& [field, what] : {std::pair{&m.CarrierRoute, "CarrierRoute"},
                                    std::pair{&m.SchoolGrade, "SchoolGrade"}}) {
    const std::string trimmed = field->substr(0, field->find_last_not_of(' ') + 1);
    if (trimmed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) {
      c.Problem(file, r, std::string(what) + " " + QuotedField(*field) +
                             " is not capital letters and digits");
    }
  }
  if (!IsBlank(m.Email) && m.Email.find('@') == std::string::npos) {
    c.Problem(file, r, "Email " + QuotedField(m.Email) + " has no @");
  }
  const std::pair<const std::string*, const char*> dates[] = {
      {&m.BirthDate, "BirthDate"},         {&m.MembershipDate, "MembershipDate"},
      {&m.CDate, "CDate"},                 {&m.BaptismDate, "BaptismDate"},
      {&m.MarriageDate, "MarriageDate"},   {&m.TerminationDate, "TerminationDate"},
      {&m.PastoralDate, "PastoralDate"},   {&m.LastVisitDate, "LastVisitDate"}};
  for (const auto& [field, what] : dates) {
    if (!IsBlank(*field) && !IsMemberDate(*field)) {
      c.Problem(file, r + 1, std::string(what) + " " + QuotedField(*field) +
                                 " is not a day MMDDYYYY");
    }
  }
  // Category: the place of its count in CodeCounts (two digits each).
  struct Codes {
    const std::string* Field;
    const char* What;
    int Category;
  };
  const Codes codes[] = {{&m.Occupation, "Occupation", 0},   {&m.GeographicArea, "GeographicArea", 1},
                         {&m.ShutIn, "ShutIn", 5},           {&m.Talents, "Talents", 2},
                         {&m.Interests, "Interests", 3},     {&m.PresentGroups, "PresentGroups", 6},
                         {&m.PastGroups, "PastGroups", 6}};
  for (const Codes& k : codes) {
    const std::string& f = *k.Field;
    bool good = true;
    for (size_t at = 0; at < f.size(); at += 2) {
      const std::string_view code = std::string_view(f).substr(at, 2);
      if (!IsBlank(code) && !IsDigits(code)) good = false;
    }
    if (!good) {
      c.Problem(file, r + 1, std::string(k.What) + " " + QuotedField(f) +
                                 " is not codes of two digits");
      continue;
    }
    const size_t at = static_cast<size_t>(k.Category) * 2;
    if (c.CodeCounts.size() < at + 2) continue;
    const int count = static_cast<int>(FieldValue(c.CodeCounts.substr(at, 2)));
    for (const int code : CodeValues(f)) {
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
  if (!c.Set.FullMemberFile && f->Count() > 0) {
    c.Warning(f->Name, 0, "the contribution member file in use keeps no attendance; it is not read");
    return;
  }
  const int n = c.Members.Count();
  std::map<std::string, int> seen;  // member, kind, year -> record
  for (int r = 1; r <= f->Count(); ++r) {
    const AttendanceRecord a = AttendanceRecord::Decode(f->Record(r));
    if (!IsDigits(a.MemberNumber) || a.MemberValue() < 1 ||
        (n >= 0 && a.MemberValue() > n)) {
      c.Problem(f->Name, r, "member " + QuotedField(a.MemberNumber) + " is not in MAS.NDX");
    }
    if (!IsDigits(a.EventKind) || a.KindValue() < 1 || a.KindValue() > kAttendanceKinds) {
      c.Problem(f->Name, r, "event kind " + QuotedField(a.EventKind) + " is not 01 to 20");
    } else if (a.KindValue() > c.AttendanceKinds) {
      c.Warning(f->Name, r, "event kind " + std::to_string(a.KindValue()) +
                                " is not named by attendance in PEWS.INI");
    }
    if (!IsDigits(a.Year)) c.Problem(f->Name, r, "year " + QuotedField(a.Year) + " is not four digits");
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
  std::optional<FileBytes> mas = c.Load(c.Set.System(kMasNdx), kMasNdxRecordLength, true);
  std::optional<FileBytes> file = c.Load(c.Set.Data(full ? kMasflDat : kMasconDat),
                                         full ? kMasflRecordLength : kMasconRecordLength, true);
  if (!mas || !file) return;
  MemberFindings& found = c.Members;
  found.FileName = file->Name;
  const int n = mas->Count();
  found.Members.assign(static_cast<size_t>(n) + 1, std::nullopt);
  found.Records.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int> owner(static_cast<size_t>(file->Count()) + 1, 0);  // record -> member number
  for (int k = 1; k <= n; ++k) {
    const MemberIndexEntry entry = MemberIndexEntry::Decode(mas->Record(k));
    if (!entry.Present()) continue;
    const int r = entry.MemberRecord;
    const int last = full ? r + 1 : r;
    if (r < 1 || last > file->Count()) {
      c.Problem(mas->Name, k,
                "member record " + std::to_string(r) + " lies outside the " +
                    std::to_string(file->Count()) + " records of " + file->Name);
      continue;
    }
    bool shared = false;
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
    if (shared) continue;
    MemberRecord m = full ? MemberRecord::DecodeMasfl(file->Record(r), file->Record(r + 1))
                          : MemberRecord::DecodeMascon(file->Record(r));
    if (!IsNumberText(m.MemberNumber, false) || m.MemberNumberValue() != k) {
      c.Problem(file->Name, r,
                "carries member number " + QuotedField(m.MemberNumber) + ", MAS.NDX " +
                    "gives it to member " + std::to_string(k));
    }
    if (!IsBlank(m.EnvelopeNumber) && !IsDigits(m.EnvelopeNumber)) {
      c.Problem(file->Name, r,
                "EnvelopeNumber " + QuotedField(m.EnvelopeNumber) +
                    " is not four digits (\"0000\" for none)");
    }
    if (full) {
      const std::string_view head = MemberRecord::kHouseholdHeadField.In(m.HouseholdLinks);
      if (!IsNumberText(head, false)) {
        c.Problem(file->Name, r + 1, "household head " + QuotedField(head) + " is not a number");
      } else if (m.HouseholdHead() > n) {
        c.Problem(file->Name, r + 1,
                  "household head " + std::to_string(m.HouseholdHead()) +
                      " is no member number (at most " + std::to_string(n) + ")");
      }
      if (!IsNumberText(m.RelationCode, false)) {
        c.Problem(file->Name, r + 1,
                  "RelationCode " + QuotedField(m.RelationCode) + " is not a number");
      }
      if (!IsNumberText(m.SeasonalTo, false)) {
        c.Problem(file->Name, r + 1,
                  "SeasonalTo " + QuotedField(m.SeasonalTo) + " is not a number");
      } else if (FieldValue(m.SeasonalTo) > 0 &&
                 (!IsMonthDay(m.SeasonalTo) || !IsMonthDay(m.SeasonalFrom))) {
        c.Problem(file->Name, r,
                  "season " + QuotedField(m.SeasonalFrom) + " to " + QuotedField(m.SeasonalTo) +
                      " is not two days MMDD");
      }
    }
    if (full) CheckSelectionFields(c, file->Name, r, m);
    found.Members[k] = std::move(m);
    found.Records[k] = r;
  }
}

// NAM.NDX: key order, one entry per present member, each with its name's key.
void CheckNames(CheckContext& c) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kNamNdx), kNamNdxRecordLength, true);
  if (!f) return;
  const MemberFindings& found = c.Members;
  const int n = found.Count();
  std::vector<int> seen(found.Members.size(), 0);
  std::string previous;
  for (int r = 1; r <= f->Count(); ++r) {
    const NameIndexEntry e = NameIndexEntry::Decode(f->Record(r));
    if (r > 1 && e.NameKey < previous) {
      c.Problem(f->Name, r,
                "key " + QuotedField(e.NameKey) + " after " + QuotedField(previous) +
                    ": the index is not in key order");
    }
    previous = e.NameKey;
    if (n < 0) continue;
    if (e.MemberNumber < 1 || e.MemberNumber > n) {
      c.Problem(f->Name, r,
                "member " + std::to_string(e.MemberNumber) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
      continue;
    }
    const std::optional<MemberRecord>& m = found.Members[e.MemberNumber];
    if (!m) continue;  // a member taken out since; the name search passes over it
    if (++seen[e.MemberNumber] == 2) {
      c.Problem(f->Name, r, "member " + std::to_string(e.MemberNumber) + " has a second entry");
    }
    const std::string key = NameSearchKey(m->LastName, m->FirstName);
    if (e.NameKey.compare(0, key.size(), key) != 0) {
      c.Problem(f->Name, r,
                "key " + QuotedField(e.NameKey) + " does not begin with " + QuotedField(key) +
                    ", the key of member " + std::to_string(e.MemberNumber) + "'s name");
    }
  }
  for (int k = 1; k <= n; ++k) {
    if (found.Members[k] && seen[k] == 0) {
      c.Problem(c.Set.System(kMasNdx), k,
                "member has no NAM.NDX entry: the name search cannot "
                "find it");
    }
  }
}

}  // namespace

void CheckMemberFiles(CheckContext& c) {
  CheckMemberIndex(c);
  CheckNames(c);
  CheckAttendance(c);
}

}  // namespace pews::check
