// The envelope group of the installation check: ENV.NDX and ENVNY.NDX beside it.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// Most entries hold nothing to name: the amounts as the writers leave them, a frequency of the
// four. One quick look says so.
bool PlainEntry(const EnvelopeIndexView& e) {
  bool plain = IsFrequency(e.Frequency());
  // A frequency outside the four skips this loop, and the first amount that is not plain ends it:
  // one miss is enough to send the entry to CheckEnvelopeFields, which goes over every field
  // again.
  for (int k = 0; k < kPledgeCategories && plain; ++k) {
    plain = PlainNumber(e.Bytes, EnvelopeIndexView::Shifted(kEnvelopePledgeField, k)) &&
            PlainNumber(e.Bytes, EnvelopeIndexView::Shifted(kEnvelopePrepaidField, k));
  }
  return plain;
}

// The amounts and the frequency of an entry that is not plain (PlainEntry), each named.
void CheckEnvelopeFields(CheckContext& c, const FileBytes& f, int r, const EnvelopeIndexView& e) {
  for (int k = 0; k < kPledgeCategories; ++k) {
    c.Numeric(f, r, e.Pledge(k), "pledge");
    c.Numeric(f, r, e.Prepaid(k), "prepaid amount");
  }
  const std::string_view frequency = e.Frequency();
  if (!IsFrequency(frequency)) {
    c.Problem(f.Name, r, "frequency " + QuotedField(frequency) + " is not A, Q, M or W");
  }
}

// ENV.NDX: envelope order, each entry's member and fields, each member's envelope given once.
// Returns the index, read whole.
std::optional<FileBytes> CheckEnvelopeIndex(CheckContext& c) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kEnvNdx), kEnvNdxRecordLength, true);
  if (!f) return f;
  const MemberFindings& members = c.Members;
  const int n = members.Count();
  // A negative count means there are no members to compare with; max keeps the size valid then.
  // Element 0 stays unused, so member numbers index directly.
  std::vector<char> led_to(static_cast<size_t>(std::max(n, 0)) + 1, 0);  // by member number
  int previous = 0;
  int previous_member = 0;
  for (int r = 1; r <= f->Count(); ++r) {
    const EnvelopeIndexView e{f->Record(r)};
    const int envelope = e.EnvelopeNumber();
    // An entry passed over here leaves `previous` and `previous_member` alone, so its neighbours
    // are still compared with each other.
    if (envelope < 1 || envelope > kFreeEnvelope) {
      c.Problem(f->Name, r,
                "envelope number " + std::to_string(envelope) +
                    " is not 1 to 9999 (or 10000 for a free entry)");
      continue;
    }
    if (envelope < previous) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(envelope) + " after " + std::to_string(previous) +
                    ": the index is not in envelope order");
    }
    // Taken before `previous` is overwritten. Only neighbours count as twice: in 5, 9, 5 the last
    // entry is named for its order instead.
    const bool twice = envelope == previous;
    // Set even after a step down, so one misplaced entry is named once: in 5, 9, 7, 8 only 7 is.
    previous = envelope;
    const int first = e.FirstContribution();
    if (envelope == kFreeEnvelope) {
      if (first != 0) c.Problem(f->Name, r, "a free entry still leads to contributions");
      // 0 means there is no earlier member to name if the next entry repeats the envelope.
      previous_member = 0;
      continue;
    }
    if (!PlainEntry(e)) CheckEnvelopeFields(c, *f, r, e);
    // 0 is an envelope without contributions, and record 1 of MEMCON.DAT is its header. The upper
    // bound is left to CheckMemcon, which knows the file's length.
    if (first < 0 || first == 1) {
      c.Problem(f->Name, r,
                "first contribution block " + std::to_string(first) + " is no block record");
    } else if (first > 0) {
      // Stored before the member checks, so a chain is walked even when its entry leads to no
      // valid member.
      c.Envelopes.Chains.push_back({r, envelope, first});
    }
    if (n < 0) continue;
    const int member = e.MemberNumber();
    if (member < 1 || member > n) {
      c.Problem(f->Name, r,
                "member " + std::to_string(member) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
      previous_member = 0;
      continue;
    }
    if (!members.Has(member)) {  // a member taken out: entry passes over the entry
      previous_member = 0;
      continue;
    }
    if (members.Envelopes[static_cast<size_t>(member)] != envelope) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(envelope) + " leads to member " +
                    std::to_string(member) + ", whose record carries " +
                    QuotedField(members.EnvelopeNumber(member)));
    }
    // With 12 for member 3 followed by 12 for member 8, the second entry is named with both
    // members.
    if (twice && previous_member != 0) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(envelope) + " is given to members " +
                    std::to_string(previous_member) + " and " + std::to_string(member));
    }
    previous_member = member;
    // Also set when the member's record carries another envelope: that was named above, and the
    // loop below must not name it again.
    led_to[static_cast<size_t>(member)] = 1;
  }
  // The other direction: members whose record carries an envelope but whom no entry reached.
  for (int k = 1; k <= n; ++k) {
    if (members.Has(k) && members.Envelopes[static_cast<size_t>(k)] > 0 &&
        !led_to[static_cast<size_t>(k)]) {
      c.Problem(members.File.Name, members.Records[static_cast<size_t>(k)],
                "member " + std::to_string(k) + " carries envelope " +
                    std::string(members.EnvelopeNumber(k)) +
                    ", which no ENV.NDX entry gives to it");
    }
  }
  return f;
}

// ENVNY.NDX: record n the same envelope and member as record n of ENV.NDX (`envelopes`, none
// when it could not be read).
void CheckNextYear(CheckContext& c, const std::optional<FileBytes>& envelopes) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kEnvnyNdx), kEnvNdxRecordLength, true);
  if (!f) return;
  // An unread ENV.NDX counts as 0 entries, which also keeps the loop below from touching the empty
  // `envelopes`.
  const int this_year = envelopes ? envelopes->Count() : 0;
  if (f->Count() != this_year) {
    c.Problem(f->Name, 0,
              "holds " + std::to_string(f->Count()) + " entries, ENV.NDX " +
                  std::to_string(this_year) +
                  ": record n must belong to "
                  "record n of ENV.NDX");
  }
  for (int r = 1; r <= std::min(f->Count(), this_year); ++r) {
    const EnvelopeIndexView e{f->Record(r)};
    const EnvelopeIndexView now{envelopes->Record(r)};
    const int envelope = e.EnvelopeNumber();
    const int member = e.MemberNumber();
    if (envelope != now.EnvelopeNumber() || member != now.MemberNumber()) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(envelope) + " of member " + std::to_string(member) +
                    ", but ENV.NDX has envelope " + std::to_string(now.EnvelopeNumber()) +
                    " of member " + std::to_string(now.MemberNumber()));
    }
    // Free entries are matched by position like the others, but their amounts and frequency are
    // not looked at.
    if (envelope != kFreeEnvelope && !PlainEntry(e)) CheckEnvelopeFields(c, *f, r, e);
  }
}

}  // namespace

// Needs c.Members filled beforehand, and must itself run before CheckContributionFiles, which
// walks the chains gathered here.
void CheckEnvelopeFiles(CheckContext& c) { CheckNextYear(c, CheckEnvelopeIndex(c)); }

}  // namespace pews::check
