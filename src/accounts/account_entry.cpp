// Items 1 to 3 of the main menu: new accounts, the edit of an account's name (and a payee's
// vendor details), the deletion of a range of accounts.

#include <optional>
#include <string>

#include "accounts/chart_fields.h"
#include "accounts/payee_screen.h"
#include "accounts/pewcht_steps.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/account_chains.h"
#include "formats/account_edits.h"
#include "formats/account_use.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/vendors.h"
#include "platform/coding.h"

namespace pews::pewcht {
namespace {

// On screen: keep.
constexpr NumberPlace kNumberPlace{9, 26, true};
constexpr int kNameRow = 15;
constexpr int kNameColumn = 24;
constexpr int kNameWidth = 20;

// The account number and name screen of entry and edit: rows 6 to 20 cleared (the routine's
// title on row 5 and a refusal on row 21 stay), the rules, the number template and the name.
void DrawNumberAndNameScreen(Machine& m, const PewchtRun& run) {
  ClearRows(m, run, 6, 20);
  DrawRule(m, run, 6);
  DrawRule(m, run, 17);
  PrintAt(m, run.Common, kSchemeEntry, kNumberPlace.Row, 10, "Account number: ");
  DrawNumberTemplate(m, run, kNumberPlace);
  PrintAt(m, run.Common, kSchemeEntry, kNameRow, 10, "Account name: ");
  PrintAt(m, run.Common, kSchemeEntry, kNameRow, kNameColumn, std::string(kNameWidth, '_'),
          kRoleInput);
}

// A number of normal mode outside 100000-999999 is refused and asked again.
FieldEnd TakeNumber(Machine& m, const PewchtRun& run, std::string* number) {
  for (;;) {
    const FieldEnd end = EnterAccountNumber(m, run, kNumberPlace, number);
    if (end == FieldEnd::kSteppedBack) {
      DrawNumberTemplate(m, run, kNumberPlace);
      continue;
    }
    if (end == FieldEnd::kAbandoned) return end;
    if (!run.ContributionMode() && *number < "100000") {
      ShowRefusal(m, run, kMessageRow, 21, "Invalid account...please reenter;");
      DrawNumberTemplate(m, run, kNumberPlace);
      continue;
    }
    return FieldEnd::kTyped;
  }
}

// An account name: at least three characters that are not all trailing blanks, the first not a
// blank. The field is blank-filled on disk, so blanks at the end count for nothing.
bool IsAcceptableName(std::string_view name) {
  const size_t last = name.find_last_not_of(' ');
  return last != std::string_view::npos && last >= 2 && name.front() != ' ';
}

// The name at row 15: refused names get the message and the underscores back, and are asked
// again. kBack when [BACKSPACE] was pressed at its start.
FieldEnd TakeName(Machine& m, const PewchtRun& run, std::string* name) {
  for (;;) {
    const FieldEnd end = EnterTextField(m, run, kNameRow, kNameColumn, kNameWidth, name);
    if (end != FieldEnd::kTyped) return end;
    if (IsAcceptableName(*name)) return end;
    ShowRefusal(m, run, kMessageRow, 22, "Invalid account name...please reenter");
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kNameColumn, std::string(kNameWidth, '_'),
            kRoleInput);
  }
}

void ShowTitle(Machine& m, const PewchtRun& run, int column, std::string_view title) {
  ClearRows(m, run, 3, 21);
  PrintAt(m, run.Common, kSchemeEntry, 5, column, title, kRoleHighlight);
}

bool IsPayee(std::string_view number) { return number > std::string_view(kFirstPayeeAccount); }

// ---- delete ----

constexpr int kFirstRow = 13;
constexpr int kLastRow = 15;

void DrawDeleteScreen(Machine& m, const PewchtRun& run) {
  ClearRows(m, run, 3, 20);
  PrintAt(m, run.Common, kSchemeEntry, 10, 27, "Delete account procedure", kRoleHighlight);
  for (int row : {kFirstRow, kLastRow}) {
    PrintAt(m, run.Common, kSchemeEntry, row, 10, "Account number: ___.___" + std::string(30, ' '));
    if (run.ContributionMode()) PrintAt(m, run.Common, kSchemeEntry, row, 26, "200.8", kRoleInput);
  }
  DrawRule(m, run, 11, 79);
  DrawRule(m, run, 17, 79);
}

enum class RangeEnd { kTaken, kRestart, kAbandon };

// The first or the last account of the range at `row`, found on the number chain.
RangeEnd TakeRangeAccount(Machine& m, PewchtRun& run, int row, AccountLookup* found,
                          std::string* number) {
  const NumberPlace place{row, 26, false};
  const FieldEnd end = EnterAccountNumber(m, run, place, number);
  if (end == FieldEnd::kAbandoned) return RangeEnd::kAbandon;
  if (end == FieldEnd::kSteppedBack) return RangeEnd::kRestart;
  if (!run.ContributionMode() && IsHeadingAccount(*number)) return RangeEnd::kRestart;
  *found = FindAccount(*run.Files.Accounts, *number);
  if (!found->Found) {
    ShowRefusal(m, run, kMessageRow, 17, "Account number does not exist...please reenter");
    return RangeEnd::kRestart;
  }
  PrintAt(m, run.Common, kSchemeEntry, row, 36, TrimField(found->Account.AccountName), kRoleInput);
  return RangeEnd::kTaken;
}

// The balance and fund test: the first account of the range (headings passed over) with a
// balance or a fund. Writes its refusal and returns true when there is one.
bool RefusedForBalanceOrFund(Machine& m, PewchtRun& run, const AccountLookup& first,
                             const std::string& last) {
  ChainWalk walk(*run.Files.Accounts, ChainWalk::Order::kNumber, first.Record);
  while (walk.Next()) {
    const std::string number(walk.Number());
    if (number > last) break;
    if (!IsHeadingAccount(number)) {
      const AccountRecord& a = walk.Current().Account;
      const bool balance = a.CurrentCents() != 0;
      const bool fund = a.FundValue() > 0;
      if (balance || fund) {
        m.Bell();
        if (balance) {
          PrintAt(m, run.Common, kSchemeEntry, kMessageRow, 15,
                  "Balance of account (" + ShownNumber(number) + ") is not zero...cannot delete.",
                  kRoleError);
        }
        if (fund) {
          PrintAt(m, run.Common, kSchemeEntry, kMessageRow, 12,
                  "Account (" + ShownNumber(number) + ") is assigned to fund #" +
                      IntegerToText(a.FundValue()) + " ...cannot delete.",
                  kRoleError);
        }
        return true;
      }
    }
    if (number == last) break;
  }
  return false;
}

// Every contribution account of the range that has contributions (MEMCON.DAT entries or the
// journal's contributions) refuses the deletion.
bool RefusedForContributions(Machine& m, PewchtRun& run, const std::string& first,
                             const std::string& last) {
  const std::string low = std::max(first, std::string("200800"));
  const std::string high = std::min(last, std::string("200899"));
  if (low > high) return false;
  const FileSet set = FileSetOf(run.Common);
  std::array<bool, 100> in_use{};
  {
    std::unique_ptr<RandomFile> memcon =
        m.Files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    in_use = ContributionAccountsInUse(*memcon, *run.Files.Journal);
  }
  if (!FirstContributionAccountInUse(in_use, low, high)) return false;
  ShowRefusal(m, run, kMessageRow, 10,
              "Contributions have been entered for account...cannot delete.");
  return true;
}

// A pledge category's account (SYSFL.DAT records 17-19) in the range refuses the deletion: the
// statements and the pledge reports look its name up in the chart.
bool RefusedForPledgeAccount(Machine& m, PewchtRun& run, const std::string& first,
                             const std::string& last) {
  for (const int code : ReadPledgeAccountCodes(m, run.Common)) {
    const std::string number = "2008" + std::string(code < 10 ? "0" : "") + std::to_string(code);
    if (number < first || number > last) continue;
    ShowRefusal(m, run, kMessageRow, 13,
                "Account (" + ShownNumber(number) + ") is a pledge account...cannot delete.");
    return true;
  }
  return false;
}

}  // namespace

void EnterNewAccounts(Machine& m, PewchtRun& run) {
  PaintEntryScreen(m, run);
  ShowTitle(m, run, 28, "ENTER NEW ACCOUNTS ROUTINE");
  for (;;) {
    DrawNumberAndNameScreen(m, run);
    std::string number;
    if (TakeNumber(m, run, &number) == FieldEnd::kAbandoned) return;
    // A contribution-only installation takes new contribution accounts only.
    // Without the ledger journal only contribution accounts are taken.
    if (!run.Common.UsesLedgerJournal() && number.substr(0, 4) != "2008") continue;
    const AccountLookup slot = FindNumberSlot(*run.Files.Accounts, number);
    if (slot.Found) {
      ShowRefusal(m, run, kMessageRow, 18, "Account number already exists...please reenter");
      continue;
    }
    ClearCells(m, run, kMessageRow, 1, 60);
    std::string name;
    const FieldEnd end = TakeName(m, run, &name);
    if (end == FieldEnd::kAbandoned) return;
    if (end == FieldEnd::kSteppedBack) continue;
    // A payee's vendor details are asked first, so that the account and its vendor record
    // are written together: whichever way the dialogue is left (the end of a key script, a
    // closed window, a kill), both are there or neither is.
    std::optional<VendorRecord> vendor;
    if (IsPayee(number)) {
      vendor = EnterNewPayee(m, run, name);
      vendor->VendorAccountName = name;
      vendor->VendorAccount = number;
      PaintEntryScreen(m, run);
      ShowTitle(m, run, 28, "ENTER NEW ACCOUNTS ROUTINE");
    }
    try {
      // The new record, its links on both chains, the header and a payee's vendor record: one
      // unit of work.
      UnitOfWork unit(m.Files);
      AppendAccount(*run.Files.Accounts, number, name, slot.Predecessor, slot.Successor);
      if (vendor) AppendVendor(*run.Files.Vendors, *vendor);
      unit.Commit();
    } catch (const Refusal& refusal) {
      ShowRefusal(m, run, kMessageRow, 2, refusal.Message);
      continue;
    }
    ShowTitle(m, run, 28, "ENTER NEW ACCOUNTS ROUTINE");
  }
}

void EditAccounts(Machine& m, PewchtRun& run) {
  run.EditMode = true;
  PaintEntryScreen(m, run);
  ShowTitle(m, run, 30, "EDIT ACCOUNTS ROUTINE");
  for (;;) {
    DrawNumberAndNameScreen(m, run);
    std::string number;
    if (TakeNumber(m, run, &number) == FieldEnd::kAbandoned) return;
    if (IsHeadingAccount(number)) continue;
    const NameChainPlace place = FindInNameChain(*run.Files.Accounts, number);
    if (!place.Found) {
      ShowRefusal(m, run, kMessageRow, 18, "Account number does not exist...please reenter");
      continue;
    }
    ClearCells(m, run, kMessageRow, 2, 70);
    PrintAt(m, run.Common, kSchemeEntry, kNumberPlace.Row, 26, number.substr(0, 3), kRoleInput);
    PrintAt(m, run.Common, kSchemeEntry, kNumberPlace.Row, 30, number.substr(3), kRoleInput);
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kNameColumn,
            TrimField(place.Account.AccountName), kRoleInput);
    const bool rename = AskAt(m, run, kMessageRow, 1, "Edit account name? ");
    ClearCells(m, run, kMessageRow, 1, 79);
    if (rename) {
      std::string name;
      FieldEnd end;
      while ((end = TakeName(m, run, &name)) == FieldEnd::kSteppedBack) {
      }
      if (end == FieldEnd::kAbandoned) return;
      // The name and the records relinked on the name chain: one unit of work.
      UnitOfWork unit(m.Files);
      RenameAccount(*run.Files.Accounts, number, name);
      unit.Commit();
      if (!IsPayee(number)) continue;
    } else {
      if (!IsPayee(number)) continue;
      const bool vendor = AskAt(m, run, kMessageRow, 1, "Edit vendor information? ");
      ClearCells(m, run, kMessageRow, 1, 79);
      if (!vendor) continue;
    }
    EditPayee(m, run, number);
    PaintEntryScreen(m, run);
    ShowTitle(m, run, 30, "EDIT ACCOUNTS ROUTINE");
  }
}

void DeleteAccounts(Machine& m, PewchtRun& run) {
  PaintEntryScreen(m, run);
  for (;;) {
    DrawDeleteScreen(m, run);
    std::string first;
    std::string last;
    AccountLookup first_found;
    AccountLookup last_found;
    RangeEnd end = TakeRangeAccount(m, run, kFirstRow, &first_found, &first);
    if (end == RangeEnd::kAbandon) return;
    if (end == RangeEnd::kRestart) continue;
    end = TakeRangeAccount(m, run, kLastRow, &last_found, &last);
    if (end == RangeEnd::kAbandon) return;
    if (end == RangeEnd::kRestart || last < first) continue;
    ClearCells(m, run, kMessageRow, 1, 79);
    if (RefusedForContributions(m, run, first, last)) continue;
    if (RefusedForPledgeAccount(m, run, first, last)) continue;
    if (RefusedForBalanceOrFund(m, run, first_found, last)) continue;
    const bool confirmed = AskAt(m, run, kMessageRow, 2, "Delete account(s)? ");
    ClearCells(m, run, kMessageRow, 2, 60);
    if (!confirmed) continue;
    PrintAt(m, run.Common, kSchemeEntry, kMessageRow, 27, "** Deleting account(s) **",
            kRoleHighlight);
    try {
      // The accounts unlinked from both chains and their payees marked: one unit of work.
      UnitOfWork unit(m.Files);
      DeleteRange(*run.Files.Accounts, *run.Files.Vendors, first, last);
      unit.Commit();
    } catch (const Refusal& refusal) {
      ShowRefusal(m, run, kMessageRow, 2, refusal.Message);
      continue;
    }
    ClearCells(m, run, kMessageRow, 1, 79);
  }
}

}  // namespace pews::pewcht
