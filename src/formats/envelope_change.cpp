/*
 * Carries one changed index entry through both envelope indexes and the member record.
 */
#include "formats/envelope_change.h"

namespace pews {

void ChangeEnvelope(RandomFile& env_ndx, RandomFile& envny_ndx, const MemberFiles& members,
                    int record, const EnvelopeIndexEntry& entry, int member_record) {
  env_ndx.Put(record, entry.Encode());
  // Next year's record is read first so that its own pledges survive the write; only the two
  // numbers come from `entry`.
  EnvelopeIndexEntry next_year = EnvelopeIndexEntry::Decode(envny_ndx.Get(record));
  next_year.EnvelopeNumber = entry.EnvelopeNumber;
  next_year.MemberNumber = entry.MemberNumber;
  envny_ndx.Put(record, next_year.Encode());
  WriteMemberEnvelope(members, member_record, entry.EnvelopeNumber);
}

}  // namespace pews
