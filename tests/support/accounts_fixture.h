#pragma once
// Builds small ACCOUNTS.DAT, VENDOR.DAT and CHECK.NDX files for tests: the header, the section
// heads 100000, 200000, 400000 and 800000 in records 2 to 5, then the accounts in the order of
// adding, with both chains linked here (number order, and name order with equal names in the
// order of adding), through the record encoders.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/vendors.h"
#include "platform/files.h"

namespace pews {

struct FixtureAccount {
  std::string Number;  // six digits
  std::string Name;
  int64_t CurrentCents = 0;
  int64_t BeginningCents = 0;
  std::string FundNumber = "00";
  bool Dead = false;  // a deleted account: in the file, on neither chain
};

class AccountsFixture {
 public:
  // The four section heads are there from the start, named "ASSETS", "INCOME", "EXPENSES" and
  // "PAYEES"; adding one of their numbers renames it.
  AccountsFixture(FileSystem& files, std::string data_path = "");
  // Adds an account after the others (records 6, 7, ... in the order of adding); returns this.
  AccountsFixture& Add(const FixtureAccount& account);
  AccountsFixture& Add(std::string number, std::string name);
  // Adds a vendor record (records 2, 3, ... of VENDOR.DAT).
  AccountsFixture& AddVendor(const VendorRecord& vendor);
  // A vendor record for payee account `number` named `name`.
  AccountsFixture& AddVendor(std::string number, std::string name);
  // Writes the three files anew (CHECK.NDX with one record of its own bytes, to see it kept).
  void Write();
  // The record of account `number` (0 when not added).
  int RecordOf(const std::string& number) const;
  std::string AccountsName() const { return data_path_ + kAccountsDat; }
  std::string VendorName() const { return data_path_ + kVendorDat; }
  static constexpr const char* kCheckRecord = "000123 0010001234 0020X";

 private:
  FileSystem& files_;
  std::string data_path_;
  std::vector<FixtureAccount> accounts_;  // record i + 2
  std::vector<VendorRecord> vendors_;
};

}  // namespace pews
