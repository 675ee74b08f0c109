// The member and envelope files of an installation written anew from a list of members.

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"
#include "pewsetup/setup_commands.h"

namespace pews {

MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries) {
  const bool full = set.full_member_file;
  std::vector<NewMember> written_members;
  for (const SetupMember& s : members) {
    NewMember n;
    MemberRecord& r = n.Record;
    r = MemberRecord::Blank(full);
    r.Title = s.Title;
    r.LastName = s.LastName;
    r.FirstName = s.FirstName;
    r.MiddleInitial = s.MiddleInitial;
    r.AddressLine1 = s.AddressLine1;
    r.AddressLine2 = s.AddressLine2;
    r.City = s.City;
    r.State = s.State;
    r.Zip = s.Zip;
    r.EnvelopeNumber = ZeroPadded(s.Envelope, 4);
    if (full) {
      r.Sex = s.Sex;
      r.RelationCode = s.RelationCode.empty() ? "01" : ZeroPadded(FieldValue(s.RelationCode), 2);
      r.PreferredName = s.PreferredName;
      r.HouseholdLinks = ZeroPadded(s.HouseholdHead, 5);
      r.SeasonalStreet = s.SeasonalStreet;
      r.SeasonalCity = s.SeasonalCity;
      r.SeasonalState = s.SeasonalState;
      r.SeasonalZip = s.SeasonalZip;
      r.SeasonalFrom = s.SeasonalFrom.empty() ? "0000" : s.SeasonalFrom;
      r.SeasonalTo = s.SeasonalTo.empty() ? "0000" : s.SeasonalTo;
    }
    n.Envelope = s.Envelope;
    n.SetPledges(s.Pledge, s.Prepaid, s.NextYearPledge, s.Frequency.empty() ? " " : s.Frequency);
    written_members.push_back(std::move(n));
  }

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
