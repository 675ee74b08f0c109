#pragma once
// PEWCON, contribution entry: envelope contributions typed by envelope number or name, broken down
// over contribution accounts, filed in the giver's MEMCON.DAT chain and posted to ACCOUNTS.DAT and
// the journal; corrections by a leading minus; at the end the exception report, the bank deposit
// slip and the giving summary.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/field_input.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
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

// The whole program: start, one contribution after another until [ESC] (or 300 of them), the
// end-of-run reports, the shut-down to PEWS. Throws ProgramHandOff when PEWS has been started.
}  // namespace pews::pewcon

namespace pews {

void RunPewcon(Machine& m, CommonBlock& common);

}  // namespace pews
