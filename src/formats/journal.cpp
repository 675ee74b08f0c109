/*
 * Converts the journal's counter record and its posting lines between bytes and structs, and
 * builds the posting line for one contribution. Reading starts with the header, since
 * LastJournalRecord bounds the records that follow. ContributionJournalRecord returns a record
 * without writing it, and nothing here advances the counters, so the caller must do both.
 */
#include "formats/journal.h"

#include <algorithm>

#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews {

std::string JournalName(const FileSet& set) {
  return set.Data(set.LedgerJournal ? kTransdatDat : kTransconDat);
}

JournalHeader JournalHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kJournalRecordLength);
  // A header not yet written (the hole before a new file's first records) reads as NULs: its
  // kept bytes are blank.
  std::string rest = r.substr(12);
  std::replace(rest.begin(), rest.end(), '\0', ' ');
  return {static_cast<int>(FieldValue(kJournalLastRecordField.In(r))),
          static_cast<int>(FieldValue(kJournalLastTransactionField.In(r))), rest};
}

bool ReadableCounters(std::string_view record) {
  if (record.size() < kJournalLastTransactionField.Offset + kJournalLastTransactionField.Width) {
    return false;
  }
  for (const TextField& field : {kJournalLastRecordField, kJournalLastTransactionField}) {
    const std::string_view text = field.In(record);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;  // blank: 0, as a new journal's
    const size_t end = text.find_last_not_of(' ') + 1;
    // Between the outer blanks only digits may stand: " 42   " passes, while "4 2", "-1" and NUL
    // bytes fail, although JournalHeader::Decode reads a header of NULs as zero counters.
    for (size_t i = first; i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
  }
  return true;
}

std::string JournalHeader::Encode() const {
  return NumberText(LastJournalRecord, 6) + NumberText(LastTransaction, 6) + FitRecord(Rest, 61);
}

JournalRecord JournalRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kJournalRecordLength);
  JournalRecord j;
  DecodeFields(r, kJournalFields, j);
  return j;
}

std::string JournalRecord::Encode() const {
  std::string r(kJournalRecordLength, ' ');
  EncodeFields(*this, kJournalFields, r);
  return r;
}

int64_t JournalRecord::AmountCents() const { return FieldValue(Amount); }

std::string EnvelopeDescription(int envelope) { return "ENV:" + IntegerToText(envelope); }

JournalRecord ContributionJournalRecord(std::string_view today, std::string_view date,
                                        int64_t cents, int account_code,
                                        std::string_view check_number, std::string_view description,
                                        int transaction_number) {
  // NumberText alone would accept -1, which fits in five characters, so the lower bound has to be
  // tested here.
  if (transaction_number < 0 || transaction_number > kLastTransactionNumber) {
    throw FieldOverflow{{"TRANSACTION NUMBERS ARE USED UP (AT MOST 99999)"}};
  }
  JournalRecord j;
  j.PostingDate = Fit(today, 6);
  j.ContributionDate = Fit(date, 6);
  j.Reference = "000000";
  j.Amount = AmountText(cents);
  j.DebitAccount = "100000";
  // Code 7 gives 200807; a code above 99 throws, which keeps the account at six characters.
  j.CreditAccount = "2008" + ZeroPadded(account_code, 2);
  j.CheckNumber = Fit(check_number, 5);
  j.Description = Fit(description, 20);
  j.TransactionNumber = NumberText(transaction_number, 5);
  j.Kind = std::string(1, kContributionKind);
  return j;
}

JournalHeader ReadJournalHeader(RandomFile& journal) {
  if (journal.RecordCount() < 1) return {};
  return JournalHeader::Decode(journal.Get(1));
}

void WriteJournalHeader(RandomFile& journal, const JournalHeader& header) {
  // Encode runs before Put, so a counter that does not fit throws with record 1 untouched. To keep
  // bytes 13-73, pass a header that was read from this file.
  journal.Put(1, header.Encode());
}

std::vector<JournalRecord> ReadJournalRecords(RandomFile& journal) {
  // LastJournalRecord is a record number, not a count: 5 means the four records 2 to 5, and 0
  // gives an empty list.
  const int last = std::min(ReadJournalHeader(journal).LastJournalRecord, journal.RecordCount());
  std::vector<JournalRecord> records;
  for (int record = 2; record <= last; ++record) {
    records.push_back(JournalRecord::Decode(journal.Get(record)));
  }
  return records;
}

}  // namespace pews
