#pragma once
// The contribution journal: TRANSCON.DAT, or the general ledger journal TRANSDAT.DAT with the
// ledger option, both of 73-byte records. Record 1 holds the counters; only TRANSDAT.DAT receives
// journal records (2 and up), TRANSCON.DAT keeps its counters alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/record_layout.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kTransconDat = "TRANSCON.DAT";
inline constexpr const char* kTransdatDat = "TRANSDAT.DAT";
inline constexpr int kJournalRecordLength = 73;
inline constexpr char kContributionKind = '6';
inline constexpr int kLastTransactionNumber = 99999;  // five digits in MEMCON.DAT's slots

// DataPath + the journal in use.
std::string JournalName(const FileSet& set);

// Record 1: 73 bytes.
//   1-6 LastJournalRecord (text number, 0 = empty)  7-12 LastTransaction (text number)
//   13-73 kept (blank)
inline constexpr TextField kJournalLastRecordField{0, 6};
inline constexpr TextField kJournalLastTransactionField{6, 6};
struct JournalHeader {
  int LastJournalRecord = 0;
  int LastTransaction = 0;
  std::string Rest = std::string(61, ' ');
  static JournalHeader Decode(std::string_view record);
  std::string Encode() const;  // exactly 73 bytes; throws FieldOverflow past 6 characters
};

// Whether both counters of header record `record` are numbers as the programs write them
// (digits with blanks before or after, or all blank for 0): a header that is not cannot say
// which numbers are given out already.
bool ReadableCounters(std::string_view record);

// Records 2 and up: 73 bytes.
//   1-6 PostingDate  7-12 ContributionDate  13-18 Reference ("000000")  19-26 Amount (cents,
//   zero-padded)  27-32 DebitAccount  33-38 CreditAccount  39-43 CheckNumber ("00000" cash)
//   44-63 Description  64-68 TransactionNumber (text, rightmost 5)  69 Kind ("6")  70-73 kept
struct JournalRecord {
  std::string PostingDate = std::string(6, ' ');
  std::string ContributionDate = std::string(6, ' ');
  std::string Reference = std::string(6, ' ');
  std::string Amount = std::string(8, ' ');
  std::string DebitAccount = std::string(6, ' ');
  std::string CreditAccount = std::string(6, ' ');
  std::string CheckNumber = std::string(5, ' ');
  std::string Description = std::string(20, ' ');
  std::string TransactionNumber = std::string(5, ' ');
  std::string Kind = " ";
  std::string Rest = std::string(4, ' ');
  static JournalRecord Decode(std::string_view record);
  std::string Encode() const;  // exactly 73 bytes
  int64_t AmountCents() const;
};

// The fields of records 2 and up, in record order. On disk: keep.
// clang-format off
inline constexpr RecordField<JournalRecord> kJournalFields[] = {
    {"PostingDate", 0, 6, &JournalRecord::PostingDate},
    {"ContributionDate", 6, 6, &JournalRecord::ContributionDate},
    {"Reference", 12, 6, &JournalRecord::Reference},
    {"Amount", 18, 8, &JournalRecord::Amount},
    {"DebitAccount", 26, 6, &JournalRecord::DebitAccount},
    {"CreditAccount", 32, 6, &JournalRecord::CreditAccount},
    {"CheckNumber", 38, 5, &JournalRecord::CheckNumber},
    {"Description", 43, 20, &JournalRecord::Description},
    {"TransactionNumber", 63, 5, &JournalRecord::TransactionNumber},
    {"Kind", 68, 1, &JournalRecord::Kind},
    {"Rest", 69, 4, &JournalRecord::Rest},
};
// clang-format on

// A contribution line's journal record: posting date `today`, the contribution date, "000000",
// the amount (zero-padded; a negative one as "-" and seven digits), debit "100000", credit
// "2008" + the code, the check number text (five characters, "00000" cash, blank for a
// correction), the description ("ENV:" + STR$(envelope), or "CORRECTION - #" + number) and the
// transaction number. Throws FieldOverflow for an amount or number that does not fit.
JournalRecord ContributionJournalRecord(std::string_view today, std::string_view date,
                                        int64_t cents, int account_code,
                                        std::string_view check_number, std::string_view description,
                                        int transaction_number);
// "ENV:" followed by the envelope number as text (" 12").
std::string EnvelopeDescription(int envelope);

// Reads record 1; an empty file reads as zero counters.
JournalHeader ReadJournalHeader(RandomFile& journal);
// Rewrites record 1 with the counters, keeping its other bytes.
void WriteJournalHeader(RandomFile& journal, const JournalHeader& header);
// The journal records 2..LastJournalRecord, never beyond the end of the file.
std::vector<JournalRecord> ReadJournalRecords(RandomFile& journal);

}  // namespace pews
