/*
 * Checks the 49-byte entry of ENV.NDX and the search for an envelope number in that index. The
 * first two tests take an entry through decode and encode. The rest use a fixture whose Build
 * writes the index and member files in memory and opens them, and whose Find searches with the
 * stored entry count, so Build has to run first. A hit must pass three stages: a matching index
 * entry, a member that MAS.NDX shows as present, and the same envelope number in the member
 * record. The later tests make each stage fail in turn.
 */
#include "formats/env_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "support/member_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

TEST(EnvelopeIndexEntryTest, RecordHasItsBytes) {
  // The three leading integers take two bytes each, low byte first: 2C 01 is 0x012C, or 300. Three
  // seven-character pledges, one frequency letter and three seven-character prepaid amounts
  // follow, so 6 + 21 + 1 + 21 gives 49. The explicit length 6 keeps the NUL bytes, at which the
  // literal would otherwise end.
  const std::string bytes = std::string("\x2A\x00\x07\x00\x2C\x01", 6) + " 52000 " + " 0     " +
                            "       " + "W" + " 1000  " + " 0     " + "0000250";
  ASSERT_EQ(bytes.size(), 49u);
  const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(bytes);
  EXPECT_EQ(e.EnvelopeNumber, 42);
  EXPECT_EQ(e.MemberNumber, 7);
  EXPECT_EQ(e.FirstContribution, 300);
  EXPECT_EQ(e.PledgeCents(1), 52000);
  EXPECT_EQ(e.PledgeCents(2), 0);
  EXPECT_EQ(e.PledgeCents(3), 0);
  EXPECT_EQ(e.Frequency, "W");
  EXPECT_EQ(e.PrepaidCents(1), 1000);
  EXPECT_EQ(e.PrepaidCents(3), 250);
  EXPECT_EQ(e.PledgeField(), " 52000  0            ");
  EXPECT_EQ(e.Encode(), bytes);

  EnvelopeIndexEntry free_entry;
  // A new entry carries envelope 10000 (0x2710, stored as 10 27), so in envelope order it comes
  // after the givers used here.
  EXPECT_EQ(free_entry.Encode().substr(0, 6), std::string("\x10\x27\x00\x00\x00\x00", 6));
  EXPECT_EQ(PledgeText(123456), " 123456");
  // Seven digits fill the field and leave no room for the leading blank. Eight throw instead of
  // being cut.
  EXPECT_EQ(PledgeText(1234567), "1234567");
  EXPECT_THROW(PledgeText(12345678), FieldOverflow);
}

TEST(EnvelopeIndexEntryTest, AnyBytesSurviveDecodeAndEncode) {
  std::string bytes(49, '\0');
  // 37 is odd, so the 49 values all differ modulo 256, and two bytes that changed places would
  // show.
  for (int i = 0; i < 49; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  EXPECT_EQ(EnvelopeIndexEntry::Decode(bytes).Encode(), bytes);
  // A short record reads as a record that ends in NUL bytes, as a read beyond the end gives.
  EXPECT_EQ(EnvelopeIndexEntry::Decode("\x05").EnvelopeNumber, 5);
}

struct Giver {
  int Envelope;
  bool Present = true;
  // With -1 the member record gets the same number as the index entry; another value, such as 6,
  // makes the two disagree.
  int RecordEnvelope = -1;
};

class FindEnvelopeTest : public ::testing::Test {
 protected:
  // Builds ENV.NDX from `givers` in the order given (they must already be in envelope order).
  void Build(const std::vector<Giver>& givers, int free_entries = 0) {
    files_ = std::make_unique<MemoryFiles>();
    MemberFixture f(*files_, set_);
    int n = 0;
    for (const Giver& g : givers) {
      FixtureMember m;
      // Numbered names tell two givers on one envelope apart.
      m.LastName = "GIVER" + std::to_string(++n);
      m.FirstName = "PAT";
      m.Envelope = g.Envelope;
      m.Present = g.Present;
      m.RecordEnvelope = g.RecordEnvelope;
      f.Add(m);
    }
    f.Write(free_entries);
    count_ = f.EnvelopeIndexCount();
    members_ = MemberFiles::Open(*files_, set_);
    env_ = files_->OpenRandom(kEnvNdx, kEnvNdxRecordLength);
  }
  EnvelopeSearch Find(std::string_view envelope) {
    return FindEnvelope(*env_, members_, count_, envelope);
  }

  std::unique_ptr<MemoryFiles> files_;
  FileSet set_ = FileSet::From("", "", "00");
  MemberFiles members_;
  std::unique_ptr<RandomFile> env_;
  int count_ = 0;
};

TEST_F(FindEnvelopeTest, SingleEntryIndex) {
  Build({{17}});
  const EnvelopeSearch s = Find("17");
  EXPECT_EQ(s.Status, EnvelopeStatus::kFound);
  EXPECT_EQ(s.Record, 1);
  EXPECT_EQ(s.Member.LastName.substr(0, 6), "GIVER1");
  EXPECT_EQ(Find("16").Status, EnvelopeStatus::kNotFound);
  EXPECT_EQ(Find("18").Status, EnvelopeStatus::kNotFound);
  // With a count of 0, even an entry that is in the file must not match.
  EXPECT_EQ(FindEnvelope(*env_, members_, 0, "17").Status, EnvelopeStatus::kNotFound);
}

TEST_F(FindEnvelopeTest, FindsEveryEnvelopeAndNoOther) {
  std::vector<Giver> givers;
  // Multiples of 3 leave gaps, so envelope e sits at record e / 3 (42 at record 14) and the
  // numbers between entries are misses.
  for (int e = 3; e <= 600; e += 3) givers.push_back({e});
  Build(givers, 5);
  for (int e = 0; e <= 610; ++e) {
    SCOPED_TRACE(e);
    const EnvelopeSearch s = Find(std::to_string(e));
    if (e >= 3 && e <= 600 && e % 3 == 0) {
      ASSERT_EQ(s.Status, EnvelopeStatus::kFound);
      EXPECT_EQ(s.Record, e / 3);
      EXPECT_EQ(s.Entry.EnvelopeNumber, e);
      EXPECT_EQ(s.Member.EnvelopeValue(), e);
    } else {
      ASSERT_EQ(s.Status, EnvelopeStatus::kNotFound);
    }
  }
  EXPECT_EQ(Find("0042").Record, 14);  // the text is read by value
}

TEST_F(FindEnvelopeTest, NeighboursWithTheSameNumber) {
  struct Case {
    const char* Name;
    std::vector<Giver> Givers;
    EnvelopeStatus Status;
    // Record numbers start at 1. In the cases that expect a miss, both numbers are 0 and are not
    // compared.
    int Record;
    int Other;
  };
  // Of seven entries the middle one is record 4, the second of the two 5s, so its partner is the
  // one before it, record 3. An absent member does not make a duplicate: the search goes past it,
  // even past two in a row, to a present one with the same number.
  const Case cases[] = {
      {"two present, found by the first-record test",
       {{5}, {5}, {7}, {9}},
       EnvelopeStatus::kDuplicateNext,
       1,
       2},
      {"two present, found by the last-record test",
       {{1}, {2}, {5}, {5}},
       EnvelopeStatus::kDuplicatePrevious,
       4,
       3},
      {"two present in the middle",
       {{1}, {2}, {5}, {5}, {8}, {9}, {11}},
       EnvelopeStatus::kDuplicatePrevious,
       4,
       3},
      {"absent member before the present one",
       {{3}, {5, false}, {5}, {8}},
       EnvelopeStatus::kFound,
       3,
       0},
      {"absent member after the present one",
       {{3}, {5}, {5, false}, {8}},
       EnvelopeStatus::kFound,
       2,
       0},
      {"absent member alone", {{3}, {5, false}, {8}}, EnvelopeStatus::kNotFound, 0, 0},
      {"two absent members", {{1}, {5, false}, {5, false}, {9}}, EnvelopeStatus::kNotFound, 0, 0},
      {"present one beyond two absent ones",
       {{1}, {5}, {5, false}, {5, false}, {9}},
       EnvelopeStatus::kFound,
       2,
       0},
      {"present one before two absent ones at the start",
       {{5}, {5, false}, {5, false}, {9}},
       EnvelopeStatus::kFound,
       1,
       0},
      {"member record carries another envelope",
       {{3}, {5, true, 6}, {8}},
       EnvelopeStatus::kNotFound,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(c.Givers);
    const EnvelopeSearch s = Find("5");
    EXPECT_EQ(s.Status, c.Status);
    if (c.Status == EnvelopeStatus::kNotFound) continue;
    EXPECT_EQ(s.Record, c.Record);
    EXPECT_EQ(s.Entry.EnvelopeNumber, 5);
    EXPECT_EQ(s.Member.EnvelopeValue(), 5);
    if (s.Duplicate()) {
      EXPECT_EQ(s.OtherRecord, c.Other);
      EXPECT_EQ(s.OtherEntry.EnvelopeNumber, 5);
      // Different names show that the second member came from its own record.
      EXPECT_NE(s.OtherMember.LastName, s.Member.LastName);
    }
  }
}

TEST_F(FindEnvelopeTest, DamagedIndexEndsTheSearch) {
  Build({{1}, {2}, {3}});
  // Out of order, a free entry with no member in the middle, and a count beyond the file.
  env_->Put(2, EnvelopeIndexEntry{}.Encode());
  EnvelopeIndexEntry low;
  low.EnvelopeNumber = 0;
  // The index now runs 1, 10000, 0. Envelope 2 has no entry left, but entry 1 is intact and must
  // still be found when the count says 40 and the file holds three.
  env_->Put(3, low.Encode());
  EXPECT_EQ(FindEnvelope(*env_, members_, 3, "2").Status, EnvelopeStatus::kNotFound);
  EXPECT_EQ(FindEnvelope(*env_, members_, 40, "2").Status, EnvelopeStatus::kNotFound);
  EXPECT_EQ(FindEnvelope(*env_, members_, 40, "1").Status, EnvelopeStatus::kFound);
}

TEST_F(FindEnvelopeTest, ShortOrDamagedMemberFilesGiveNotFoundOrARunTimeError) {
  Build({{1}, {2}, {3}});
  // MAS.NDX cut after member 1: the members past its end read as not present.
  files_->Bytes(kMasNdx).resize(kMasNdxRecordLength);
  // The files opened by Build see the shortened bytes, so they need not be opened again.
  EXPECT_EQ(Find("1").Status, EnvelopeStatus::kFound);
  EXPECT_EQ(Find("3").Status, EnvelopeStatus::kNotFound);
  // The member file cut: the record reads as NUL bytes, whose envelope is 0.
  files_->Bytes(kMasconDat).clear();
  // MAS.NDX still shows member 1 as present, so it is the number in the record, 0 against 1, that
  // rejects it.
  EXPECT_EQ(Find("1").Status, EnvelopeStatus::kNotFound);
  // A present member whose record number is garbage is a bad record number.
  members_.MasNdx->Put(1, MemberIndexEntry{1, -7, "     "}.Encode());
  // A record past the end reads as NUL bytes and gives a miss, but record -7 has to raise an
  // error.
  try {
    Find("1");
    // Without this line, a search that returned normally would pass the test.
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number, kErrBadRecordNumber);
  }
}

}  // namespace
}  // namespace pews
