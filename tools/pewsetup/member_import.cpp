// The member and envelope files of an installation written anew from a list of members.

#include <algorithm>

#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/run_time_error.h"

namespace pews {

void StoreMemberFields(const SetupMember& s, MemberRecord& r,
                       const std::vector<std::string>* columns) {
  auto given = [columns](std::string_view name) {
    return columns == nullptr || std::find(columns->begin(), columns->end(), name) != columns->end();
  };
  auto text = [&](const char* name, std::string MemberRecord::*field,
                  const std::string SetupMember::*value) {
    if (given(name)) r.*field = s.*value;
  };
  text("title", &MemberRecord::Title, &SetupMember::Title);
  text("last_name", &MemberRecord::LastName, &SetupMember::LastName);
  text("first_name", &MemberRecord::FirstName, &SetupMember::FirstName);
  text("middle_initial", &MemberRecord::MiddleInitial, &SetupMember::MiddleInitial);
  text("address1", &MemberRecord::AddressLine1, &SetupMember::AddressLine1);
  text("address2", &MemberRecord::AddressLine2, &SetupMember::AddressLine2);
  text("city", &MemberRecord::City, &SetupMember::City);
  text("state", &MemberRecord::State, &SetupMember::State);
  text("zip", &MemberRecord::Zip, &SetupMember::Zip);
  if (given("envelope")) r.EnvelopeNumber = ZeroPadded(s.Envelope, 4);
  if (!r.FullMemberFile) return;
  text("sex", &MemberRecord::Sex, &SetupMember::Sex);
  if (given("relation")) {
    r.RelationCode = s.RelationCode.empty() ? "01" : ZeroPadded(FieldValue(s.RelationCode), 2);
  }
  text("preferred_name", &MemberRecord::PreferredName, &SetupMember::PreferredName);
  if (columns == nullptr) {
    r.HouseholdLinks = ZeroPadded(s.HouseholdHead, 5);
  } else if (given("household_head")) {
    r.HouseholdLinks = ZeroPadded(s.HouseholdHead, 5) + Fit(r.HouseholdLinks, 65).substr(5);
  }
  text("seasonal_street", &MemberRecord::SeasonalStreet, &SetupMember::SeasonalStreet);
  text("seasonal_city", &MemberRecord::SeasonalCity, &SetupMember::SeasonalCity);
  text("seasonal_state", &MemberRecord::SeasonalState, &SetupMember::SeasonalState);
  text("seasonal_zip", &MemberRecord::SeasonalZip, &SetupMember::SeasonalZip);
  if (given("seasonal_from")) r.SeasonalFrom = s.SeasonalFrom.empty() ? "0000" : s.SeasonalFrom;
  if (given("seasonal_to")) r.SeasonalTo = s.SeasonalTo.empty() ? "0000" : s.SeasonalTo;
}

namespace {

std::vector<NewMember> NewMembers(const std::vector<SetupMember>& members, bool full) {
  std::vector<NewMember> written_members;
  for (const SetupMember& s : members) {
    NewMember n;
    n.Record = MemberRecord::Blank(full);
    StoreMemberFields(s, n.Record, nullptr);
    n.Envelope = s.Envelope;
    n.SetPledges(s.Pledge, s.Prepaid, s.NextYearPledge, s.Frequency.empty() ? " " : s.Frequency);
    written_members.push_back(std::move(n));
  }
  return written_members;
}

}  // namespace

MemberFilesWritten AddMemberFiles(FileSystem& files, const FileSet& set,
                                  const std::vector<SetupMember>& members) {
  const std::vector<NewMember> written_members = NewMembers(members, set.full_member_file);
  MembersWritten written;
  int envelope_count = 0;
  {
    const MemberFiles m = MemberFiles::Open(files, set);
    auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    auto envny = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
    const int first = m.MasNdx->RecordCount() + 1;
    if (m.MemberFile->RecordCount() > MemberRecordOf(first, set.full_member_file) - 1) {
      throw Refusal{m.MemberFile->Name() + " holds records beyond member " +
                    std::to_string(first - 1) + " of MAS.NDX; run pewsetup check"};
    }
    MarkEnvelopeSortDue(files, set);
    UnitOfWork unit(files);
    written = AddMembers(m, *env, *envny, written_members);
    unit.Commit();
    envelope_count = env->RecordCount();
  }
  SortEnvelopeIndexes(files, set, envelope_count);
  return MemberFilesWritten{written.Members, written.Envelopes};
}

MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries) {
  const bool full = set.full_member_file;
  const std::vector<NewMember> written_members = NewMembers(members, full);

  FileReplacement replacement(files);
  MemberFiles m;
  m.FullMemberFile = full;
  m.MasNdx = replacement.Open(set.System(kMasNdx), kMasNdxRecordLength);
  m.NamNdx = replacement.Open(set.System(kNamNdx), kNamNdxRecordLength);
  m.MemberFile = replacement.Open(set.Data(full ? kMasflDat : kMasconDat),
                                  full ? kMasflRecordLength : kMasconRecordLength);
  auto env = replacement.Open(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = replacement.Open(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  const MembersWritten written = WriteMembers(m, *env, *envny, written_members, free_entries);
  m = MemberFiles{};
  env.reset();
  envny.reset();
  replacement.Commit();
  return MemberFilesWritten{written.Members, written.Envelopes};
}

}  // namespace pews
