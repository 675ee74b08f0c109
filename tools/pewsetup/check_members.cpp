// The member group of the installation check: MAS.NDX with the member file in use, and NAM.NDX.

#include <string>
#include <utility>
#include <vector>

#include "formats/field_text.h"
#include "formats/member_files.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// MAS.NDX and the member file: every present member's record, once, with its own number.
void CheckMemberIndex(CheckContext& c) {
  const bool full = c.Set.full_member_file;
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
}

}  // namespace pews::check
