#pragma once
// The soundness pass over ACCOUNTS.DAT and VENDOR.DAT: every invariant the programs rely on,
// each broken one named with its file and record. Reads only.

#include <string>
#include <vector>

#include "platform/files.h"

namespace pews {

struct FileProblem {
  std::string File;  // "ACCOUNTS.DAT", "VENDOR.DAT"
  int Record = 0;    // 0: the file as a whole
  std::string What;
};

// Checks ACCOUNTS.DAT: LastRecord against the records held, the section heads in records 2 to 5,
// the number chain (links in range, no loop, numbers of six digits ascending), the name chain
// (links in range, no loop, names in order, the same records as the number chain), numeric amount
// fields, BudgetType and FundNumber. Never loops: each chain is followed at most once per record.
std::vector<FileProblem> CheckAccountsFile(RandomFile& accounts);
// Checks VENDOR.DAT: VendorCount against the records held, each VendorAccount six digits or
// "XXXXXX", a numeric StandardPayment.
std::vector<FileProblem> CheckVendorFile(RandomFile& vendors);

}  // namespace pews
