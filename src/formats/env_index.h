#pragma once
// The envelope indexes ENV.NDX (this year) and ENVNY.NDX (next year's pledges, record n beside
// record n of ENV.NDX), and FindEnvelope, the binary search from an envelope number to its entry
// and member.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/field_text.h"
#include "formats/member_files.h"
#include "platform/coding.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kEnvNdx = "ENV.NDX";
inline constexpr const char* kEnvnyNdx = "ENVNY.NDX";
inline constexpr int kEnvNdxRecordLength = 49;
inline constexpr int kFreeEnvelope = 10000;
inline constexpr int kPledgeCategories = 3;

// ENV.NDX, ENVNY.NDX: 49-byte records in ascending envelope number; 10000 marks a free entry.
//   1-2 EnvelopeNumber  3-4 MemberNumber  5-6 FirstContribution (MEMCON.DAT record, 0 = none)
//   7-13 14-20 21-27 Pledge(1..3), cents as text  28 Frequency ("A" "Q" "M" "W")
//   29-35 36-42 43-49 Prepaid(1..3), cents as text
// Where FirstContribution stands (bytes 5-6), for a writer that sets a chain's start alone.
inline constexpr size_t kFirstContributionAt = 4;
struct EnvelopeIndexEntry {
  int EnvelopeNumber = kFreeEnvelope;
  int MemberNumber = 0;
  int FirstContribution = 0;
  std::array<std::string, kPledgeCategories> Pledge{"       ", "       ", "       "};
  std::string Frequency = " ";
  std::array<std::string, kPledgeCategories> Prepaid{"       ", "       ", "       "};

  static EnvelopeIndexEntry Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                                 // exactly 49 bytes
  // Pledge and prepaid amounts of category 1..3 by value, in cents.
  int64_t PledgeCents(int category) const;
  int64_t PrepaidCents(int category) const;
  // Bytes 7-27 as the one 21-character pledge field.
  std::string PledgeField() const { return Pledge[0] + Pledge[1] + Pledge[2]; }
};
// Where the text fields of an entry stand (from byte 0); category k (from 0) of the pledges or the
// prepaid amounts is 7k further on. On disk: keep.
inline constexpr TextField kEnvelopePledgeField{6, 7};
inline constexpr TextField kEnvelopeFrequencyField{27, 1};
inline constexpr TextField kEnvelopePrepaidField{28, 7};
// An entry's bytes where they stand, read field by field without a copy: for a pass over a whole
// index. REQUIRES: `Bytes` is a whole 49-byte record.
struct EnvelopeIndexView {
  std::string_view Bytes;
  int EnvelopeNumber() const { return DecodeInt16(Bytes.data()); }
  int MemberNumber() const { return DecodeInt16(Bytes.data() + 2); }
  int FirstContribution() const { return DecodeInt16(Bytes.data() + kFirstContributionAt); }
  // Category k from 0.
  std::string_view Pledge(int k) const { return Shifted(kEnvelopePledgeField, k).In(Bytes); }
  std::string_view Prepaid(int k) const { return Shifted(kEnvelopePrepaidField, k).In(Bytes); }
  std::string_view Frequency() const { return kEnvelopeFrequencyField.In(Bytes); }
  static TextField Shifted(TextField first, int k) {
    return {first.Offset + first.Width * static_cast<size_t>(k), first.Width};
  }
};

// A pledge or prepaid amount as its 7-character field: the number as text, left-aligned.
// Throws FieldOverflow when it does not fit.
std::string PledgeText(int64_t cents);

enum class EnvelopeStatus {
  kFound,
  kNotFound,
  kDuplicateNext,      // a present member with the same envelope in the entry after
  kDuplicatePrevious,  // ... in the entry before
};

struct EnvelopeSearch {
  EnvelopeStatus Status = EnvelopeStatus::kNotFound;
  int Record = 0;  // ENV.NDX record of the match (found or duplicate)
  EnvelopeIndexEntry Entry;
  MemberIndexEntry MemberEntry;
  MemberRecord Member;
  // With a duplicate status: the neighbour entry and its member.
  int OtherRecord = 0;
  EnvelopeIndexEntry OtherEntry;
  MemberIndexEntry OtherMemberEntry;
  MemberRecord OtherMember;
  bool Found() const { return Status == EnvelopeStatus::kFound; }
  bool Duplicate() const {
    return Status == EnvelopeStatus::kDuplicateNext || Status == EnvelopeStatus::kDuplicatePrevious;
  }
};

// Finds `envelope` (at most four characters, by value) in ENV.NDX records
// 1..envelope_index_count by binary search: the first and the last record tested first, then the
// comparison loop; on a match, the entries next to it with the same number are looked at: two
// present members give a duplicate status, an entry whose member is not present is passed over
// for its present neighbour. Found only when the member is present and its record carries the
// same envelope number. Reads only. Throws RunTimeError on a file error.
EnvelopeSearch FindEnvelope(RandomFile& env_ndx, const MemberFiles& members,
                            int envelope_index_count, std::string_view envelope);

// Payments a year of a pledge frequency letter: "W" 52, "M" 12, "Q" 4, any other (yearly) 1. A
// pledge is stored as the amount of one payment.
int PaymentsPerYear(std::string_view frequency);

}  // namespace pews
