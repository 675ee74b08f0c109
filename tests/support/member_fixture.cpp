#include "support/member_fixture.h"

#include <algorithm>
#include <numeric>

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"

namespace pews {

int MemberFixture::Add(const FixtureMember& member) {
  members_.push_back(member);
  return static_cast<int>(members_.size());
}

void MemberFixture::Write(int free_entries) {
  MemberFiles m = MemberFiles::Open(files_, set_);
  const int step = set_.full_member_file ? 2 : 1;
  for (size_t i = 0; i < members_.size(); ++i) {
    const FixtureMember& f = members_[i];
    const int number = static_cast<int>(i) + 1;
    const int record = 1 + static_cast<int>(i) * step;
    MemberIndexEntry entry{f.Present ? 1 : 0, record, "    0"};
    m.MasNdx->Put(number, entry.Encode());
    MemberRecord r = MemberRecord::Blank(set_.full_member_file);
    r.MemberNumber = ZeroPadded(number, 5);
    r.Title = f.Title;
    r.LastName = f.LastName;
    r.FirstName = f.FirstName;
    r.AddressLine1 = f.AddressLine1;
    r.City = f.City;
    r.State = f.State;
    r.Zip = f.Zip;
    r.EnvelopeNumber = ZeroPadded(f.RecordEnvelope >= 0 ? f.RecordEnvelope : f.Envelope, 4);
    if (set_.full_member_file) {
      r.SeasonalStreet = "9 BEACH RD";
      r.SeasonalCity = "NAPLES";
      r.SeasonalState = "FL";
      r.SeasonalZip = "34102";
      r.SeasonalFrom = f.SeasonalFrom;
      r.SeasonalTo = f.SeasonalTo.empty() ? "0000" : f.SeasonalTo;
      r.RelationCode = f.RelationCode.empty() ? "01" : f.RelationCode;
      r.PreferredName = f.PreferredName;
      r.HouseholdLinks = ZeroPadded(number, 5);
    }
    WriteMemberRecord(m, record, r);
  }

  std::vector<int> by_name(members_.size());
  std::iota(by_name.begin(), by_name.end(), 0);
  std::stable_sort(by_name.begin(), by_name.end(), [this](int a, int b) {
    return NameKey(members_[a].LastName, members_[a].FirstName) <
           NameKey(members_[b].LastName, members_[b].FirstName);
  });
  name_count_ = 0;
  for (int i : by_name) {
    NameIndexEntry n{NameKey(members_[i].LastName, members_[i].FirstName), i + 1};
    m.NamNdx->Put(++name_count_, n.Encode());
  }

  std::vector<int> by_envelope;
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].Envelope > 0) by_envelope.push_back(static_cast<int>(i));
  }
  std::stable_sort(by_envelope.begin(), by_envelope.end(),
                   [this](int a, int b) { return members_[a].Envelope < members_[b].Envelope; });
  auto env = files_.OpenRandom(set_.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = files_.OpenRandom(set_.System(kEnvnyNdx), kEnvNdxRecordLength);
  envelope_count_ = 0;
  envelope_order_.clear();
  for (int i : by_envelope) {
    const FixtureMember& f = members_[i];
    EnvelopeIndexEntry e;
    e.EnvelopeNumber = f.Envelope;
    e.MemberNumber = i + 1;
    e.Frequency = f.Frequency;
    EnvelopeIndexEntry next = e;
    for (int k = 0; k < kPledgeCategories; ++k) {
      e.Pledge[k] = PledgeText(f.Pledge[k]);
      e.Prepaid[k] = PledgeText(f.Prepaid[k]);
      next.Pledge[k] = PledgeText(f.NextYearPledge[k]);
      next.Prepaid[k] = PledgeText(0);
    }
    ++envelope_count_;
    env->Put(envelope_count_, e.Encode());
    envny->Put(envelope_count_, next.Encode());
    envelope_order_.push_back(f.Envelope);
  }
  for (int i = 0; i < free_entries; ++i) {
    EnvelopeIndexEntry e;  // envelope 10000, no member
    ++envelope_count_;
    env->Put(envelope_count_, e.Encode());
    envny->Put(envelope_count_, e.Encode());
    envelope_order_.push_back(kFreeEnvelope);
  }
}

int MemberFixture::EnvelopeRecord(int envelope) const {
  auto it = std::find(envelope_order_.begin(), envelope_order_.end(), envelope);
  return it == envelope_order_.end() ? 0 : static_cast<int>(it - envelope_order_.begin()) + 1;
}

}  // namespace pews
