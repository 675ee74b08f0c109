#include "formats/member_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_files.h"

namespace pews {
namespace {

NewMember Member(const std::string& last, const std::string& first, int envelope) {
  NewMember n;
  n.Record = MemberRecord::Blank(true);
  n.Record.LastName = last;
  n.Record.FirstName = first;
  n.Record.EnvelopeNumber = ZeroPadded(envelope, 4);
  n.Envelope = envelope;
  n.SetPledges({52000, 0, 0}, {1000, 0, 0}, {60000, 0, 0}, "W");
  return n;
}

// Members 1-4 in MASFL.DAT (two records each): the name index in key order, equal keys in member
// order; the envelope indexes in envelope order, the member without an envelope left out, two
// free entries after them; record n of ENVNY.NDX beside record n of ENV.NDX.
TEST(MemberWriter, WritesTheIndexesInTheirOrders) {
  MemoryFiles files;
  const FileSet set = FileSet::From("", "", "10");
  MemberFiles m = MemberFiles::Open(files, set);
  auto env = files.OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  auto envny = files.OpenRandom(kEnvnyNdx, kEnvNdxRecordLength);
  NewMember gone = Member("BAKER", "ANN", 0);
  gone.Present = false;
  const MembersWritten written = WriteMembers(
      m, *env, *envny,
      {Member("SMITH", "JOHN", 30), Member("ADAMS", "MARY", 12), gone, Member("SMITH", "JOHN", 7)},
      2);

  EXPECT_EQ(written.Members, 4);
  EXPECT_EQ(written.Names, 4);
  EXPECT_EQ(written.Envelopes, 5);
  EXPECT_EQ(written.EnvelopeOrder, (std::vector<int>{7, 12, 30, kFreeEnvelope, kFreeEnvelope}));
  EXPECT_EQ(MemberIndexEntry::Decode(m.MasNdx->Get(4)).MemberRecord, 7);
  EXPECT_FALSE(MemberIndexEntry::Decode(m.MasNdx->Get(3)).Present());
  EXPECT_EQ(ReadMemberRecord(m, 7).MemberNumber, "00004");
  std::vector<int> by_name;
  for (int r = 1; r <= 4; ++r)
    by_name.push_back(NameIndexEntry::Decode(m.NamNdx->Get(r)).MemberNumber);
  EXPECT_EQ(by_name, (std::vector<int>{2, 3, 1, 4}));
  const EnvelopeIndexEntry first = EnvelopeIndexEntry::Decode(env->Get(1));
  EXPECT_EQ(first.EnvelopeNumber, 7);
  EXPECT_EQ(first.MemberNumber, 4);
  EXPECT_EQ(first.PledgeCents(1), 52000);
  EXPECT_EQ(first.PrepaidCents(1), 1000);
  const EnvelopeIndexEntry next = EnvelopeIndexEntry::Decode(envny->Get(1));
  EXPECT_EQ(next.EnvelopeNumber, 7);
  EXPECT_EQ(next.MemberNumber, 4);
  EXPECT_EQ(next.PledgeCents(1), 60000);
  EXPECT_EQ(next.PrepaidCents(1), 0);
  EXPECT_EQ(EnvelopeIndexEntry::Decode(env->Get(5)).EnvelopeNumber, kFreeEnvelope);
  EXPECT_EQ(envny->RecordCount(), 5);
}

}  // namespace
}  // namespace pews
