#pragma once
// A new ACCOUNTS.DAT (accounts.h) written from a chart of accounts.

#include <string>
#include <vector>

#include "platform/files.h"

namespace pews {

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
