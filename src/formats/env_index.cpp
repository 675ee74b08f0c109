/*
 * Converts 49-byte envelope index records to entries and back, and finds the entry and member that
 * belong to an envelope number. FindEnvelope first searches on the numbers alone, then walks among
 * neighbours with the same number, where the member lookups decide between found, not found and
 * duplicate. A helper object carries the files and the target through these steps and scans the
 * whole run when the walk would turn back on itself. Nothing here writes to a file; Encode only
 * builds the bytes.
 */
#include "formats/env_index.h"

#include <optional>
#include <set>

#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr size_t kPledgeAmountWidth = kEnvelopePledgeField.Width;

struct Looked {
  int Record = 0;
  EnvelopeIndexEntry Entry;
  std::optional<MemberIndexEntry> Member;  // empty when the member is not present
};

class Search {
 public:
  Search(RandomFile& env_ndx, const MemberFiles& members, int target)
      : env_ndx_(env_ndx), members_(members), target_(target) {}

  EnvelopeIndexEntry Entry(int record) { return EnvelopeIndexEntry::Decode(env_ndx_.Get(record)); }
  // Costs a member lookup on top of the index read, so the comparison loop, which needs just the
  // number, calls Entry instead.
  Looked Look(int record) {
    Looked l{record, Entry(record), std::nullopt};
    l.Member = ReadMemberEntry(*members_.MasNdx, l.Entry.MemberNumber);
    return l;
  }
  bool Same(const Looked& l) const { return l.Entry.EnvelopeNumber == target_; }

  // `l.Member` must be set, because Fill dereferences it. On a mismatch the status is kNotFound
  // although Record, Entry and the member fields are filled, so callers must go by Status.
  EnvelopeSearch Found(const Looked& l) {
    EnvelopeSearch s;
    Fill(s, l);
    // The member's record must carry the same envelope number.
    s.Status =
        s.Member.EnvelopeValue() == target_ ? EnvelopeStatus::kFound : EnvelopeStatus::kNotFound;
    return s;
  }
  EnvelopeSearch Duplicate(const Looked& at, const Looked& other, EnvelopeStatus status) {
    EnvelopeSearch s;
    s.Status = status;
    Fill(s, at);
    s.OtherRecord = other.Record;
    s.OtherEntry = other.Entry;
    s.OtherMemberEntry = *other.Member;
    s.OtherMember = ReadMemberRecord(members_, other.Member->MemberRecord);
    return s;
  }

  // The whole run of entries with the target number around `middle`, within 1..high: used when
  // the neighbour tests would walk back and forth over entries whose members are not present.
  EnvelopeSearch ScanRun(int middle, int high) {
    // Backs up to the start of the run, so that present members on both sides of `middle` count.
    // With the target in records 4..7 and `middle` 6, `first` stops at 4.
    int first = middle;
    while (first > 1 && Entry(first - 1).EnvelopeNumber == target_) --first;
    std::vector<Looked> present;
    for (int record = first; record <= high; ++record) {
      Looked l = Look(record);
      if (!Same(l)) break;
      if (l.Member) present.push_back(l);
      if (present.size() == 2) break;
    }
    if (present.empty()) return {};
    if (present.size() == 1) return Found(present[0]);
    // The second member stands later in the index, but entries without a present member may lie
    // between the two.
    return Duplicate(present[0], present[1], EnvelopeStatus::kDuplicateNext);
  }

 private:
  void Fill(EnvelopeSearch& s, const Looked& l) {
    s.Record = l.Record;
    s.Entry = l.Entry;
    s.MemberEntry = *l.Member;
    s.Member = ReadMemberRecord(members_, l.Member->MemberRecord);
  }

  RandomFile& env_ndx_;
  const MemberFiles& members_;
  int target_;
};

}  // namespace

EnvelopeIndexEntry EnvelopeIndexEntry::Decode(std::string_view record) {
  // The padding keeps the view's fixed offsets in bounds for a short record. The view points into
  // `r`, which must outlive it.
  const std::string r = FitRecord(record, kEnvNdxRecordLength);
  const EnvelopeIndexView v{r};
  EnvelopeIndexEntry e;
  e.EnvelopeNumber = v.EnvelopeNumber();
  e.MemberNumber = v.MemberNumber();
  e.FirstContribution = v.FirstContribution();
  for (int k = 0; k < kPledgeCategories; ++k) {
    e.Pledge[k] = v.Pledge(k);
    e.Prepaid[k] = v.Prepaid(k);
  }
  e.Frequency = v.Frequency();
  return e;
}

std::string EnvelopeIndexEntry::Encode() const {
  std::string r(kEnvNdxRecordLength, ' ');
  EncodeInt16(r.data(), static_cast<int16_t>(EnvelopeNumber));
  EncodeInt16(r.data() + 2, static_cast<int16_t>(MemberNumber));
  EncodeInt16(r.data() + kFirstContributionAt, static_cast<int16_t>(FirstContribution));
  for (int k = 0; k < kPledgeCategories; ++k) {
    // Each text must fill its field exactly, or the bytes after it would shift. For k = 2 the
    // pledge starts at offset 6 + 14 = 20 and the prepaid amount at 28 + 14 = 42, ending the
    // record at 49.
    const TextField pledge = EnvelopeIndexView::Shifted(kEnvelopePledgeField, k);
    const TextField prepaid = EnvelopeIndexView::Shifted(kEnvelopePrepaidField, k);
    r.replace(pledge.Offset, pledge.Width, Fit(Pledge[k], pledge.Width));
    r.replace(prepaid.Offset, prepaid.Width, Fit(Prepaid[k], prepaid.Width));
  }
  r.replace(kEnvelopeFrequencyField.Offset, 1, Fit(Frequency, 1));
  return r;
}

// `category` counts from 1 and must be 1..3; the array counts from 0.
int64_t EnvelopeIndexEntry::PledgeCents(int category) const {
  return FieldValue(Pledge[category - 1]);
}
int64_t EnvelopeIndexEntry::PrepaidCents(int category) const {
  return FieldValue(Prepaid[category - 1]);
}

std::string PledgeText(int64_t cents) {
  static const std::string none = NumberText(0, kPledgeAmountWidth);  // most amounts
  return cents == 0 ? none : NumberText(cents, kPledgeAmountWidth);
}

EnvelopeSearch FindEnvelope(RandomFile& env_ndx, const MemberFiles& members,
                            int envelope_index_count, std::string_view envelope) {
  if (envelope_index_count < 1) return {};
  const int target = static_cast<int>(FieldValue(envelope));
  Search search(env_ndx, members, target);
  int low = 1;
  int high = envelope_index_count;
  int middle = (low + high) / 2;

  // 1. The first and the last record.
  if (search.Entry(1).EnvelopeNumber == target) {
    middle = 1;
  } else if (search.Entry(high).EnvelopeNumber == target) {
    middle = high;
  } else {
    // 2. The comparison loop; every turn narrows low..high, so it ends over any index.
    while (true) {
      const int number = search.Entry(middle).EnvelopeNumber;
      if (number == target) break;
      if (number < target) low = middle;
      if (number > target) high = middle;
      const int next = (low + high) / 2;
      // Both ends are already ruled out, so a midpoint on either means no match. With five
      // records, 3 too low gives low = 3 and next = 4; 4 too high gives next = 3 = low, and the
      // search ends.
      if (next == low || next == high) return {};
      middle = next;
    }
  }

  // 3.-5. The neighbours with the same number.
  std::set<int> visited;
  while (true) {
    visited.insert(middle);
    const Looked at = search.Look(middle);
    int move = 0;
    if (middle < high) {
      const Looked next = search.Look(middle + 1);
      if (search.Same(next) && next.Member && at.Member) {
        return search.Duplicate(at, next, EnvelopeStatus::kDuplicateNext);
      }
      // An entry without a present member yields to its neighbour, the one after taking precedence
      // over the one before.
      if (search.Same(next) && !at.Member) move = 1;
    }
    if (move == 0 && middle > 1) {
      const Looked previous = search.Look(middle - 1);
      if (search.Same(previous) && previous.Member && at.Member) {
        return search.Duplicate(at, previous, EnvelopeStatus::kDuplicatePrevious);
      }
      if (search.Same(previous) && !at.Member) move = -1;
    }
    if (move == 0) return at.Member ? search.Found(at) : EnvelopeSearch{};
    // If 5 and 6 share the number and neither member is present, 5 moves to 6 and 6 back to 5; the
    // visited set stops that loop.
    if (visited.count(middle + move) > 0) return search.ScanRun(middle, high);
    middle += move;
  }
}

// Only the first character counts, and case matters; an empty text counts as yearly. A monthly
// pledge of 5000 cents thus makes 12 * 5000 = 60000 a year.
int PaymentsPerYear(std::string_view frequency) {
  switch (frequency.empty() ? ' ' : frequency.front()) {
    case 'W':
      return 52;
    case 'M':
      return 12;
    case 'Q':
      return 4;
    default:
      return 1;
  }
}

}  // namespace pews
