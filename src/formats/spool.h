#pragma once
// The spool files that carry a bank deposit slip and a giving summary from one run of
// contribution entry to a later one: DEPSLIP.SPL (one contribution a record) and GIVSUM.SPL (one
// account code's total a record), each with the last record in use in record 1.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_text.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kDepslipSpl = "DEPSLIP.SPL";
inline constexpr const char* kGivsumSpl = "GIVSUM.SPL";
inline constexpr int kDepslipRecordLength = 17;
inline constexpr int kGivsumRecordLength = 10;

// A contribution of the run's deposit list (RunList).
struct DepositEntry {
  int EnvelopeNumber = 0;
  int CheckNumber = 0;        // 0 = cash
  int64_t Amount = 0;         // cents
  int TransactionNumber = 0;  // 0 = cancelled by a correction
  bool operator==(const DepositEntry&) const = default;
};
// A total of the giving summary (GivingTotals).
struct GivingTotal {
  int AccountCode = 0;
  int64_t Amount = 0;  // cents
  bool operator==(const GivingTotal&) const = default;
};
// Adds `amount` to the total of `code` in `totals`, appending a new pair for a new code.
void AddGivingTotal(std::vector<GivingTotal>& totals, int code, int64_t amount);

// The transaction number as DEPSLIP.SPL's 2-byte integer holds it. Numbers up to 32767 are
// themselves; larger ones (up to 99999) are kept as the 16-bit pattern of ((t - 1) mod 65535)
// + 1, read back unsigned, so no number becomes 0 (the mark of a cancelled entry) and a
// correction finds its entry by the same key. Throws FieldOverflow above 99999.
int DepositTransactionKey(int transaction_number);

// DEPSLIP.SPL record 1: 1-5 the last record in use (text number, 0 or blank = none), 6-17 kept.
inline constexpr TextField kDepslipLastRecordField{0, 5};
// Records 2 and up: 17 bytes.
//   1-5 CheckNumber: STR$, rightmost five characters (0 = cash)  6-13 Amount: cents, MBF double
//   14-15 EnvelopeNumber (integer)  16-17 TransactionNumber (integer, see DepositTransactionKey)
struct DepslipRecord {
  std::string CheckNumber = std::string(5, ' ');
  double Amount = 0;
  int EnvelopeNumber = 0;
  int TransactionKey = 0;                          // 0..65535
  std::string AmountBytes = std::string(8, '\0');  // as read; written again while Amount is kept
  static DepslipRecord Decode(std::string_view record);
  std::string Encode() const;                            // exactly 17 bytes
  static DepslipRecord From(const DepositEntry& entry);  // throws FieldOverflow
  DepositEntry ToEntry() const;                          // TransactionNumber: the key as held
};

// GIVSUM.SPL record 1: 1-2 kept, 3-10 the last record in use (text number, 0 or blank = none).
inline constexpr TextField kGivsumLastRecordField{2, 8};
// Records 2 and up: 10 bytes.
//   1-2 AccountCode: STR$ of the code, rightmost two characters  3-10 Amount: cents, MBF double
struct GivsumRecord {
  std::string AccountCode = "  ";
  double Amount = 0;
  std::string AmountBytes = std::string(8, '\0');
  static GivsumRecord Decode(std::string_view record);
  std::string Encode() const;  // exactly 10 bytes
};

// The last record in use from each header (1 when there are no entries).
int LastDepslipRecord(RandomFile& depslip);
int LastGivsumRecord(RandomFile& givsum);

// Appends every entry of `run_list` to DEPSLIP.SPL after its last record, and adds each total of
// `giving_totals` to the GIVSUM.SPL entry of the same code or appends it; rewrites both headers
// last. Throws FieldOverflow (before writing) for a transaction number above 99999, RunTimeError
// on a file error.
void SaveDepositEntries(RandomFile& depslip, RandomFile& givsum,
                        const std::vector<DepositEntry>& run_list,
                        const std::vector<GivingTotal>& giving_totals);
// Appends the saved contributions (records 2 to the last in use, never beyond the end of the
// file) to `run_list` and merges the saved totals into `giving_totals` by account code (new codes
// after the others). Reads only.
void LoadDepositEntries(RandomFile& depslip, RandomFile& givsum,
                        std::vector<DepositEntry>& run_list,
                        std::vector<GivingTotal>& giving_totals);
// Takes transaction `transaction_number` off the saved slip: the first entry (records 2 to the
// last in use) with that number gets transaction number 0. False when there is none.
bool CancelSavedDeposit(RandomFile& depslip, int transaction_number);

}  // namespace pews
