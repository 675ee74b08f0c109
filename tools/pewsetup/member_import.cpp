// The member and envelope files of an installation written anew from a list of members.

#include <algorithm>
#include <numeric>

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "pewsetup/setup_commands.h"

namespace pews {

MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries) {
  const bool full = set.full_member_file;
  const int step = full ? 2 : 1;
  FileReplacement replacement(files);
  MemberFiles m;
  m.FullMemberFile = full;
  m.MasNdx = replacement.Open(set.System(kMasNdx), kMasNdxRecordLength);
  m.NamNdx = replacement.Open(set.System(kNamNdx), kNamNdxRecordLength);
  m.MemberFile = replacement.Open(set.Data(full ? kMasflDat : kMasconDat),
                                  full ? kMasflRecordLength : kMasconRecordLength);
  auto env = replacement.Open(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = replacement.Open(set.System(kEnvnyNdx), kEnvNdxRecordLength);

  for (size_t i = 0; i < members.size(); ++i) {
    const SetupMember& s = members[i];
    const int number = static_cast<int>(i) + 1;
    const int record = 1 + static_cast<int>(i) * step;
    m.MasNdx->Put(number, MemberIndexEntry{1, record, "    0"}.Encode());
    MemberRecord r = MemberRecord::Blank(full);
    r.MemberNumber = ZeroPadded(number, 5);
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
    WriteMemberRecord(m, record, r);
  }

  std::vector<int> by_name(members.size());
  std::iota(by_name.begin(), by_name.end(), 0);
  std::vector<std::string> keys;
  for (const SetupMember& s : members) keys.push_back(NameKey(s.LastName, s.FirstName));
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&keys](int a, int b) { return keys[a] < keys[b]; });
  int name_count = 0;
  for (int i : by_name) m.NamNdx->Put(++name_count, NameIndexEntry{keys[i], i + 1}.Encode());

  std::vector<int> by_envelope;
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].Envelope > 0) by_envelope.push_back(static_cast<int>(i));
  }
  std::stable_sort(by_envelope.begin(), by_envelope.end(),
                   [&members](int a, int b) { return members[a].Envelope < members[b].Envelope; });
  MemberFilesWritten written;
  written.Members = static_cast<int>(members.size());
  for (int i : by_envelope) {
    const SetupMember& s = members[i];
    EnvelopeIndexEntry e;
    e.EnvelopeNumber = s.Envelope;
    e.MemberNumber = i + 1;
    e.FirstContribution = 0;
    e.Frequency = s.Frequency.empty() ? " " : s.Frequency;
    EnvelopeIndexEntry next = e;
    for (int k = 0; k < kPledgeCategories; ++k) {
      e.Pledge[k] = PledgeText(s.Pledge[k]);
      e.Prepaid[k] = PledgeText(s.Prepaid[k]);
      next.Pledge[k] = PledgeText(s.NextYearPledge[k]);
      next.Prepaid[k] = PledgeText(0);
    }
    ++written.Envelopes;
    env->Put(written.Envelopes, e.Encode());
    envny->Put(written.Envelopes, next.Encode());
  }
  for (int i = 0; i < free_entries; ++i) {
    ++written.Envelopes;
    env->Put(written.Envelopes, EnvelopeIndexEntry{}.Encode());
    envny->Put(written.Envelopes, EnvelopeIndexEntry{}.Encode());
  }
  m = MemberFiles{};
  env.reset();
  envny.reset();
  replacement.Commit();
  return written;
}

}  // namespace pews
