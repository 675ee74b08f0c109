// Entry collection: the envelope's chain walked once, every entry added to the totals and the
// entries of the period kept in date order.

#include <algorithm>

#include "formats/field_text.h"
#include "statements/statement.h"

namespace pews::givstmt {
namespace {

constexpr size_t kDateAt = 0, kTransactionAt = 6, kCodeAt = 11, kAmountAt = 13;

int Value(std::string_view text) { return static_cast<int>(FieldValue(text)); }

// YY and MM of a slot's date MMDDYY.
YearMonth SlotMonth(const ContributionSlot& slot) {
  const std::string_view date = slot.Date;
  return YearMonth{Value(date.substr(4, 2)), Value(date.substr(0, 2))};
}

}  // namespace

int StatementEntry::Transaction() const {
  return Value(std::string_view(Key).substr(kTransactionAt, 5));
}
int StatementEntry::Code() const { return Value(std::string_view(Key).substr(kCodeAt, 2)); }
int64_t StatementEntry::Cents() const {
  return FieldValue(std::string_view(Key).substr(kAmountAt, 8));
}
std::string StatementEntry::PrintedDate() const {
  const std::string_view d = YearMonthDay();
  std::string out;
  out.reserve(8);
  out.append(d.substr(2, 2)).append("/").append(d.substr(4, 2)).append("/").append(d.substr(0, 2));
  return out;
}

void Accumulate(const StatementSettings& settings, Statement& statement,
                const ContributionSlot& slot) {
  // Only the fiscal year up to the end of the period: an entry of a month before the fiscal year
  // would be added to the same calendar month of the year after.
  const int entry_month = SlotMonth(slot).Value();
  const YearMonth fiscal_start = Normalised(settings.ContribYear, settings.FiscalStartMonth);
  if (entry_month < fiscal_start.Value() || entry_month > settings.PeriodEnd.Value()) return;
  const int64_t cents = slot.Cents();
  const int code = slot.Code();
  const int month = SlotMonth(slot).Month;
  const bool known_month = month >= 1 && month <= 12;
  int row = 3;
  for (int k = 1; k <= 3; ++k) {
    if (code == settings.CategoryCode(k) && statement.Pledge(k) != 0) {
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

void CollectEntries(RandomFile& memcon, const StatementSettings& settings, Statement& statement) {
  statement.EntryList.clear();
  statement.GivenByCategory = {};
  statement.MonthTotals = {};
  statement.AccountTotals.clear();
  statement.LatestMonth = YearMonth{settings.ContribYear, settings.FiscalStartMonth};
  statement.AnyPrepaid = false;
  for (int k = 1; k <= 3; ++k) {
    if (statement.Pledge(k) > 0 && settings.CategoryCode(k) > 0 && statement.Prepaid(k) > 0) {
      statement.AnyPrepaid = true;
    }
  }
  ContributionWalk walk(memcon, statement.Envelope.FirstContribution);
  while (walk.Next()) {
    const ContributionSlot& slot = walk.Slot();
    if (slot.Transaction() == 0) break;  // the entries of the chain end here
    if (slot.Cents() == 0) continue;     // a cancelled entry
    Accumulate(settings, statement, slot);
    const YearMonth month = SlotMonth(slot);
    if (month.Value() < settings.PeriodStart.Value() ||
        month.Value() > settings.PeriodEnd.Value()) {
      continue;
    }
    StatementEntry entry;
    entry.Key.reserve(21);
    const std::string_view date = slot.Date;
    entry.Key.append(date.substr(4, 2)).append(date.substr(0, 2)).append(date.substr(2, 2));
    entry.Key.append(slot.TransactionNumber).append(slot.AccountCode).append(slot.Amount);
    // Into place past every entry that is greater, so the list stays in character order.
    auto at = std::upper_bound(
        statement.EntryList.begin(), statement.EntryList.end(), entry,
        [](const StatementEntry& a, const StatementEntry& b) { return a.Key < b.Key; });
    statement.EntryList.insert(at, std::move(entry));
    if (month.Value() > statement.LatestMonth.Value()) statement.LatestMonth = month;
  }
}

}  // namespace pews::givstmt
