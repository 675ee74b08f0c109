// Entry collection: the envelope's chain walked once, every entry added to the totals and the
// entries of the period kept in date order. Each slot's figures are read from the block's bytes
// once.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "formats/contributions.h"
#include "statements/statement.h"

namespace pews::givstmt {
namespace {

// Offsets in a slot (MEMCON.DAT). On disk: keep.
constexpr size_t kSlotFiguresLength = 15;  // transaction, code and amount, as the key takes them
constexpr size_t kSlotDateAt = 15;         // MMDDYY

// The figures of one slot that the totals take: its account code, amount and month.
struct SlotAmount {
  int Code = 0;
  int64_t Cents = 0;
  YearMonth Month;
};

bool KeyBefore(const StatementEntry& a, const StatementEntry& b) {
  return std::memcmp(a.Key.data(), b.Key.data(), StatementEntry::kKeyLength) < 0;
}

// What every slot of one chain is added up against: the first month of the fiscal year, the
// envelope's pledges and the pledge categories' codes.
struct Totalling {
  YearMonth FiscalStart;
  const PledgeFigures& Pledges;
  std::array<int, 4> Codes{};  // [k]: StatementSettings::CategoryCode(k)
};

// Adds `slot` to the totals when its month lies from the first month of the fiscal year to the
// end of the period.
void Accumulate(const StatementSettings& settings, const Totalling& totalling, Statement& statement,
                const SlotAmount& slot) {
  // Only the fiscal year up to the end of the period: an entry of a month before the fiscal year
  // would be added to the same calendar month of the year after.
  const int entry_month = slot.Month.Value();
  if (entry_month < totalling.FiscalStart.Value() || entry_month > settings.PeriodEnd.Value())
    return;
  const int64_t cents = slot.Cents;
  const int code = slot.Code;
  const int month = slot.Month.Month;
  const bool known_month = month >= 1 && month <= 12;
  int row = 3;
  for (int k = 1; k <= 3; ++k) {
    const size_t category = static_cast<size_t>(k);
    if (code == totalling.Codes[category] && totalling.Pledges.Pledge[category] != 0) {
      statement.GivenByCategory[static_cast<size_t>(k - 1)] += cents;
      row = k - 1;
      break;
    }
  }
  if (known_month)
    statement.MonthTotals[static_cast<size_t>(row)][static_cast<size_t>(month)] += cents;
  auto& totals = statement.AccountTotals;
  auto pair =
      std::find_if(totals.begin(), totals.end(), [code](const auto& p) { return p.first == code; });
  if (pair == totals.end()) {
    totals.emplace_back(code, cents);
  } else {
    pair->second += cents;
  }
}

}  // namespace

PledgeFigures::PledgeFigures(const EnvelopeIndexEntry& entry) {
  for (int k = 1; k <= 3; ++k) {
    Pledge[static_cast<size_t>(k)] = entry.PledgeCents(k);
    Prepaid[static_cast<size_t>(k)] = entry.PrepaidCents(k);
  }
}

std::array<char, 8> StatementEntry::PrintedDate() const {
  const char* d = Key.data();
  return {d[2], d[3], '/', d[4], d[5], '/', d[0], d[1]};
}

void CollectEntries(FileImage& memcon, const StatementSettings& settings,
                    const PledgeFigures& pledges, Statement& statement) {
  statement.EntryList.clear();
  statement.GivenByCategory = {};
  statement.MonthTotals = {};
  statement.AccountTotals.clear();
  statement.LatestMonth = YearMonth{settings.ContribYear, settings.FiscalStartMonth};
  statement.AnyPrepaid = false;
  for (size_t k = 1; k <= 3; ++k) {
    if (pledges.Pledge[k] > 0 && settings.CategoryCode(static_cast<int>(k)) > 0 &&
        pledges.Prepaid[k] > 0) {
      statement.AnyPrepaid = true;
    }
  }
  Totalling totalling{Normalised(settings.ContribYear, settings.FiscalStartMonth), pledges};
  for (int k = 1; k <= 3; ++k) totalling.Codes[static_cast<size_t>(k)] = settings.CategoryCode(k);
  BlockWalk walk(memcon, statement.Envelope.FirstContribution);
  while (walk.Next()) {
    const std::string_view bytes = walk.Bytes();
    const BlockFigures figures = BlockFigures::Of(bytes);
    for (size_t i = 0; i < static_cast<size_t>(figures.Used); ++i) {
      if (figures.Cents[i] == 0) continue;  // a cancelled entry
      const SlotAmount slot{figures.Code[i], figures.Cents[i],
                            YearMonth{figures.Year[i], figures.Month[i]}};
      Accumulate(settings, totalling, statement, slot);
      const int month = slot.Month.Value();
      if (month < settings.PeriodStart.Value() || month > settings.PeriodEnd.Value()) continue;
      StatementEntry entry;
      const char* at = bytes.data() + i * kSlotLength;
      const char* date = at + kSlotDateAt;
      char* key = entry.Key.data();
      key[0] = date[4], key[1] = date[5], key[2] = date[0], key[3] = date[1];
      key[4] = date[2], key[5] = date[3];
      std::memcpy(key + 6, at, kSlotFiguresLength);
      entry.Transaction = figures.Transaction[i];
      entry.Code = slot.Code;
      entry.Cents = slot.Cents;
      // Into place past every entry that is greater, so the list stays in character order; a
      // chain is mostly filed in date order, so most go at the end.
      std::vector<StatementEntry>& list = statement.EntryList;
      if (list.empty() || !KeyBefore(entry, list.back())) {
        list.push_back(entry);
      } else {
        list.insert(std::upper_bound(list.begin(), list.end(), entry, KeyBefore), entry);
      }
      if (month > statement.LatestMonth.Value()) statement.LatestMonth = slot.Month;
    }
    // A slot whose transaction number is 0 ends the entries of the chain.
    if (figures.Used < kSlotsPerBlock) break;
  }
}

}  // namespace pews::givstmt
