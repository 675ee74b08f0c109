#pragma once
// ACCOUNTS.DAT, the chart of accounts: record 1 the header, records 2 to 5 the section heads
// 100000, 200000, 400000 and 800000, then the accounts in order of creation, threaded on a chain
// in number order and a chain in name order. Here are the records, the walks of the two chains,
// the finds, the appending, renaming and deleting of accounts, and the posting of an amount to an
// account's balance and month slot.
//
// Every walk is bounded by the records the file holds: a link that loops or points below record 2
// throws RunTimeError 63 (bad record number) instead of walking for ever; a link past the end
// reads as a blank record (as GET gives it) and ends the walk there.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// An account and where it stands on the number chain.
struct AccountLookup {
  bool Found = false;
  int Record = 0;         // the account's record when found
  int Predecessor = 0;    // the last record passed whose number is smaller (0: none passed)
  int Successor = 0;      // when not found: the first record whose number is greater (0: none)
  AccountRecord Account;  // the account when found
};

// Walks the number chain from SectionHeadFor(number): found at the first record whose
// AccountNumber equals `number`; not found at the first greater number or at the chain's end.
// `number` is 6 characters. Reads only.
AccountLookup FindAccount(RandomFile& accounts, std::string_view number);
// The same walk for a new number: Found when it exists; else Predecessor (the last smaller record,
// at least the section head) and Successor (the first greater record, or 0) are where it goes.
AccountLookup FindNumberSlot(RandomFile& accounts, std::string_view number);
// The walk by numeric value: from SectionHeadFor(number), comparing the values of the numbers;
// not found at the first greater value or at the chain's end.
AccountLookup FindAccountByValue(RandomFile& accounts, std::string_view number);
// A contribution account by its code (1..99): account 200800 + code, walking the number chain
// from record 3; gives up at the first number beyond it (and so at 201000 or more).
AccountLookup FindContributionAccount(RandomFile& accounts, int code);

// Where a name goes on the name chain.
struct NameSlot {
  int Predecessor = 0;  // the last record whose name is not greater (0: none)
  int Successor = 0;    // the first record whose name is greater (0: none)
};
// Walks the name chain from FirstByName comparing the names as 20-character blank-filled texts,
// byte by byte (capitals before small letters). An equal name goes after the ones there.
NameSlot FindNameSlot(RandomFile& accounts, std::string_view name);

struct NameChainPlace {
  bool Found = false;
  int Record = 0;
  int Predecessor = 0;  // 0 when the account is first in name order
  int Next = 0;         // its NextByName
  AccountRecord Account;
};
// Walks the whole name chain for the account whose AccountNumber equals `number`.
NameChainPlace FindInNameChain(RandomFile& accounts, std::string_view number);

// One record met on a walk.
struct ChainEntry {
  int Record = 0;
  AccountRecord Account;
};
// Walks a chain one record at a time, never more steps than the file holds records. A step reads
// one record and decodes only its number, name and links; Current() decodes the whole record.
class ChainWalk {
 public:
  enum class Order { kNumber, kName };
  // From record `first` (0: an empty walk).
  ChainWalk(RandomFile& accounts, Order order, int first);
  // The next record of the chain, false at its end. Throws RunTimeError 63 for a link below 2
  // (other than 0), for a link from a record to one wholly past the end of the file and for a
  // chain that comes back on itself. A first record past the end reads blank.
  bool Next();
  int Record() const { return record_; }
  // AccountNumber and AccountName of the record reached, as stored.
  std::string_view Number() const { return std::string_view(raw_).substr(0, 6); }
  std::string_view Name() const { return std::string_view(raw_).substr(6, 20); }
  int NextByNumber() const { return next_by_number_; }
  int NextByName() const { return next_by_name_; }
  // Amounts of the record reached, read from its bytes without decoding the record, as the
  // AccountRecord of Current() gives them (a month or position outside 1..12 throws RunTimeError
  // 5).
  int64_t BeginningCents() const;
  int64_t MonthCents(int month) const;
  int64_t BudgetCents(int position) const;
  int FundValue() const;
  const ChainEntry& Current() const;

 private:
  RandomFile& accounts_;
  Order order_;
  int next_;
  int steps_ = 0;
  int limit_;
  int record_ = 0;
  int next_by_number_ = 0;
  int next_by_name_ = 0;
  std::string raw_;
  mutable bool decoded_ = false;
  mutable ChainEntry current_;
};
// Every account on the number chain from record 2, in number order.
std::vector<ChainEntry> AccountsByNumber(RandomFile& accounts);
// Every account on the name chain from FirstByName, in name order.
std::vector<ChainEntry> AccountsByName(RandomFile& accounts);

// Appends the account `number` named `name` (number already checked with FindNumberSlot, not
// present): record max(LastRecord, records in the file) + 1, linked after `number_predecessor` on
// the number chain (its successor `number_successor`) and after every not greater name on the
// name chain. Writes the new record, then the header, then the number predecessor, then the name
// predecessor, so the chains are walkable after every write. Returns the new record. Throws
// FileFull when the file holds 9999 records, Refusal when `number_predecessor` is below 2.
int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name,
                  int number_predecessor, int number_successor);
// The same after its own FindNumberSlot. Throws Refusal when the number exists.
int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name);

// Renames the account found by FindInNameChain and moves it to its new place on the name chain;
// the number chain is untouched. Writes the unlink, then the record with its new name and link,
// then the link to it. Returns false (nothing written) when `number` is not on the name chain.
bool RenameAccount(RandomFile& accounts, std::string_view number, std::string_view new_name);

// Refused before anything is written: a deletion run falls into more separate groups of the name
// chain than the group table holds.
struct TooManyNameGroups : Refusal {};

// Deletes the accounts from `first` to `last` (both existing, first <= last, neither a heading)
// from both chains, except the heading accounts among them, which stay. When the last deleted run
// ends above "800000", every vendor record whose VendorAccount lies in that run (as text,
// inclusive) is marked "XXXXXX". The records keep their bytes; LastRecord stays. Throws
// TooManyNameGroups (nothing written) and Refusal when `first` is not on the number chain.
void DeleteRange(RandomFile& accounts, RandomFile& vendors, std::string_view first,
                 std::string_view last);

// Posts `cents` to account record `record`: CurrentBalance becomes its value + cents (BalanceText)
// and MonthAmounts slot `month` (calendar month 1..12) its value + cents (SlotText); every other
// byte is written back as read. Throws FieldOverflow (nothing written) when a sum does not fit,
// RunTimeError 63 for a record below 2, RunTimeError 5 (nothing written) for a month outside
// 1..12, as a date from a damaged contribution slot gives.
void PostAmount(RandomFile& accounts, int record, int64_t cents, int month);
// The same on a record in hand.
void PostAmountTo(AccountRecord& account, int64_t cents, int month);
// The same on a record's bytes in hand (kAccountsRecordLength of them): the two fields changed
// where they stand, every other byte as it was. REQUIRES: record.size() == kAccountsRecordLength.
void PostAmountToRecord(std::string& record, int64_t cents, int month);

// An account of a new chart: its number and name.
struct ChartAccount {
  std::string Number;
  std::string Name;
};
// Writes a new ACCOUNTS.DAT into an empty file: the header, then `chart` in records 2, 3, ... in
// the order given, each a new account, linked on both chains (equal names in the order given).
// Throws Refusal (nothing written) unless the first four are the section heads 100000, 200000,
// 400000 and 800000 and every number is six digits and unique.
void CreateAccountsFile(RandomFile& accounts, const std::vector<ChartAccount>& chart);

}  // namespace pews
