/*
 * Collects members in memory and writes their member and index files in one go. Add comes first,
 * then Write; the counts and EnvelopeRecord answer from the latest Write and know nothing of
 * members added since. WriteGivers takes all these steps and copies the counts into the common
 * block.
 */
#include "support/member_fixture.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"

namespace pews {

int MemberFixture::Add(const FixtureMember& member) {
  members_.push_back(member);
  // The size after adding is the member number, the same i + 1 that Write uses for the household
  // links.
  return static_cast<int>(members_.size());
}

void MemberFixture::Write(int free_entries) {
  const bool full = set_.FullMemberFile;
  std::vector<NewMember> members;
  for (size_t i = 0; i < members_.size(); ++i) {
    const FixtureMember& f = members_[i];
    NewMember n;
    MemberRecord& r = n.Record;
    r = MemberRecord::Blank(full);
    r.Title = f.Title;
    r.LastName = f.LastName;
    r.FirstName = f.FirstName;
    r.AddressLine1 = f.AddressLine1;
    r.City = f.City;
    r.State = f.State;
    r.Zip = f.Zip;
    if (full) {
      r.SeasonalStreet = "9 BEACH RD";
      r.SeasonalCity = "NAPLES";
      r.SeasonalState = "FL";
      r.SeasonalZip = "34102";
      r.SeasonalFrom = f.SeasonalFrom;
      // An empty fixture string asks for the default here and for the relation code; SeasonalFrom
      // and PreferredName are stored even when empty.
      r.SeasonalTo = f.SeasonalTo.empty() ? "0000" : f.SeasonalTo;
      r.RelationCode = f.RelationCode.empty() ? "01" : f.RelationCode;
      r.PreferredName = f.PreferredName;
      r.HouseholdLinks = ZeroPadded(static_cast<int>(i) + 1, 5);  // each member heads itself
    }
    // The damage settings: a member left out of MAS.NDX, a record whose envelope disagrees.
    n.Present = f.Present;
    // RecordEnvelope 7 with Envelope 12 puts "0007" in the record while the index entry gets 12.
    // Zero counts as a given value; only a negative one falls back to Envelope.
    r.EnvelopeNumber = ZeroPadded(f.RecordEnvelope >= 0 ? f.RecordEnvelope : f.Envelope, 4);
    n.Envelope = f.Envelope;
    n.SetPledges(f.Pledge, f.Prepaid, f.NextYearPledge, f.Frequency);
    members.push_back(std::move(n));
  }
  MemberFiles m = MemberFiles::Open(files_, set_);
  auto env = files_.OpenRandom(set_.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = files_.OpenRandom(set_.System(kEnvnyNdx), kEnvNdxRecordLength);
  const MembersWritten written = WriteMembers(m, *env, *envny, members, free_entries);
  name_count_ = written.Names;
  envelope_count_ = written.Envelopes;
  envelope_order_ = written.EnvelopeOrder;
}

int MemberFixture::EnvelopeRecord(int envelope) const {
  // Searching from the front finds the first of several equal envelopes: in the order 5, 12, 12,
  // envelope 12 is record 2.
  auto it = std::find(envelope_order_.begin(), envelope_order_.end(), envelope);
  return it == envelope_order_.end() ? 0 : static_cast<int>(it - envelope_order_.begin()) + 1;
}

FixtureMember Giver(const std::string& last, const std::string& first, int envelope,
                    std::array<int64_t, 3> pledge, std::string frequency) {
  FixtureMember member;
  member.LastName = last;
  member.FirstName = first;
  member.Envelope = envelope;
  member.Pledge = pledge;
  member.Frequency = std::move(frequency);
  return member;
}

std::unique_ptr<MemberFixture> WriteGivers(FileSystem& files, CommonBlock& common,
                                           const std::vector<FixtureMember>& givers,
                                           int free_entries) {
  // The install options choose the member file layout, so `common` must have them before this
  // call. The fixture keeps a reference to `files`, which must outlive it.
  auto members = std::make_unique<MemberFixture>(files, FileSet::From("", "", common.InstallOptions));
  for (const FixtureMember& giver : givers) members->Add(giver);
  members->Write(free_entries);
  common.NameIndexCount = static_cast<float>(members->NameIndexCount());
  common.EnvelopeIndexCount = static_cast<float>(members->EnvelopeIndexCount());
  return members;
}

}  // namespace pews
