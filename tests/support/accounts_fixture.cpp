/*
 * Collects accounts and vendors in memory and writes them out in one go as data files for tests.
 * The Add calls only fill the lists; nothing reaches the disk until Write, which sorts the
 * accounts, links both chains and encodes the records. An account's place in the list fixes its
 * record number, index + 2, because record 1 is the header. RecordOf can therefore answer before
 * Write, and later additions do not change its answer.
 */
#include "support/accounts_fixture.h"

#include <algorithm>

#include "formats/check_index.h"

namespace pews {

AccountsFixture::AccountsFixture(FileSystem& files, std::string data_path)
    : files_(files), data_path_(std::move(data_path)) {
  accounts_ = {
      {"100000", "ASSETS"}, {"200000", "INCOME"}, {"400000", "EXPENSES"}, {"800000", "PAYEES"}};
}

// A section head is replaced in its place, balances and all, so it keeps its record number. A
// repeated number of any other account is appended as a further record, and RecordOf then finds
// the first.
AccountsFixture& AccountsFixture::Add(const FixtureAccount& account) {
  for (FixtureAccount& head : accounts_) {
    if (head.Number == account.Number && RecordOf(head.Number) <= kPayeeHead) {
      head = account;
      return *this;
    }
  }
  accounts_.push_back(account);
  return *this;
}

AccountsFixture& AccountsFixture::Add(std::string number, std::string name) {
  FixtureAccount a;
  a.Number = std::move(number);
  a.Name = std::move(name);
  return Add(a);
}

AccountsFixture& AccountsFixture::AddVendor(const VendorRecord& vendor) {
  vendors_.push_back(vendor);
  return *this;
}

AccountsFixture& AccountsFixture::AddVendor(std::string number, std::string name) {
  VendorRecord v;
  v.VendorAccountName = name;
  v.PayableTo = name;
  v.VendorAccount = number;
  return AddVendor(v);
}

int AccountsFixture::RecordOf(const std::string& number) const {
  for (size_t i = 0; i < accounts_.size(); ++i) {
    if (accounts_[i].Number == number) return static_cast<int>(i) + 2;
  }
  return 0;
}

void AccountsFixture::Write() {
  std::vector<int> live;
  for (size_t i = 0; i < accounts_.size(); ++i) {
    // Dead accounts stay out of both sorts but keep their slot in accounts_, so the records after
    // them do not shift.
    if (!accounts_[i].Dead) live.push_back(static_cast<int>(i));
  }
  std::vector<int> by_number = live;
  std::stable_sort(by_number.begin(), by_number.end(),
                   [&](int a, int b) { return accounts_[a].Number < accounts_[b].Number; });
  std::vector<int> by_name = live;
  auto padded = [&](int i) {
    std::string n = accounts_[i].Name;
    // Names are compared at the field's width: longer ones are cut, and those equal up to there
    // keep the order of adding.
    n.resize(kAccountNameWidth, ' ');
    return n;
  };
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&](int a, int b) { return padded(a) < padded(b); });
  // Zero ends a chain, so the last account and the dead ones keep it.
  std::vector<int> next_number(accounts_.size(), 0);
  std::vector<int> next_name(accounts_.size(), 0);
  for (size_t k = 0; k + 1 < by_number.size(); ++k)
    next_number[by_number[k]] = by_number[k + 1] + 2;
  for (size_t k = 0; k + 1 < by_name.size(); ++k) next_name[by_name[k]] = by_name[k + 1] + 2;

  // Deleting first keeps records of an earlier, longer Write from surviving behind the new ones.
  for (const std::string& name :
       {AccountsName(), VendorName(), data_path_ + std::string(kCheckNdx)}) {
    if (files_.Exists(name)) files_.Delete(name);
  }

  auto accounts = files_.OpenRandom(AccountsName(), kAccountsRecordLength);
  AccountsHeader header;
  // The last record is the count + 1: the four heads alone end at record 5.
  header.SetLastRecord(static_cast<int>(accounts_.size()) + 1);
  header.SetFirstByName(by_name.empty() ? 0 : by_name.front() + 2);
  accounts->Put(1, header.Encode());
  for (size_t i = 0; i < accounts_.size(); ++i) {
    const FixtureAccount& a = accounts_[i];
    AccountRecord r = AccountRecord::NewAccount(a.Number, a.Name, next_number[i], next_name[i]);
    r.CurrentBalance = BalanceText(a.CurrentCents);
    r.BeginningBalance = SlotText(a.BeginningCents);
    r.FundNumber = a.FundNumber;
    accounts->Put(static_cast<int>(i) + 2, r.Encode());
  }

  auto vendors = files_.OpenRandom(VendorName(), kVendorRecordLength);
  VendorHeader vendor_header;
  vendor_header.SetCount(static_cast<int>(vendors_.size()));
  vendors->Put(1, vendor_header.Encode());
  for (size_t i = 0; i < vendors_.size(); ++i) {
    vendors->Put(static_cast<int>(i) + 2, vendors_[i].Encode());
  }

  auto check = OpenCheckIndex(files_, data_path_);
  check->Put(1, kCheckRecord);
}

}  // namespace pews
