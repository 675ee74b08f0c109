/*
 * Turns the header and account records of the accounts file into structs of field texts and back,
 * and gives the numeric values of those texts. Fields stay as text between Decode and Encode, and
 * the value methods parse them on request. The account layout comes from shared field and slot
 * tables, so reading and writing use the same places. Also here are the texts for posted amounts,
 * the choice of section head and the reads and writes of single records.
 */
#include "formats/accounts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/account_bytes.h"
#include "formats/field_text.h"
#include "formats/record_layout.h"
#include "formats/right_text.h"
#include "platform/coding.h"

namespace pews {

using account_bytes::kLinkWidth;
using account_bytes::kReservedWidth;
using account_bytes::LinkValue;
using account_bytes::SlotIndex;

// The parts are 6, 5, 5 and 251 bytes long, the widths Encode puts back; Rest carries the
// remaining bytes through unchanged.
AccountsHeader AccountsHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kAccountsRecordLength);
  return {r.substr(0, 6), r.substr(6, 5), r.substr(11, 5), r.substr(16)};
}
std::string AccountsHeader::Encode() const {
  return Fit(LastRecord, 6) + Fit(Reserved, 5) + Fit(FirstByName, 5) + Fit(Rest, 251);
}
// The clamp keeps a damaged count within int and never negative.
int AccountsHeader::LastRecordValue() const {
  return static_cast<int>(std::clamp<int64_t>(FieldValue(LastRecord), 0, 999999));
}
// A value outside 0..99999 comes back as -1, which ChainWalk refuses as a record number.
int AccountsHeader::FirstByNameValue() const { return LinkValue(FirstByName); }
void AccountsHeader::SetLastRecord(int record) { LastRecord = RightAligned(record, 6); }
void AccountsHeader::SetFirstByName(int record) { FirstByName = RightAligned(record, kLinkWidth); }

AccountRecord::AccountRecord() {
  MonthAmounts.fill(std::string(kAccountAmountWidth, ' '));
  BudgetAmounts.fill(std::string(kAccountAmountWidth, ' '));
}

// Balances and reserved fields get a right-aligned 0, while the month and budget slots keep the
// blanks the constructor gave them.
AccountRecord AccountRecord::NewAccount(std::string_view number, std::string_view name,
                                        int next_by_number, int next_by_name) {
  AccountRecord a;
  a.AccountNumber = Fit(number, kAccountNumberWidth);
  a.AccountName = Fit(name, kAccountNameWidth);
  a.SetNextByNumber(next_by_number);
  a.SetNextByName(next_by_name);
  a.BeginningBalance = std::string(kAccountAmountWidth - 1, ' ') + "0";
  a.CurrentBalance = std::string(kAccountAmountWidth - 1, ' ') + "0";
  const std::string zero = std::string(kReservedWidth - 1, ' ') + "0";
  a.Reserved1 = a.Reserved2 = a.Reserved3 = a.Reserved4 = zero;
  a.BudgetType = "A";
  a.FundNumber = "00";
  return a;
}

AccountRecord AccountRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kAccountsRecordLength);
  AccountRecord a;
  DecodeFields(r, kAccountFields, a);
  DecodeSlots(r, kMonthAmountSlots, a);
  DecodeSlots(r, kBudgetAmountSlots, a);
  return a;
}

// Starts from blanks, so a byte that no table covers is written as a blank.
std::string AccountRecord::Encode() const {
  std::string out(kAccountsRecordLength, ' ');
  EncodeFields(*this, kAccountFields, out);
  EncodeSlots(*this, kMonthAmountSlots, out);
  EncodeSlots(*this, kBudgetAmountSlots, out);
  return out;
}

int AccountRecord::NextByNumberValue() const { return LinkValue(NextByNumber); }
int AccountRecord::NextByNameValue() const { return LinkValue(NextByName); }
void AccountRecord::SetNextByNumber(int record) { NextByNumber = RightAligned(record, kLinkWidth); }
void AccountRecord::SetNextByName(int record) { NextByName = RightAligned(record, kLinkWidth); }
int64_t AccountRecord::BeginningCents() const { return FieldValue(BeginningBalance); }
int64_t AccountRecord::CurrentCents() const { return FieldValue(CurrentBalance); }
// The month is the calendar month, 1 to 12; SlotIndex throws for others before the array is
// touched.
int64_t AccountRecord::MonthCents(int month) const {
  return FieldValue(MonthAmounts[SlotIndex(month)]);
}
int64_t AccountRecord::BudgetCents(int position) const {
  return FieldValue(BudgetAmounts[SlotIndex(position)]);
}
int AccountRecord::FundValue() const { return static_cast<int>(FieldValue(FundNumber)); }

// Catches the general overflow to throw it again with a message that names the balance.
std::string BalanceText(int64_t cents) {
  try {
    return NumberText(cents, kAccountAmountWidth);
  } catch (const FieldOverflow&) {
    throw FieldOverflow{{"ACCOUNT BALANCE TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
}

// A positive amount loses its sign place, so digits may fill the whole width; a negative one needs
// that place for its minus.
std::string SlotText(int64_t cents) {
  const std::string text = cents > 0 ? IntegerToText(cents).substr(1) : IntegerToText(cents);
  if (text.size() > static_cast<size_t>(kAccountAmountWidth)) {
    throw FieldOverflow{{"MONTH AMOUNT TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
  // The length check above must come first, as this unsigned subtraction would wrap for a longer
  // text.
  return std::string(kAccountAmountWidth - text.size(), ' ') + text;
}

// Compares as text, which matches numeric order for six-digit numbers. 200805 passes one bound and
// gives record 3; 800000 passes all three and gives record 5.
int SectionHeadFor(std::string_view number) {
  return kFirstSectionHead + (number >= "200000" ? 1 : 0) + (number >= "400000" ? 1 : 0) +
         (number >= "800000" ? 1 : 0);
}

// The list holds six-character numbers with one separator between them, so steps of seven keep a
// match from straddling two entries.
bool IsHeadingAccount(std::string_view number) {
  if (number.size() != static_cast<size_t>(kAccountNumberWidth)) return false;
  const std::string_view list = kHeadingAccounts;
  for (size_t at = 0; at < list.size(); at += kAccountNumberWidth + 1) {
    if (list.substr(at, kAccountNumberWidth) == number) return true;
  }
  return false;
}

AccountRecord ReadAccount(RandomFile& accounts, int record) {
  return AccountRecord::Decode(accounts.Get(record));
}
// Replaces the whole record, so pass an account read after the latest change to it; an older copy
// would put old links and amounts back.
void WriteAccount(RandomFile& accounts, int record, const AccountRecord& account) {
  accounts.Put(record, account.Encode());
}
AccountsHeader ReadAccountsHeader(RandomFile& accounts) {
  return AccountsHeader::Decode(accounts.Get(1));
}
void WriteAccountsHeader(RandomFile& accounts, const AccountsHeader& header) {
  accounts.Put(1, header.Encode());
}

}  // namespace pews
