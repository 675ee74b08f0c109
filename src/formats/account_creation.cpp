/*
 * Builds a complete accounts file from a list of numbers and names. The whole chart is checked
 * first, then sorted by number and by name to work out both links of every record, and then
 * written. Chart order alone decides the record numbers; the sorted orders live in the links.
 */
#include "formats/account_creation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/field_text.h"

namespace pews {

void CreateAccountsFile(RandomFile& accounts, const std::vector<ChartAccount>& chart) {
  static constexpr const char* kHeads[] = {"100000", "200000", "400000", "800000"};
  if (chart.size() < 4) throw Refusal{"A chart needs its four section heads"};
  // The header takes record 1, so the last account stands in record size + 1.
  if (static_cast<int>(chart.size()) + 1 > kLastAccountRecord) {
    throw FileFull{{"Accounts file is full (9999 records)"}};
  }
  std::vector<std::string> numbers;
  for (size_t i = 0; i < chart.size(); ++i) {
    const std::string& n = chart[i].Number;
    const bool digits = n.size() == static_cast<size_t>(kAccountNumberWidth) &&
                        n.find_first_not_of("0123456789") == std::string::npos;
    // SectionHeadFor counts on the four heads standing in records 2 to 5, hence their fixed
    // places.
    if (!digits || (i < 4 && n != kHeads[i])) {
      throw Refusal{"Account number " + n + " cannot stand in record " + std::to_string(i + 2)};
    }
    numbers.push_back(n);
  }
  std::vector<size_t> by_number(chart.size());
  for (size_t i = 0; i < by_number.size(); ++i) by_number[i] = i;
  std::vector<size_t> by_name = by_number;
  std::stable_sort(by_number.begin(), by_number.end(),
                   [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
  // Sorting has put equal numbers side by side, so comparing neighbours finds every duplicate.
  for (size_t k = 1; k < by_number.size(); ++k) {
    if (numbers[by_number[k]] == numbers[by_number[k - 1]]) {
      throw Refusal{"Account number " + numbers[by_number[k]] + " is there twice"};
    }
  }
  std::stable_sort(by_name.begin(), by_name.end(), [&](size_t a, size_t b) {
    return Fit(chart[a].Name, kAccountNameWidth) < Fit(chart[b].Name, kAccountNameWidth);
  });
  std::vector<int> next_number(chart.size(), 0);
  std::vector<int> next_name(chart.size(), 0);
  for (size_t k = 0; k + 1 < chart.size(); ++k) {
    // Index i stands in record i + 2. With the four heads alone the number links are 3, 4, 5 and
    // 0; the last account in each order keeps the 0 that ends its chain.
    next_number[by_number[k]] = static_cast<int>(by_number[k + 1]) + 2;
    next_name[by_name[k]] = static_cast<int>(by_name[k + 1]) + 2;
  }
  // The records first, then the header that names them.
  for (size_t i = 0; i < chart.size(); ++i) {
    WriteAccount(
        accounts, static_cast<int>(i) + 2,
        AccountRecord::NewAccount(chart[i].Number, chart[i].Name, next_number[i], next_name[i]));
  }
  AccountsHeader header;
  header.SetLastRecord(static_cast<int>(chart.size()) + 1);
  header.SetFirstByName(static_cast<int>(by_name.front()) + 2);
  WriteAccountsHeader(accounts, header);
}

}  // namespace pews
