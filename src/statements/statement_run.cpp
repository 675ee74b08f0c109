// The printed statements: the envelopes of ENV.NDX in record order, the skipped ones left out,
// each other one's member, mailing block and entries read, and its statement printed.

#include <optional>

#include "common/print_run.h"
#include "formats/env_index.h"
#include "platform/file_image.h"
#include "statements/givstmt_steps.h"
#include "statements/statement.h"

namespace pews::givstmt {
namespace {

ReportStyle StatementStyle() {
  ReportStyle style;
  style.HintRow = kHintRow;
  style.AbortPrompt = "[Y/N] _";
  style.AbortedMarkOnAnyChannel = true;
  return style;
}

// Whether the ENV.NDX entry is passed over before its member is read.
bool Skipped(const StatementSettings& s, const EnvelopeIndexEntry& e) {
  if (e.EnvelopeNumber == kFreeEnvelope) return true;
  if (e.FirstContribution == 0 && !s.IncludeNonGivers) return true;
  if (s.SkipNonPledgers && e.PledgeCents(1) == 0 && e.PledgeCents(2) == 0 &&
      e.PledgeCents(3) == 0) {
    return true;
  }
  return e.EnvelopeNumber < s.FirstEnvelope || e.EnvelopeNumber > s.LastEnvelope;
}

}  // namespace

void PrintStatements(Machine& m, GivstmtRun& run) {
  StatementSettings& s = run.Settings;
  DeriveSelection(s);
  GivstmtFiles& f = run.Files;
  ContributionAccountNames names(*f.Accounts);
  // Every envelope's member and chain is read: each file once, not a record at a time.
  FileImage env_ndx(*f.EnvNdx);
  FileImage memcon(*f.Memcon);
  // The members are found through MAS.NDX alone: NAM.NDX is not read.
  const MemberFiles members = f.Members.Images(false);
  // Each statement starts a page of its own; the last one ends with a form feed.
  PrintReport(m, run.Common,
              {.Target = s.Target, .Style = StatementStyle(), .Ending = ReportEnding::kFormFeed},
              [&](ReportChannel& out) {
                bool first = true;
                StatementForms forms(s);
                Statement statement;
                const int count = static_cast<int>(run.Common.EnvelopeIndexCount);
                for (int record = 1; record <= count; ++record) {
                  statement.Envelope = EnvelopeIndexEntry::Decode(env_ndx.Get(record));
                  if (Skipped(s, statement.Envelope)) continue;
                  const std::optional<MemberIndexEntry> entry =
                      ReadMemberEntry(*members.MasNdx, statement.Envelope.MemberNumber);
                  if (!entry) continue;
                  run.Common.MemberRecordNumber = static_cast<float>(entry->MemberRecord);
                  const MemberRecord member = ReadMemberRecord(members, entry->MemberRecord);
                  statement.Mailing = ComposeMailingBlock(member, LinkedPersonOf(members, member),
                                                          s.BypassAddress, s.TodayDate);
                  const PledgeFigures pledges(statement.Envelope);
                  CollectEntries(memcon, s, pledges, statement);
                  if (statement.EntryList.empty() && !s.IncludeNonGivers) continue;
                  PrintStatement(out, forms, names, statement, pledges, first);
                  first = false;
                }
                return true;
              });
}

}  // namespace pews::givstmt
