#pragma once
// Filing a contribution, and filing its reversal, in the contribution files: the giver's chain in
// MEMCON.DAT (and ENV.NDX for a new chain), the amounts in ACCOUNTS.DAT, the journal and the
// counters in the headers of the journal and MEMCON.DAT. Contribution entry, its correction and
// the sample church all go through these two routines, so a contribution is written one way.
//
// The counters move differently on the two ways, as the files of every installation have them:
// - Filing always takes the next transaction number and moves LastJournalRecord on over one
//   record per line, whichever journal is kept: TRANSCON.DAT holds its header alone, yet its
//   LastJournalRecord counts on as if the records were there.
// - A reversal takes a transaction number and journal records only with the ledger journal
//   TRANSDAT.DAT, where its records are written under that number. With TRANSCON.DAT a
//   correction moves no counter: the headers are written back as they were.
// Keep both: the next filing's numbers depend on them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "platform/files.h"

namespace pews {

// ACCOUNTS.DAT record 2, account 100000 (the first section head): every contribution's total is
// posted there. On disk: keep.
inline constexpr int kSectionHeadRecord = 2;

// The counters of the journal's header and MEMCON.DAT's allocation number.
struct FilingCounters {
  int LastJournalRecord = 0;
  int LastTransaction = 0;
  int BlockNumber = 2;
  bool operator==(const FilingCounters&) const = default;
};

// The files a contribution is filed in, open.
struct ContributionFiles {
  RandomFile& Memcon;
  RandomFile& EnvIndex;
  RandomFile& Accounts;
  RandomFile& Journal;  // TRANSDAT.DAT or TRANSCON.DAT
  bool Ledger = false;  // Journal is TRANSDAT.DAT and takes a record per line
};

// The counters as the headers of `journal` and `memcon` hold them.
FilingCounters ReadFilingCounters(RandomFile& journal, RandomFile& memcon);

// The calendar month of an MMDDYY date, the month slot its amounts are posted to.
int MonthOf(std::string_view date);
// The journal record of a filing's first line after record `last` (record 1 is the header).
int NextJournalRecord(int last);

// The ACCOUNTS.DAT record of the account of contribution code `code` (account 200800 + code), 0
// for a code outside 1..99 or one without an account.
int ContributionAccountRecord(RandomFile& accounts, int code);

// One line of a contribution or of its reversal.
struct FilingLine {
  int AccountCode = 0;    // 1..99
  int AccountRecord = 0;  // ACCOUNTS.DAT record of account 200800 + code; 0: none, not posted
  int64_t Amount = 0;     // cents
};

// A contribution to file.
struct ContributionFiling {
  int EnvelopeRecord = 0;       // the giver's ENV.NDX record
  int Envelope = 0;             // the envelope number, for the journal's description
  std::string Date;             // MMDDYY the contribution was given
  std::string Check = "00000";  // five characters, "00000" cash
  std::string FiledOn;          // MMDDYY of the filing: the journal's posting date
  std::vector<FilingLine> Lines;
};

// Files `c` under transaction counters.LastTransaction + 1: the chain appended (AppendContribution,
// with `entry` the giver's ENV.NDX entry, its chain start set when the chain begins), the total
// posted to account 100000, then each line to its account and, with the ledger journal, to its
// journal record; last the counters. Returns the counters after the filing. Refuses (Refusal,
// nothing written) when a number does not fit a field or MEMCON.DAT is full; throws RunTimeError
// on a file error. `last_block`: the record of the chain's last block as the caller knows it,
// given on to AppendContribution (which sets it to the chain's end after the filing).
FilingCounters PostContribution(const ContributionFiles& files, const FilingCounters& counters,
                                EnvelopeIndexEntry& entry, const ContributionFiling& c,
                                int* last_block = nullptr);

// A filed contribution found to be reversed: the blocks of the giver's chain with its slots
// cancelled ("00000000"), and one line per slot with the amount negated.
struct Reversal {
  std::vector<ChainBlock> Changed;
  std::vector<FilingLine> Lines;
  std::string Date;  // the date of its last slot: the date of the postings and journal records
};

// Finds transaction `transaction` in the chain from `first_block` (up to the block whose last slot
// lies beyond it). Lines empty when the chain holds none of it. Reads only; throws RunTimeError as
// ReadChain.
Reversal FindReversal(RandomFile& memcon, RandomFile& accounts, int first_block, int transaction);

// Files `reversal` (not empty): the cancelled blocks written, each line's amount posted to its
// account and, with the ledger journal, to a journal record under the next transaction number,
// with `filed_on` as posting date and "CORRECTION - #" + `corrected` (the number as typed) as
// description; their sum to account 100000; last the counters. Returns the counters after it.
// Refuses (Refusal, nothing written) when a number does not fit; throws RunTimeError on a file
// error.
FilingCounters PostReversal(const ContributionFiles& files, const FilingCounters& counters,
                            const Reversal& reversal, std::string_view filed_on,
                            std::string_view corrected);

}  // namespace pews
