/*
 * Collects which contribution codes are still referred to, first from the contribution blocks and
 * then from the journal, into one flag array indexed by the code itself, and then searches that
 * array for a marked account inside a range of numbers. Codes outside 1 to 99 are passed over, so
 * element 0 stays false.
 */
#include "formats/account_use.h"

#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/journal.h"

namespace pews {

std::array<bool, 100> ContributionAccountsInUse(RandomFile& memcon, RandomFile& journal) {
  std::array<bool, 100> in_use{};
  const int blocks = memcon.RecordCount();
  for (int record = kFirstBlock; record <= blocks; ++record) {
    const MemconBlock block = MemconBlock::Decode(memcon.Get(record));
    for (const ContributionSlot& slot : block.Slots) {
      if (!slot.InUse()) break;
      const int code = slot.Code();
      if (code >= 1 && code <= 99) in_use[static_cast<size_t>(code)] = true;
    }
  }
  for (const JournalRecord& r : ReadJournalRecords(journal)) {
    if (r.Kind != std::string(1, kContributionKind)) continue;
    const int64_t code = FieldValue(r.CreditAccount) - kContributionAccountBase;
    // The value alone is not enough: the field's text must also begin with the four digits, so a
    // number written in another position does not count.
    if (r.CreditAccount.substr(0, 4) == "2008" && code >= 1 && code <= 99) {
      in_use[static_cast<size_t>(code)] = true;
    }
  }
  return in_use;
}

std::optional<std::string> FirstContributionAccountInUse(const std::array<bool, 100>& in_use,
                                                         std::string_view first,
                                                         std::string_view last) {
  for (int code = 1; code <= 99; ++code) {
    if (!in_use[static_cast<size_t>(code)]) continue;
    // Code 7 gives "200807"; with six digits on both sides, comparing as text orders the numbers
    // as their values would.
    const std::string number = std::to_string(kContributionAccountBase + code);
    if (number >= first && number <= last) return number;
  }
  return std::nullopt;
}

}  // namespace pews
