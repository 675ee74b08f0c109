/*
 * Stores deposit entries and giving totals in two spool files, so that a later run can load them
 * or cancel one. In both files record 1 holds the number of the last record in use and entries
 * start at record 2; the private helpers read and set that number for either file through a
 * HeaderCount. Saving appends deposit entries but merges totals by account code, and loading does
 * the same to the lists in memory. A transaction key of 0 marks a cancelled entry, which stays in
 * its place.
 */
#include "formats/spool.h"

#include <algorithm>
#include <cmath>

#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews {
namespace {

// The MBF bytes of `value`, or `kept` when they already hold it (so a record read and written
// again keeps its bytes).
std::string MbfDoubleBytes(double value, const std::string& kept) {
  if (kept.size() == 8 && DecodeMbfDouble(kept.data()) == value) return kept;
  return MakeMbfDouble(value);
}

// `amount` is in cents already; this only rounds it to a whole number, halves away from zero.
int64_t Cents(double amount) { return static_cast<int64_t>(std::llround(amount)); }

// Both spool files count their last record in use in the header, record 1, in `field`.
struct HeaderCount {
  TextField Field;
  size_t Length;  // of the header record
};
constexpr HeaderCount kDepslipCount{kDepslipLastRecordField, kDepslipRecordLength};
constexpr HeaderCount kGivsumCount{kGivsumLastRecordField, kGivsumRecordLength};

// Gives 1 when there are no entries, so that adding one leads to record 2. A header of 9 in a file
// of 6 records gives 6, and a header of 0 or blank gives 1. The smaller value is chosen in 64
// bits, before the narrowing to int.
int LastInUse(RandomFile& file, const HeaderCount& count) {
  if (file.RecordCount() < 1) return 1;
  // Entries start at record 2; a header that lies past the end is held to the file.
  const int64_t header_value = FieldValue(count.Field.In(file.Get(1)));
  const int64_t last = std::min<int64_t>(header_value, std::max(file.RecordCount(), 1));
  return last < 2 ? 1 : static_cast<int>(last);
}

// The header as it is (blank for a new file), so that its unused bytes are kept.
std::string HeaderRecord(RandomFile& file, const HeaderCount& count) {
  return file.RecordCount() >= 1 ? file.Get(1) : std::string(count.Length, ' ');
}

// Sets the count of `header` to `last` (0 when no entry is in use).
void SetLastInUse(std::string& header, const HeaderCount& count, int last) {
  header.replace(count.Field.Offset, count.Field.Width,
                 NumberText(last < 2 ? 0 : last, count.Field.Width));
}

}  // namespace

// 65535 stays 65535, 65536 becomes 1 and 99999 becomes 34464. Keys from 1 to 65535 map to
// themselves, so an entry loaded with its key as transaction number keeps that key when it is
// saved again.
int DepositTransactionKey(int transaction_number) {
  if (transaction_number < 0 || transaction_number > 99999) {
    throw FieldOverflow{{"TRANSACTION NUMBERS ARE USED UP (AT MOST 99999)"}};
  }
  if (transaction_number == 0) return 0;
  return (transaction_number - 1) % 65535 + 1;
}

DepslipRecord DepslipRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kDepslipRecordLength);
  DepslipRecord d;
  d.CheckNumber = r.substr(0, 5);
  d.AmountBytes = r.substr(5, 8);
  d.Amount = DecodeMbfDouble(d.AmountBytes.data());
  d.EnvelopeNumber = DecodeInt16(r.data() + 13);
  // The cast undoes the sign of the stored integer: key 40000 is held as -25536 and reads back as
  // 40000.
  d.TransactionKey = static_cast<uint16_t>(DecodeInt16(r.data() + 15));
  return d;
}

std::string DepslipRecord::Encode() const {
  // The four blanks only make room for the two integers written over them at 13 and 15; 5 + 8 + 4
  // gives the 17 bytes.
  std::string r = Fit(CheckNumber, 5) + MbfDoubleBytes(Amount, AmountBytes) + "    ";
  EncodeInt16(r.data() + 13, static_cast<int16_t>(EnvelopeNumber));
  EncodeInt16(r.data() + 15, static_cast<int16_t>(static_cast<uint16_t>(TransactionKey)));
  return r;
}

DepslipRecord DepslipRecord::From(const DepositEntry& entry) {
  DepslipRecord d;
  d.CheckNumber = NumberText(entry.CheckNumber, 5);
  d.Amount = static_cast<double>(entry.Amount);
  d.AmountBytes = MakeMbfDouble(d.Amount);
  d.EnvelopeNumber = entry.EnvelopeNumber;
  d.TransactionKey = DepositTransactionKey(entry.TransactionNumber);
  return d;
}

DepositEntry DepslipRecord::ToEntry() const {
  return {EnvelopeNumber, static_cast<int>(FieldValue(CheckNumber)), Cents(Amount), TransactionKey};
}

GivsumRecord GivsumRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kGivsumRecordLength);
  GivsumRecord g;
  g.AccountCode = r.substr(0, 2);
  g.AmountBytes = r.substr(2, 8);
  g.Amount = DecodeMbfDouble(g.AmountBytes.data());
  return g;
}

std::string GivsumRecord::Encode() const {
  return Fit(AccountCode, 2) + MbfDoubleBytes(Amount, AmountBytes);
}

int LastDepslipRecord(RandomFile& depslip) { return LastInUse(depslip, kDepslipCount); }

int LastGivsumRecord(RandomFile& givsum) { return LastInUse(givsum, kGivsumCount); }

void SaveDepositEntries(RandomFile& depslip, RandomFile& givsum,
                        const std::vector<DepositEntry>& run_list,
                        const std::vector<GivingTotal>& giving_totals) {
  // Every entry is converted before the first write, so a transaction number that does not fit
  // leaves both files unchanged.
  std::vector<DepslipRecord> slips;
  for (const DepositEntry& e : run_list) slips.push_back(DepslipRecord::From(e));

  std::string header = HeaderRecord(depslip, kDepslipCount);
  std::string total_header = HeaderRecord(givsum, kGivsumCount);
  int last = LastDepslipRecord(depslip);
  SetLastInUse(header, kDepslipCount, last + static_cast<int>(slips.size()));
  // Entries go in before the header. Until an existing header is rewritten, its old count keeps
  // readers from the new records.
  for (const DepslipRecord& d : slips) depslip.Put(++last, d.Encode());
  depslip.Put(1, header);

  int last_total = LastGivsumRecord(givsum);
  for (const GivingTotal& t : giving_totals) {
    bool merged = false;
    // Codes are matched by numeric value, not as text. `last_total` grows with each append, so a
    // code repeated in `giving_totals` is merged into the entry just added.
    for (int record = 2; record <= last_total && !merged; ++record) {
      GivsumRecord g = GivsumRecord::Decode(givsum.Get(record));
      if (FieldValue(g.AccountCode) != t.AccountCode) continue;
      // AmountBytes still holds the old amount here; Encode sees that it no longer decodes to
      // Amount and makes new bytes.
      g.Amount += static_cast<double>(t.Amount);
      givsum.Put(record, g.Encode());
      merged = true;
    }
    if (merged) continue;
    GivsumRecord g;
    std::string code = IntegerToText(t.AccountCode);
    // The field has two characters, so only the end of the text is kept: 12 gives "12" with or
    // without a leading blank. The size test covers a text shorter than two.
    g.AccountCode = code.substr(code.size() >= 2 ? code.size() - 2 : 0);
    g.Amount = static_cast<double>(t.Amount);
    g.AmountBytes = MakeMbfDouble(g.Amount);
    givsum.Put(++last_total, g.Encode());
  }
  SetLastInUse(total_header, kGivsumCount, last_total);
  givsum.Put(1, total_header);
}

void AddGivingTotal(std::vector<GivingTotal>& totals, int code, int64_t amount) {
  for (GivingTotal& t : totals) {
    if (t.AccountCode == code) {
      t.Amount += amount;
      return;
    }
  }
  totals.push_back(GivingTotal{code, amount});
}

// Cancelled entries are loaded too, with transaction number 0. The spool counts are left as they
// are, so handing the same lists back to SaveDepositEntries would store the entries twice and add
// the totals again.
void LoadDepositEntries(RandomFile& depslip, RandomFile& givsum,
                        std::vector<DepositEntry>& run_list,
                        std::vector<GivingTotal>& giving_totals) {
  const int last = LastDepslipRecord(depslip);
  for (int record = 2; record <= last; ++record) {
    run_list.push_back(DepslipRecord::Decode(depslip.Get(record)).ToEntry());
  }
  const int last_total = LastGivsumRecord(givsum);
  for (int record = 2; record <= last_total; ++record) {
    const GivsumRecord g = GivsumRecord::Decode(givsum.Get(record));
    AddGivingTotal(giving_totals, static_cast<int>(FieldValue(g.AccountCode)), Cents(g.Amount));
  }
}

bool CancelSavedDeposit(RandomFile& depslip, int transaction_number) {
  const int key = DepositTransactionKey(transaction_number);
  // Without this test, 0 would match an entry that is already cancelled and be reported as a
  // success.
  if (key == 0) return false;
  const int last = LastDepslipRecord(depslip);
  for (int record = 2; record <= last; ++record) {
    DepslipRecord d = DepslipRecord::Decode(depslip.Get(record));
    if (d.TransactionKey != key) continue;
    // Only the key changes: the amount stays in the record, and GIVSUM.SPL is not touched.
    d.TransactionKey = 0;
    depslip.Put(record, d.Encode());
    return true;
  }
  return false;
}

}  // namespace pews
