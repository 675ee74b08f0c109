// Items 5 to 7 of the main menu: the balance at the start of the fiscal year, one account at a
// time; the budget of every income and expense account in number order; the budget of one
// account. A budget is one annual amount (type "A", in slot 1) or twelve monthly ones ("M"),
// slot k belonging to the k-th month of the fiscal year.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/chart_fields.h"
#include "accounts/pewcht_steps.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews::pewcht {
namespace {

// On screen: keep.
constexpr std::string_view kShownAmount = "######.##";
constexpr const char* kAmountTemplate = "______.__";

// The dollars and cents of an amount typed right-aligned: dollars ending in `dollars_end`, cents
// ending three columns further, each at `row`; the dollars redraw the template from
// `template_column` at their first key; the completed cents shown at `cents_end - 1`.
struct AmountPlace {
  int Row = 0;
  int DollarsEnd = 0;
  int TemplateColumn = 0;
};
// kBack: [BACKSPACE] at the start of the dollars. `typed` is false when nothing was typed in
// either part; `amount` is the dollars followed by the completed cents.
FieldEnd TakeAmount(Machine& m, PewchtRun& run, const AmountPlace& place, std::string* amount,
                    bool* typed) {
  for (;;) {
    std::string dollars;
    FieldEnd end = EnterAmountField(m, run, place.Row, place.DollarsEnd, 6, &dollars,
                                    kAmountTemplate, place.TemplateColumn);
    if (end != FieldEnd::kTyped) return end;
    std::string cents;
    end = EnterAmountField(m, run, place.Row, place.DollarsEnd + 3, 2, &cents);
    if (end == FieldEnd::kAbandoned) return end;
    if (end == FieldEnd::kSteppedBack) continue;
    const std::string completed = CompletedCents(cents);
    PrintAt(m, run.Common, kSchemeEntry, place.Row, place.DollarsEnd + 2, completed, kRoleInput);
    *typed = !dollars.empty() || !cents.empty();
    *amount = dollars + completed;
    return FieldEnd::kTyped;
  }
}

// `text` right-justified in an 8-character amount field.
std::string RightJustified(const std::string& text) {
  if (text.size() >= 8) return text.substr(0, 8);
  return std::string(8 - text.size(), ' ') + text;
}

// ---- starting balances ----

void DrawBalanceScreen(Machine& m, const PewchtRun& run) {
  ClearRows(m, run, 5, 21);
  PrintAt(m, run.Common, kSchemeEntry, 6, 26, "ENTER START OF YEAR BALANCES", kRoleHighlight);
  DrawRule(m, run, 8);
  PrintAt(m, run.Common, kSchemeEntry, 11, 12, "Account number:");
  PrintAt(m, run.Common, kSchemeEntry, 12, 13, "ACCOUNT NAME:");
  PrintAt(m, run.Common, kSchemeEntry, 14, 12, "Beginning balance: $");
  DrawRule(m, run, 16);
}

void ClearBalanceFields(Machine& m, const PewchtRun& run) {
  PrintAt(m, run.Common, kSchemeEntry, 11, 28, "___.___", kRoleInput);
  ClearCells(m, run, 12, 27, 20);
  PrintAt(m, run.Common, kSchemeEntry, 14, 32, kAmountTemplate, kRoleInput);
}

// ---- budgets ----

// The place of fiscal month k (1..12): row and the column of its "$".
int BudgetRow(int k) { return k <= 6 ? 13 : 18; }
int BudgetColumn(int k) { return k <= 6 ? 13 * k - 11 : 13 * k - 89; }

using Slots = std::array<std::string, kAmountSlots>;

void DrawBudgetScreen(Machine& m, const PewchtRun& run) {
  ClearRows(m, run, 3, 22);
  PrintAt(m, run.Common, kSchemeEntry, 5, 28, "PROJECTED BUDGET AMOUNTS", kRoleHighlight);
  DrawRule(m, run, 6);
  PrintAt(m, run.Common, kSchemeEntry, 7, 11, "ACCOUNT NUMBER:");
  PrintAt(m, run.Common, kSchemeEntry, 8, 11, "TYPE:");
  PrintAt(m, run.Common, kSchemeEntry, 9, 11, "ANNUAL AMOUNT: $");
  PrintAt(m, run.Common, kSchemeEntry, 10, 2, std::string(77, '-'));
  PrintAt(m, run.Common, kSchemeEntry, 15, 2, std::string(77, '-'));
  const std::string& names = run.Common.MonthNames;
  for (int k = 1; k <= 12; ++k) {
    const int month = (run.FiscalMonth - 1 + k - 1) % 12 + 1;
    const std::string name =
        names.size() >= 36 ? names.substr(static_cast<size_t>(3 * (month - 1)), 3) : "";
    PrintAt(m, run.Common, kSchemeEntry, k <= 6 ? 11 : 16, k <= 6 ? 13 * k - 8 : 13 * k - 86, name,
            kRoleHighlight);
  }
  DrawRule(m, run, 19);
}

void ClearAmountFields(Machine& m, const PewchtRun& run, Slots& slots) {
  PrintAt(m, run.Common, kSchemeEntry, 9, 27, kAmountTemplate, kRoleInput);
  for (int k = 1; k <= 12; ++k) {
    PrintAt(m, run.Common, kSchemeEntry, BudgetRow(k), BudgetColumn(k),
            std::string("$") + kAmountTemplate, kRoleInput);
  }
  slots.fill(std::string(8, ' '));
}

void ClearBudgetFields(Machine& m, const PewchtRun& run, Slots& slots) {
  PrintAt(m, run.Common, kSchemeEntry, 7, 27, "___.___" + std::string(40, ' '), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 8, 17, "_  ", kRoleInput);
  ClearAmountFields(m, run, slots);
}

int64_t AnnualAmount(const std::string& type, const Slots& slots) {
  if (type != "M") return FieldValue(slots[0]);
  int64_t sum = 0;
  for (const std::string& slot : slots) sum += FieldValue(slot);
  return sum;
}

void ShowMonth(Machine& m, const PewchtRun& run, int k, const std::string& type,
               const std::string& slot) {
  PrintAt(
      m, run.Common, kSchemeEntry, BudgetRow(k), BudgetColumn(k) + 1,
      type == "M" ? FormatPicture(kShownAmount, FieldValue(slot)) : std::string(kAmountTemplate),
      kRoleInput);
}

void ShowBudget(Machine& m, const PewchtRun& run, const AccountRecord& a, const Slots& slots) {
  PrintAt(m, run.Common, kSchemeEntry, 7, 27, ShownNumber(a.AccountNumber), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 7, 40, a.AccountName, kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 8, 17, a.BudgetType, kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 9, 27,
          FormatPicture(kShownAmount, AnnualAmount(a.BudgetType, slots)), kRoleInput);
  for (int k = 1; k <= 12; ++k)
    ShowMonth(m, run, k, a.BudgetType, slots[static_cast<size_t>(k - 1)]);
}

// Takes the budget type and the amounts into `type` and `slots`; false when [ESC] abandoned it.
bool EnterBudget(Machine& m, PewchtRun& run, std::string& type, Slots& slots) {
  const CommonBlock& common = run.Common;
  const Slots stored = slots;
  for (;;) {
    slots = stored;  // back at the type, nothing typed since counts
    // The type: [ENTER] keeps the stored one (when it is one of the two).
    m.Screen.Locate(8, 17);
    std::string chosen;
    while (chosen.empty()) {
      const Key key = m.ReadKey();
      if (key.IsExtended()) continue;
      if (key.Code == static_cast<int>(common.EscapeKeyCode)) return false;
      if (key.Code == static_cast<int>(common.EnterKeyCode)) {
        if (type == "A" || type == "M") chosen = type;
        continue;
      }
      const char c = UpperCase(std::string(1, static_cast<char>(key.Code)))[0];
      if (c == 'A' || c == 'M') chosen = std::string(1, c);
    }
    type = chosen;
    PrintAt(m, run.Common, kSchemeEntry, 8, 17, type, kRoleInput);

    if (type == "A") {
      const std::string first = stored[0];
      ClearAmountFields(m, run, slots);
      std::string amount;
      bool typed = false;
      const FieldEnd end = TakeAmount(m, run, {9, 32, 27}, &amount, &typed);
      if (end == FieldEnd::kAbandoned) return false;
      if (end == FieldEnd::kSteppedBack) continue;
      // Dollars left empty and cents that complete to "00" ("", "0" or "00") count as nothing
      // typed: the annual amount stays what slot 1 held.
      const bool nothing = amount == "00";
      slots[0] = RightJustified(typed && !nothing ? amount : first);
      PrintAt(m, run.Common, kSchemeEntry, 9, 27,
              FormatPicture(kShownAmount, FieldValue(slots[0])) + "  ", kRoleInput);
      return true;
    }

    int k = 1;
    while (k <= 12) {
      const size_t slot = static_cast<size_t>(k - 1);
      std::string amount;
      bool typed = false;
      const FieldEnd end = TakeAmount(
          m, run, {BudgetRow(k), BudgetColumn(k) + 6, BudgetColumn(k) + 1}, &amount, &typed);
      if (end == FieldEnd::kAbandoned) return false;
      if (end == FieldEnd::kSteppedBack) {
        if (k == 1) break;  // back to the type
        ShowMonth(m, run, k, "M", slots[slot]);
        --k;
        continue;
      }
      if (typed) slots[slot] = RightJustified(amount);
      ShowMonth(m, run, k, "M", slots[slot]);
      ++k;
    }
    if (k > 12) return true;
  }
}

// Reads account record `record`, shows its budget, takes it and writes it back. False when [ESC]
// abandoned it (nothing written).
bool BudgetOf(Machine& m, PewchtRun& run, int record) {
  AccountRecord a = ReadAccount(*run.Files.Accounts, record);
  Slots slots = a.BudgetAmounts;
  ShowBudget(m, run, a, slots);
  std::string type = a.BudgetType;
  if (!EnterBudget(m, run, type, slots)) return false;
  a.BudgetType = type;
  a.BudgetAmounts = slots;
  UnitOfWork unit(m.Files);
  WriteAccount(*run.Files.Accounts, record, a);
  unit.Commit();
  return true;
}

// The number of an account asked at `place` until it is one of the chart that `takes` allows
// (by its value); any other is refused on `refusal_row` from `refusal_column` with
// `refusal` + the number + " <...please reenter", and the row is blanked once one is taken.
// [BACKSPACE] at the first group shows the empty template again. Nothing on [ESC].
template <typename Takes>
std::optional<AccountLookup> TakeChartAccount(Machine& m, PewchtRun& run, const NumberPlace& place,
                                              int refusal_row, int refusal_column,
                                              std::string_view refusal, Takes takes) {
  for (;;) {
    std::string number;
    const FieldEnd end = EnterAccountNumber(m, run, place, &number);
    if (end == FieldEnd::kAbandoned) return std::nullopt;
    if (end == FieldEnd::kSteppedBack) {
      PrintAt(m, run.Common, kSchemeEntry, place.Row, place.FirstColumn, "___.___", kRoleInput);
      continue;
    }
    if (takes(FieldValue(number))) {
      const AccountLookup found = FindAccountByValue(*run.Files.Accounts, number);
      if (found.Found) {
        ClearCells(m, run, refusal_row, 1, 80);
        return found;
      }
    }
    ShowRefusal(m, run, refusal_row, refusal_column,
                std::string(refusal) + number + " <...please reenter");
  }
}

}  // namespace

void EnterStartingBalances(Machine& m, PewchtRun& run) {
  PaintEntryScreen(m, run);
  DrawBalanceScreen(m, run);
  const NumberPlace place{11, 28, false};
  for (;;) {
    ClearBalanceFields(m, run);
    const std::optional<AccountLookup> taken = TakeChartAccount(
        m, run, place, 19, 14, "Invalid account number> ", [](int64_t) { return true; });
    if (!taken) return;
    const AccountLookup& found = *taken;
    PrintAt(m, run.Common, kSchemeEntry, 12, 27, TrimField(found.Account.AccountName), kRoleInput);
    PrintAt(m, run.Common, kSchemeEntry, 14, 32,
            FormatPicture(kShownAmount, found.Account.BeginningCents()), kRoleInput);
    std::string amount;
    bool typed = false;
    FieldEnd end;
    while ((end = TakeAmount(m, run, {14, 37, 32}, &amount, &typed)) == FieldEnd::kSteppedBack) {
    }
    if (end == FieldEnd::kAbandoned) continue;
    AccountRecord a = ReadAccount(*run.Files.Accounts, found.Record);
    a.BeginningBalance = RightJustified(amount);
    UnitOfWork unit(m.Files);
    WriteAccount(*run.Files.Accounts, found.Record, a);
    unit.Commit();
  }
}

void EnterBudgetAmounts(Machine& m, PewchtRun& run) {
  PaintEntryScreen(m, run);
  DrawBudgetScreen(m, run);
  Slots slots;
  ClearBudgetFields(m, run, slots);
  ChainWalk walk(*run.Files.Accounts, ChainWalk::Order::kNumber, kIncomeHead);
  // The record after the one in hand, read ahead to see whether a heading has sub-accounts.
  bool more = walk.Next();
  while (more) {
    const int record = walk.Record();
    const std::string number(walk.Number());
    more = walk.Next();
    if (number == "200000" || number == "400000") continue;
    if (number >= "800000") return;
    const bool has_sub_accounts = more && walk.Number().substr(0, 3) == number.substr(0, 3) &&
                                  walk.Number() < std::string_view("800000");
    if (number.substr(3) == "000" && has_sub_accounts) continue;
    if (!BudgetOf(m, run, record)) return;
  }
}

void EditBudgetAmounts(Machine& m, PewchtRun& run) {
  run.EditMode = true;
  PaintEntryScreen(m, run);
  DrawBudgetScreen(m, run);
  const NumberPlace place{7, 27, true};
  for (;;) {
    Slots slots;
    ClearBudgetFields(m, run, slots);
    // Only income and expense accounts have budgets.
    const std::optional<AccountLookup> found = TakeChartAccount(
        m, run, place, kMessageRow, 11, "Invalid account number > ",
        [](int64_t value) { return value > 200000 && value != 400000 && value < 800000; });
    if (!found) return;
    BudgetOf(m, run, found->Record);
  }
}

}  // namespace pews::pewcht
