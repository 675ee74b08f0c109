#pragma once
// PEWCON's run and the steps of its dialogue, shared by the files that hold them: the run's state,
// its files, the entry screen, the breakdown screen, filing and posting, the correction, the
// deposit slip and the printing of the end-of-run reports.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "common/field_input.h"
#include "common/report_output.h"
#include "contrib_entry/pewcon.h"
#include "formats/contribution_filing.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews::pewcon {

// On screen: the run stops taking contributions after this many.
inline constexpr int kRunListLimit = 300;
// Files are closed and opened again after every this many contributions.
inline constexpr int kReopenEvery = 10;
inline constexpr int kBreakdownLines = 10;

// A contribution that deviated from the giver's average and was confirmed with [C].
struct ExceptionEntry {
  std::string Date;      // MMDD of the contribution date
  int16_t Member = 0;    // member number
  std::string Envelope;  // four characters, right-aligned with blanks
  float Deviation = 0;   // percent
  double Average = 0;    // dollars
  int64_t Amount = 0;    // cents
};

// One line of the breakdown screen.
struct BreakdownLine {
  int Code = 0;           // the contribution account code, 1-99
  int AccountRecord = 0;  // record of 200800 + code in ACCOUNTS.DAT
  int64_t Amount = 0;     // cents
};

// The contribution being typed.
struct Contribution {
  int Envelope = 0;        // the envelope number, 1-9999
  int EnvelopeRecord = 0;  // record of ENV.NDX
  int16_t Member = 0;      // member number
  std::string LastName;    // trimmed
  std::string FirstName;   // trimmed
  std::string Initial;
  EnvelopeIndexEntry Entry;     // as read from ENV.NDX
  bool Correcting = false;      // the envelope was typed with a leading "-"
  int64_t Total = 0;            // cents
  std::string Date;             // MMDDYY
  int Check = 0;                // the check number, 0 = cash
  std::vector<BreakdownLine> Lines;
};

// The files of the run, in the order they are opened.
struct PewconFiles {
  std::unique_ptr<RandomFile> Accounts;  // 1 ACCOUNTS.DAT
  std::unique_ptr<RandomFile> Journal;   // 2 TRANSDAT.DAT or TRANSCON.DAT
  std::unique_ptr<RandomFile> Memcon;    // 3 MEMCON.DAT
  std::unique_ptr<RandomFile> EnvIndex;  // 4 ENV.NDX
  MemberFiles Members;                   // 5 the member file, 6 MAS.NDX, 9 NAM.NDX
  std::unique_ptr<RandomFile> DepSlip;   // 7 DEPSLIP.SPL
  std::unique_ptr<RandomFile> GivSum;    // 8 GIVSUM.SPL
};

// The state of one run of PEWCON.
// What the run knows of a giver's chain from its own filings, so that the next contribution of
// the same envelope walks the chain neither to file nor for the deviation check: the record of
// the chain's last block (0: not known) and the chain's history (the transactions and the last
// six totals), when read. Dropped for a giver whose contribution is corrected.
struct GiverChain {
  int FirstBlock = 0;  // the chain's start the knowledge is of
  int LastBlock = 0;
  std::optional<ContributionHistory> History;
};

struct PewconRun {
  explicit PewconRun(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  std::string ChurchName;
  int LastTransaction = 0;                      // journal header
  int LastJournalRecord = 0;                    // journal header
  int BlockNumber = 2;                          // MEMCON.DAT allocation number
  std::vector<int> PledgeAccounts;              // SYSFL.DAT records 17-19 above 0, in record order
  std::vector<std::string> PledgeAccountNames;  // 20 characters each, for the accounts found
  std::string OptionLetters;                    // SYSFL.DAT record 31, upper-cased
  std::vector<DepositEntry> RunList;            // this run's contributions
  std::vector<GivingTotal> GivingTotals;
  // Whether this run's slip entries are settled: printed and confirmed, saved, or ignored at the
  // clerk's word. Until then every way out of the run saves them to the spool files.
  bool SlipSettled = false;
  std::vector<ExceptionEntry> ExceptionList;
  std::string LastDate;   // empty until a date has been typed (and again after a correction)
  int LastCode = 0;       // the account code accepted last; 0 until one has been
  int Contributions = 0;  // contributions filed in this run (for the reopening)
  FieldInput Field;       // the field descriptor, carrying MessageShown from field to field
  // A line for the message row of the next entry screen, which follows at once (the booked
  // correction's line); erased by the next key like any message.
  std::string NextScreenLine;
  PewconFiles Files;
  std::map<int, GiverChain> Givers;  // by ENV.NDX record

  bool DeviationCheckOn() const { return OptionLetters.empty() || OptionLetters[0] != 'N'; }
  bool NameSearchAllowed() const { return OptionLetters.size() >= 2 && OptionLetters[1] == 'Y'; }
  int Colour(int role) const { return Common.Colour(kSchemeEntry, role); }
};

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

// --- the contribution accounts (contribution_accounts.cpp) ---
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

// --- files (pewcon_files.cpp): every open and close of the run's files ---
// Opens the files of the run; DEPSLIP.SPL and GIVSUM.SPL only when one of them is there.
void OpenPewconFiles(Machine& m, PewconRun& run);
// Opens (and so makes) DEPSLIP.SPL and GIVSUM.SPL.
void OpenSpoolFiles(Machine& m, PewconRun& run);
void ClosePewconFiles(PewconRun& run);
// Every file flushed, closed and opened again (after every tenth contribution, so that what was
// typed is on disk).
void ReopenPewconFiles(Machine& m, PewconRun& run);

// --- the deposit slip (deposit_slip.cpp) ---
// The Save of the deposit slip: this run's entries appended to the spool files as one unit of
// work, the slip settled then.
void SaveSlipEntries(Machine& m, PewconRun& run);

// --- the way out (pewcon.cpp) ---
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
