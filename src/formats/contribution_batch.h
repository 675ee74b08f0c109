#pragma once
// Many contributions filed at once into a contribution file without blocks, as a year made in
// one go (the sample church) files them: each contribution exactly as PostContribution would file
// it after the ones before, the files changed in memory and each written once at the end.
//
// What the files hold afterwards is what filing the same contributions one by one with
// PostContribution leaves: the same chains and blocks, chain starts in ENV.NDX, amounts posted
// to the same account fields, journal records and counters. Only the work differs: each giver's
// chain end is known, the slots are laid into the block's bytes by the slot field table, the
// amounts are summed per account and month and posted once, the counters written once.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/contribution_filing.h"
#include "platform/file_image.h"

namespace pews {

class ContributionBatch {
 public:
  // Reads the files (each whole, once) and their counters. Throws Refusal when MEMCON.DAT holds
  // more than its header; RunTimeError on a file error. The files outlive the batch.
  explicit ContributionBatch(const ContributionFiles& files);

  // Files `c` for `entry` (the giver's ENV.NDX entry, at record c.EnvelopeRecord; its chain start
  // set when the chain begins) under the next transaction number, in memory. Refuses as
  // PostContribution does, before anything of this contribution is kept: FieldOverflow,
  // FileFull; RunTimeError 63 for an account record below 2 or a chain the batch did not start,
  // 5 for a date whose month is not 1..12. Returns the counters after it.
  FilingCounters File(EnvelopeIndexEntry& entry, const ContributionFiling& c);

  const FilingCounters& Counters() const { return counters_; }

  // Posts the summed amounts and writes every file once: the blocks, ENV.NDX, ACCOUNTS.DAT, the
  // journal, the counters in the headers. Throws FieldOverflow, before anything is written, when
  // a counter does not fit the journal's header (the routine refuses the filing that makes it
  // so); RunTimeError on a file error.
  void Save();

 private:
  // An amount field of an account as the filings so far leave it, and the largest value up to
  // which every value above 0 is known to fit it (its text no longer than one that fit).
  struct AccountField {
    int64_t Value = 0;
    int64_t Fits = 0;
  };
  // One account record: its balance and month fields as posted so far (read at its first
  // posting), and what the filings add to each month.
  struct AccountSums {
    bool Read = false;
    AccountField Balance;
    AccountField Month[12];
    int64_t Added[12] = {};
    bool Posted[12] = {};
  };
  // Where a chain ends: its last block and the slots in use there.
  struct ChainEnd {
    int Record = 0;
    int Used = 0;
  };

  // A filing's postings to one account record, made on copies of its two fields (all of a
  // filing's postings go to one month) and kept only when the filing is.
  struct Pending {
    int Record = 0;
    AccountField Balance;
    AccountField Month;
    int64_t Added = 0;
  };
  // The sums of account record `record`, its fields read at the first posting.
  AccountSums& Sums(int record);
  // `cents` posted to account record `record` in `month` as a pending posting, refused as
  // PostAmountToRecord refuses it (FieldOverflow; RunTimeError 5 for a month outside 1..12).
  void Post(int record, int64_t cents, int month);
  static void CheckField(AccountField& field, int64_t value, std::string (*text)(int64_t));
  // A new block at the record after the last, all blank, ending its chain; its record.
  int NewBlock();
  char* Block(int record) {
    return blocks_.data() + static_cast<size_t>(record - kFirstBlock) * kMemconRecordLength;
  }

  RandomFile& memcon_file_;
  FileBuffer memcon_;  // its header
  FileBuffer env_;
  FileBuffer accounts_;
  FileBuffer journal_;
  bool ledger_;
  FilingCounters counters_;
  int allocation_ = kFirstBlock;   // as MEMCON.DAT's header had it
  bool filed_ = false;             // a contribution was filed: the counters are written
  std::string empty_block_;        // a block of blank slots that ends its chain
  std::string blocks_;             // records 2, 3, ... as they will stand
  std::vector<ChainEnd> chains_;   // by ENV.NDX record
  std::vector<AccountSums> sums_;  // by ACCOUNTS.DAT record
  std::vector<Pending> pending_;   // the postings of the filing in hand
  std::string month_of_;           // the date whose month is month_
  int month_ = 0;
};

}  // namespace pews
