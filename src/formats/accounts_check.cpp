/*
 * Gathers what is wrong in the two files into a list of problems and carries on after most
 * findings; an empty file ends its check at once. For the accounts file, the header's count and
 * the records held first set the highest record a link may name, and both chains are walked under
 * that limit. The records reached on each chain are then compared, and those on the number chain
 * have their fields tested. The vendor file is simply read record by record.
 */
#include "formats/accounts_check.h"

#include <set>

#include "formats/accounts.h"
#include "formats/vendors.h"

namespace pews {
namespace {

// Blank, or blanks around an optional "-" and digits.
bool IsNumericText(std::string_view text) {
  // The length 2 keeps the NUL in the set, so leading NULs are skipped like blanks, while at the
  // end only blanks are. "  -12 " passes; "-" and "1 2" do not.
  const size_t first = text.find_first_not_of(std::string_view(" \0", 2));
  if (first == std::string_view::npos) return true;
  const size_t last = text.find_last_not_of(' ');
  std::string_view core = text.substr(first, last - first + 1);
  if (core.front() == '-') core.remove_prefix(1);
  return !core.empty() && core.find_first_not_of("0123456789") == std::string_view::npos;
}

// Neither blanks nor a sign are allowed here, unlike IsNumericText: " 20080" fails.
bool IsSixDigits(std::string_view text) {
  return text.size() == 6 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

class AccountsChecker {
 public:
  explicit AccountsChecker(RandomFile& accounts) : accounts_(accounts) {}

  // Meant to run once per checker: problems_ is never cleared, and last_ must be set before Walk
  // tests links against it.
  std::vector<FileProblem> Run() {
    const AccountsHeader header = ReadAccountsHeader(accounts_);
    const int held = accounts_.RecordCount();
    if (held < 1) {
      Problem(0, "file is empty");
      return problems_;
    }
    if (!IsNumericText(header.LastRecord)) Problem(1, "LastRecord is not a number");
    last_ = header.LastRecordValue();
    if (last_ != held) {
      Problem(1, "LastRecord is " + std::to_string(last_) + " but the file holds " +
                     std::to_string(held) + " records");
    }
    // The larger count becomes the limit, so records beyond a header that lags can still be
    // reached: LastRecord 40 with 45 held gives 45, capped at kLastAccountRecord.
    last_ = std::min(std::max(last_, held), kLastAccountRecord);
    static constexpr const char* kHeads[] = {"100000", "200000", "400000", "800000"};
    for (int i = 0; i < 4; ++i) {
      if (ReadAccount(accounts_, i + 2).AccountNumber != kHeads[i]) {
        Problem(i + 2, std::string("section head ") + kHeads[i] + " is missing");
      }
    }
    const std::vector<int> by_number = Walk(kFirstSectionHead, false);
    if (!IsNumericText(header.FirstByName)) Problem(1, "FirstByName is not a number");
    const std::vector<int> by_name = Walk(header.FirstByNameValue(), true);
    const std::set<int> numbered(by_number.begin(), by_number.end());
    const std::set<int> named(by_name.begin(), by_name.end());
    for (int head = kIncomeHead; head <= kPayeeHead; ++head) {
      if (!numbered.count(head)) Problem(head, "section head is not on the number chain");
    }
    for (int r : numbered) {
      if (!named.count(r)) Problem(r, "on the number chain but not on the name chain");
    }
    for (int r : named) {
      if (!numbered.count(r)) Problem(r, "on the name chain but not on the number chain");
    }
    // A record found on the name chain alone was reported above and gets no field checks.
    for (int r : numbered) CheckFields(r, ReadAccount(accounts_, r));
    return problems_;
  }

 private:
  void Problem(int record, std::string what) {
    problems_.push_back({kAccountsDat, record, std::move(what)});
  }

  // Follows a chain from `first`, reporting bad links, loops and order; the records reached.
  std::vector<int> Walk(int first, bool by_name) {
    const std::string chain = by_name ? "name chain" : "number chain";
    std::vector<int> reached;
    std::set<int> seen;
    int from = 1;
    std::string previous_key;
    for (int record = first; record != 0;) {
      // Tested before the read. The walk cannot go on from such a link, so it ends and the problem
      // is put on `from`, the record holding the link (1, the header, for the first).
      if (record < kFirstSectionHead || record > last_) {
        Problem(from, chain + " link " + std::to_string(record) + " is out of range");
        break;
      }
      if (!seen.insert(record).second) {
        Problem(from, chain + " comes back to record " + std::to_string(record));
        break;
      }
      reached.push_back(record);
      const AccountRecord a = ReadAccount(accounts_, record);
      const std::string& key = by_name ? a.AccountName : a.AccountNumber;
      // Equal names are allowed, equal numbers are not. The previous key moves on even after a
      // break in order, so 200805, 200803, 200804 reports 200803 alone.
      if (reached.size() > 1 && (by_name ? key < previous_key : key <= previous_key)) {
        Problem(record, chain + " out of order after record " + std::to_string(from));
      }
      const std::string& link = by_name ? a.NextByName : a.NextByNumber;
      // The link's value is still followed after this report; the range and loop tests above deal
      // with where it leads.
      if (!IsNumericText(link)) Problem(record, chain + " link is not a number");
      previous_key = key;
      from = record;
      record = by_name ? a.NextByNameValue() : a.NextByNumberValue();
    }
    return reached;
  }

  void CheckFields(int record, const AccountRecord& a) {
    if (!IsSixDigits(a.AccountNumber)) Problem(record, "AccountNumber is not six digits");
    if (!IsNumericText(a.BeginningBalance)) Problem(record, "BeginningBalance is not a number");
    if (!IsNumericText(a.CurrentBalance)) Problem(record, "CurrentBalance is not a number");
    for (int m = 0; m < kAmountSlots; ++m) {
      if (!IsNumericText(a.MonthAmounts[m])) {
        Problem(record, "MonthAmounts slot " + std::to_string(m + 1) + " is not a number");
      }
      if (!IsNumericText(a.BudgetAmounts[m])) {
        Problem(record, "BudgetAmounts slot " + std::to_string(m + 1) + " is not a number");
      }
    }
    if (a.BudgetType != "A" && a.BudgetType != "M") Problem(record, "BudgetType is not A or M");
    // A blank is reported here, though IsNumericText would accept it.
    if (a.FundNumber.find_first_not_of("0123456789") != std::string::npos) {
      Problem(record, "FundNumber is not two digits");
    }
  }

  RandomFile& accounts_;
  int last_ = 0;
  std::vector<FileProblem> problems_;
};

}  // namespace

std::vector<FileProblem> CheckAccountsFile(RandomFile& accounts) {
  return AccountsChecker(accounts).Run();
}

std::vector<FileProblem> CheckVendorFile(RandomFile& vendors) {
  std::vector<FileProblem> problems;
  const int held = vendors.RecordCount();
  if (held < 1) return {{kVendorDat, 0, "file is empty"}};
  const VendorHeader header = VendorHeader::Decode(vendors.Get(1));
  if (!IsNumericText(header.VendorCount))
    problems.push_back({kVendorDat, 1, "VendorCount is not a number"});
  // Record 1 is the header, so 11 records held call for a count of 10.
  if (header.Count() != held - 1) {
    problems.push_back({kVendorDat, 1,
                        "VendorCount is " + std::to_string(header.Count()) +
                            " but the file holds " + std::to_string(held - 1) + " vendor records"});
  }
  for (int record = 2; record <= held; ++record) {
    const VendorRecord v = VendorRecord::Decode(vendors.Get(record));
    // A record with the deleted marker passes here, yet its StandardPayment is still tested below.
    if (v.VendorAccount != kDeletedVendorAccount && !IsSixDigits(v.VendorAccount)) {
      problems.push_back({kVendorDat, record, "VendorAccount is neither six digits nor XXXXXX"});
    }
    if (!IsNumericText(v.StandardPayment)) {
      problems.push_back({kVendorDat, record, "StandardPayment is not a number"});
    }
  }
  return problems;
}

}  // namespace pews
