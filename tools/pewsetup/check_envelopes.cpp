// The envelope group of the installation check: ENV.NDX and ENVNY.NDX beside it.

#include <map>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// Shared by both index files, so this year's and next year's entries meet the same tests. The set
// of frequencies ends in a blank, so a blank frequency passes as well as the four letters.
void CheckEnvelopeFields(CheckContext& c, const FileBytes& f, int r, const EnvelopeIndexEntry& e) {
  for (int k = 0; k < kPledgeCategories; ++k) {
    c.Numeric(f, r, e.Pledge[k], "pledge");
    c.Numeric(f, r, e.Prepaid[k], "prepaid amount");
  }
  if (std::string_view("AQMW ").find(e.Frequency) == std::string_view::npos) {
    c.Problem(f.Name, r, "frequency " + QuotedField(e.Frequency) + " is not A, Q, M or W");
  }
}

// ENV.NDX: envelope order, each entry's member and fields, each member's envelope given once.
// The entries in order into `envelopes`.
void CheckEnvelopeIndex(CheckContext& c, std::vector<EnvelopeIndexEntry>& envelopes) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kEnvNdx), kEnvNdxRecordLength, true);
  if (!f) return;
  // The member comparisons need c.Members filled by the member group first. With a negative n they
  // are skipped, while order, fields and block numbers are still checked.
  const MemberFindings& members = c.Members;
  const int n = members.Count();
  std::map<int, int> leads_to;  // member number -> ENV.NDX record with its envelope
  int previous = 0;
  int previous_member = 0;
  for (int r = 1; r <= f->Count(); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(f->Record(r));
    // Stored before any test can skip the record, so that envelopes[r - 1] stays record r.
    // CheckNextYear pairs the two files by that position.
    envelopes.push_back(e);
    if (e.EnvelopeNumber < 1 || e.EnvelopeNumber > kFreeEnvelope) {
      c.Problem(f->Name, r,
                "envelope number " + std::to_string(e.EnvelopeNumber) +
                    " is not 1 to 9999 (or 10000 for a free entry)");
      // A number out of range leaves `previous` and `previous_member` alone, so the next entry is
      // compared with the last usable one: in 5, 0, 5 the third record still counts as a repeat.
      continue;
    }
    if (e.EnvelopeNumber < previous) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " after " +
                    std::to_string(previous) + ": the index is not in envelope order");
    }
    // Must be worked out before `previous` is overwritten. `previous` starts at 0, below the
    // lowest accepted number, so the first entry is not taken for a repeat.
    const bool twice = e.EnvelopeNumber == previous;
    // Moves on even after an entry out of order, so one stray gives one message: in 10, 3, 11 the
    // 3 is reported and the 11 is not.
    previous = e.EnvelopeNumber;
    // Free entries share the number 10000 and may repeat, so they leave here before the test for
    // an envelope given twice.
    if (e.EnvelopeNumber == kFreeEnvelope) {
      if (e.FirstContribution != 0) {
        c.Problem(f->Name, r, "a free entry still leads to contributions");
      }
      previous_member = 0;
      continue;
    }
    CheckEnvelopeFields(c, *f, r, e);
    // 0 means no contributions and 1 is no block record, so a chain can start at record 2 at the
    // earliest. The start is noted before the member tests, so an entry with a bad member still
    // hands on its chain.
    if (e.FirstContribution < 0 || e.FirstContribution == 1) {
      c.Problem(f->Name, r,
                "first contribution block " + std::to_string(e.FirstContribution) +
                    " is no block record");
    } else if (e.FirstContribution > 0) {
      c.Envelopes.Chains.push_back({r, e.EnvelopeNumber, e.FirstContribution});
    }
    if (n < 0) continue;
    if (e.MemberNumber < 1 || e.MemberNumber > n) {
      c.Problem(f->Name, r,
                "member " + std::to_string(e.MemberNumber) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
      // Cleared so that a repeat of this envelope is not reported against a member that was never
      // matched.
      previous_member = 0;
      continue;
    }
    const std::optional<MemberRecord>& m = members.Members[e.MemberNumber];
    if (!m) {  // a member taken out: entry passes over the entry
      previous_member = 0;
      continue;
    }
    if (m->EnvelopeValue() != e.EnvelopeNumber) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " leads to member " +
                    std::to_string(e.MemberNumber) + ", whose record carries " +
                    QuotedField(m->EnvelopeNumber));
    }
    // Compares neighbours: envelope 12 given to members 7, 8 and 9 in turn is reported as 7 and 8,
    // then as 8 and 9.
    if (twice && previous_member != 0) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " is given to members " +
                    std::to_string(previous_member) + " and " + std::to_string(e.MemberNumber));
    }
    previous_member = e.MemberNumber;
    // Noted even when the envelope numbers disagree. If envelope 15 leads to member 7, whose
    // record carries 20, the message above covers it and the loop below stays silent about member
    // 7.
    leads_to[e.MemberNumber] = r;
  }
  // The opposite direction, from member to index. Members without an envelope (value 0) are passed
  // over, and a negative n runs no rounds.
  for (int k = 1; k <= n; ++k) {
    const std::optional<MemberRecord>& m = members.Members[k];
    if (m && m->EnvelopeValue() > 0 && leads_to.count(k) == 0) {
      c.Problem(members.FileName, members.Records[k],
                "member " + std::to_string(k) + " carries envelope " + m->EnvelopeNumber +
                    ", which no ENV.NDX entry gives to it");
    }
  }
}

// ENVNY.NDX: record n the same envelope and member as record n of ENV.NDX (`envelopes`).
void CheckNextYear(CheckContext& c, const std::vector<EnvelopeIndexEntry>& envelopes) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kEnvnyNdx), kEnvNdxRecordLength, true);
  if (!f) return;
  if (f->Count() != static_cast<int>(envelopes.size())) {
    c.Problem(f->Name, 0,
              "holds " + std::to_string(f->Count()) + " entries, ENV.NDX " +
                  std::to_string(envelopes.size()) +
                  ": record n must belong to "
                  "record n of ENV.NDX");
  }
  // Stops at the shorter file. A difference in length has been reported once above, so the surplus
  // records get no message each.
  for (int r = 1; r <= std::min<int>(f->Count(), static_cast<int>(envelopes.size())); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(f->Record(r));
    const EnvelopeIndexEntry& now = envelopes[r - 1];
    if (e.EnvelopeNumber != now.EnvelopeNumber || e.MemberNumber != now.MemberNumber) {
      c.Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " of member " +
                    std::to_string(e.MemberNumber) + ", but ENV.NDX has envelope " +
                    std::to_string(now.EnvelopeNumber) + " of member " +
                    std::to_string(now.MemberNumber));
    }
    if (e.EnvelopeNumber != kFreeEnvelope) CheckEnvelopeFields(c, *f, r, e);
  }
}

}  // namespace

void CheckEnvelopeFiles(CheckContext& c) {
  std::vector<EnvelopeIndexEntry> envelopes;
  // Must run first: it fills `envelopes`, which CheckNextYear compares against.
  CheckEnvelopeIndex(c, envelopes);
  CheckNextYear(c, envelopes);
}

}  // namespace pews::check
