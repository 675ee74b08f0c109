#pragma once
// The steps of PEWCON's dialogue, shared by the files that hold them: the entry screen, the
// breakdown screen, filing and posting, the correction, and the printing of the end-of-run
// reports.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/report_output.h"
#include "contrib_entry/pewcon.h"
#include "formats/contribution_filing.h"
#include "formats/field_text.h"

namespace pews::pewcon {

// On screen: keep.
inline constexpr int kPewconMessageRow = 21;
inline constexpr int kPewconHintRow = 24;

// Bell, `text` on row 21 from `column` in role 4, the input colour again; the next key erases it.
void ShowMessage(Machine& m, PewconRun& run, int column, std::string_view text);
// Blanks row 21 when a message stands there (the key that erases it has been read).
void EraseMessage(Machine& m, PewconRun& run);

// --- the entry screen (entry_screen.cpp), steps 1-9 ---
enum class EnvelopeAnswer { kEndRun, kRestart, kFound };
// Steps 1-6: the entry screen, the first key, the envelope field or the name search, the
// envelope looked up and the member shown. kEndRun for [ESC] as first key.
EnvelopeAnswer AskEnvelope(Machine& m, PewconRun& run, Contribution& c);
// Steps 7-9: total, date and check number. False when the contribution starts again.
bool EnterAmountDateCheck(Machine& m, PewconRun& run, Contribution& c);

// --- the breakdown screen (breakdown.cpp), steps 10-11 ---
// The breakdown over up to ten accounts and "Is information correct?". False when the
// contribution starts again.
bool EnterBreakdown(Machine& m, PewconRun& run, Contribution& c);
// The account record of contribution code `code` (1..99) in ACCOUNTS.DAT, 0 when there is none.
int ContributionAccountRecord(PewconRun& run, int code);
// The 20-character name of that account, or nothing when there is none.
std::optional<std::string> ContributionAccountName(PewconRun& run, int code);

// --- filing and posting (filing.cpp), steps 12-13 ---
// The deviation check against the giver's last six transactions. False for [R].
bool CheckDeviation(Machine& m, PewconRun& run, const Contribution& c);
// Files the contribution in MEMCON.DAT, posts it to ACCOUNTS.DAT and the journal
// (PostContribution), and adds it to the run's lists. Reopens the files after every tenth
// contribution.
void FileContribution(Machine& m, PewconRun& run, const Contribution& c);
// A refusal from the files (a number that no longer fits, a full MEMCON.DAT): the message on row
// 21, then [ENTER].
void ShowRefusal(Machine& m, PewconRun& run, const Refusal& refusal);
// The run's files as the filing routines take them, and the run's counters.
ContributionFiles RunContributionFiles(PewconRun& run);
FilingCounters RunCounters(const PewconRun& run);
void SetRunCounters(PewconRun& run, const FilingCounters& counters);
// The run's knowledge of the chain of the envelope at ENV.NDX record `record`, which starts at
// `first_block`: forgotten when it was of another start.
GiverChain& KnownChain(PewconRun& run, int record, int first_block);

// --- the correction (correction.cpp) ---
void CorrectContribution(Machine& m, PewconRun& run, const Contribution& c);

// --- files (pewcon.cpp) ---
// Opens the files of the run; DEPSLIP.SPL and GIVSUM.SPL only when one of them is there.
void OpenPewconFiles(Machine& m, PewconRun& run);
// Opens (and so makes) DEPSLIP.SPL and GIVSUM.SPL.
void OpenSpoolFiles(Machine& m, PewconRun& run);
// The Save of the deposit slip: this run's entries appended to the spool files as one unit of
// work, the slip settled then.
void SaveSlipEntries(Machine& m, PewconRun& run);
void ClosePewconFiles(PewconRun& run);
// On a way out of the run: saves this run's slip entries when the slip is not settled yet.
void SaveUnsettledSlip(Machine& m, PewconRun& run) noexcept;

// --- printing (report_printing.cpp) ---
// Prints the reports one after the other on LPT1: with [F1] armed (hint on row 24) and printer
// faults retried; [F1] and "Y" prints "** REPORT ABORTED **", closes the files and throws GoHome.
void PrintReports(Machine& m, PewconRun& run, const std::function<void(ReportChannel&)>& reports);
// PEWCON's report channel: the entry colours, the hint "[F1] TO ABORT PRINTING" on row 24, the
// question "ABORT PRINTING? " and the end mark "--  END OF REPORT  --".
ReportStyle PewconReportStyle();

}  // namespace pews::pewcon
