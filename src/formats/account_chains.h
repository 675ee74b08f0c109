#pragma once
// The two chains of ACCOUNTS.DAT (accounts.h): the walks along them and the finds of an account
// and of the place a new number or name goes.
//
// Every walk is bounded by the records the file holds: a link that loops or points below record 2
// throws RunTimeError 63 (bad record number) instead of walking for ever; a link past the end
// reads as a blank record (as GET gives it) and ends the walk there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/accounts.h"
#include "platform/files.h"

namespace pews {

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

}  // namespace pews
