#pragma once
// ACCOUNTS.DAT, the chart of accounts: record 1 the header, records 2 to 5 the section heads
// 100000, 200000, 400000 and 800000, then the accounts in order of creation, threaded on a chain
// in number order and a chain in name order. Here are the records and their layout, the texts of
// their amounts, and the reading and writing of one record. The walks of the two chains and the
// finds are in account_chains.h, the appending, renaming and deleting of accounts in
// account_edits.h, the posting of an amount in account_postings.h, a new file in
// account_creation.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/field_text.h"
#include "formats/record_layout.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kAccountsDat = "ACCOUNTS.DAT";
inline constexpr int kAccountsRecordLength = 267;
inline constexpr int kAccountNumberWidth = 6;
inline constexpr int kAccountNameWidth = 20;
inline constexpr int kAmountSlots = 12;
inline constexpr int kAccountAmountWidth = 8;
inline constexpr int kLastAccountRecord = 9999;  // a link holds a blank and four digits
// The section heads and the records they stand in.
inline constexpr int kFirstSectionHead = 2;  // 100000
inline constexpr int kIncomeHead = 3;        // 200000
inline constexpr int kExpenseHead = 4;       // 400000
inline constexpr int kPayeeHead = 5;         // 800000
// The heading accounts that are never entered, edited or deleted and that split deletion ranges.
inline constexpr const char* kHeadingAccounts = "100000|101000|102000|103000|200000|400000|800000";
inline constexpr const char* kFirstPayeeAccount = "800000";
// Contribution accounts are "2008" followed by the two-digit code.
inline constexpr int kContributionAccountBase = 200800;
// Separate groups of the name chain that one deletion run may fall into.
inline constexpr int kNameGroupLimit = 99;

// Record 1: 267 bytes.
//   1-6 LastRecord (highest record in use, right-aligned)  7-11 kept  12-16 FirstByName
//   17-267 kept
struct AccountsHeader {
  std::string LastRecord = std::string(6, ' ');
  std::string Reserved = std::string(5, ' ');
  std::string FirstByName = std::string(5, ' ');
  std::string Rest = std::string(251, ' ');

  static AccountsHeader Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                             // exactly 267 bytes
  int LastRecordValue() const;
  int FirstByNameValue() const;
  void SetLastRecord(int record);   // throws FieldOverflow past 6 characters
  void SetFirstByName(int record);  // throws FieldOverflow past 5 characters
};

// Records 2 and up: 267 bytes.
//   1-6 AccountNumber  7-26 AccountName  27-31 NextByNumber  32-36 NextByName
//   37-44 BeginningBalance  45-52 CurrentBalance
//   53-148 MonthAmounts(1..12), calendar month m at byte 53 + 8(m-1)
//   149-153 Reserved1  154-158 Reserved2
//   159-254 BudgetAmounts(1..12), month k of the fiscal year at byte 159 + 8(k-1)
//   255-259 Reserved3  260-264 Reserved4  265 BudgetType ("A" or "M")  266-267 FundNumber
// Amounts are whole cents as text, read by their value whatever their alignment (blank = 0).
struct AccountRecord {
  std::string AccountNumber = std::string(6, ' ');
  std::string AccountName = std::string(20, ' ');
  std::string NextByNumber = std::string(5, ' ');
  std::string NextByName = std::string(5, ' ');
  std::string BeginningBalance = std::string(8, ' ');
  std::string CurrentBalance = std::string(8, ' ');
  std::array<std::string, kAmountSlots> MonthAmounts;
  std::string Reserved1 = std::string(5, ' ');
  std::string Reserved2 = std::string(5, ' ');
  std::array<std::string, kAmountSlots> BudgetAmounts;
  std::string Reserved3 = std::string(5, ' ');
  std::string Reserved4 = std::string(5, ' ');
  std::string BudgetType = " ";
  std::string FundNumber = "  ";

  AccountRecord();  // every field blank
  // A new account as it is created: both balances "0", the amount slots blank, the reserved
  // fields "0", BudgetType "A", FundNumber "00", and the two links given.
  static AccountRecord NewAccount(std::string_view number, std::string_view name,
                                  int next_by_number, int next_by_name);
  static AccountRecord Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                            // exactly 267 bytes

  int NextByNumberValue() const;
  int NextByNameValue() const;
  void SetNextByNumber(int record);  // throws FieldOverflow past 5 characters
  void SetNextByName(int record);
  int64_t BeginningCents() const;
  int64_t CurrentCents() const;
  // The slot of calendar month `month` and of fiscal month `position`, 1..12; any other value
  // throws RunTimeError 5 (illegal function call).
  int64_t MonthCents(int month) const;
  int64_t BudgetCents(int position) const;
  int FundValue() const;
};

// The fields of records 2 and up, in record order (offsets from 0). On disk: keep.
// clang-format off
inline constexpr RecordField<AccountRecord> kAccountFields[] = {
    {"AccountNumber", 0, 6, &AccountRecord::AccountNumber},
    {"AccountName", 6, 20, &AccountRecord::AccountName},
    {"NextByNumber", 26, 5, &AccountRecord::NextByNumber},
    {"NextByName", 31, 5, &AccountRecord::NextByName},
    {"BeginningBalance", 36, 8, &AccountRecord::BeginningBalance},
    {"CurrentBalance", 44, 8, &AccountRecord::CurrentBalance},
    {"Reserved1", 148, 5, &AccountRecord::Reserved1},
    {"Reserved2", 153, 5, &AccountRecord::Reserved2},
    {"Reserved3", 254, 5, &AccountRecord::Reserved3},
    {"Reserved4", 259, 5, &AccountRecord::Reserved4},
    {"BudgetType", 264, 1, &AccountRecord::BudgetType},
    {"FundNumber", 265, 2, &AccountRecord::FundNumber},
};
inline constexpr RecordSlots<AccountRecord, kAmountSlots> kMonthAmountSlots{
    "MonthAmounts", 52, 8, &AccountRecord::MonthAmounts};
inline constexpr RecordSlots<AccountRecord, kAmountSlots> kBudgetAmountSlots{
    "BudgetAmounts", 158, 8, &AccountRecord::BudgetAmounts};
// clang-format on

// An amount as CurrentBalance is written: the number as text, its rightmost 8 characters,
// left-aligned (" 1250   ", "12345678" for 12345678). Throws FieldOverflow when the digits or the
// minus sign would be cut.
std::string BalanceText(int64_t cents);
// An amount as a MonthAmounts or BudgetAmounts slot is written: the number as text without its
// leading blank when above 0, right-aligned with blanks in 8 characters ("    1250", "       0",
// "    -500"). Throws FieldOverflow when it needs more than 8 characters.
std::string SlotText(int64_t cents);

// The record of the section head whose chain part holds `number`: 2 for numbers below "200000",
// 3 below "400000", 4 below "800000", else 5 (6-character text compared as text).
int SectionHeadFor(std::string_view number);
// True for the seven heading accounts of kHeadingAccounts.
bool IsHeadingAccount(std::string_view number);

// Reads record `record` (a record past the end reads as NUL bytes).
AccountRecord ReadAccount(RandomFile& accounts, int record);
// Writes record `record`.
void WriteAccount(RandomFile& accounts, int record, const AccountRecord& account);
AccountsHeader ReadAccountsHeader(RandomFile& accounts);
void WriteAccountsHeader(RandomFile& accounts, const AccountsHeader& header);

}  // namespace pews
