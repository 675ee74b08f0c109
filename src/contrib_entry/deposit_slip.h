#pragma once
// The end of a PEWCON run: the bank deposit slip and the giving summary as printed text, and the
// [Print/Save/Ignore] step that prints them, saves the run for a later slip, or leaves it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/report_output.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {

// The bank deposit slip of `entries` (entries with transaction number 0 are left out), written
// to `out`: the heading, the cash total, one line per check (a new page with the heading once
// more than 50 lines stand on the page), the check total and the grand total, a form feed.
// `today` is MMDDYY.
void DepositSlipReport(ReportChannel& out, const std::string& church_name, const std::string& today,
                       const std::vector<DepositEntry>& entries);

// The account name for a contribution code, or nothing when 200800 + code is not an account.
using AccountNameLookup = std::function<std::optional<std::string>(int code)>;

// The giving summary: each code of `totals` in order with its account name (trimmed), marked "*"
// when 200800 + code is one of `pledge_accounts`; codes without an account are left out of the
// lines and the totals.
// Written to `out`, ending in a form feed.
void GivingSummaryReport(ReportChannel& out, const std::string& church_name,
                         const std::string& today, const std::vector<GivingTotal>& totals,
                         const std::vector<int>& pledge_accounts,
                         const AccountNameLookup& account_name);

// The deposit slip question at the end of the run and what its answer does: "P" loads the saved
// entries into the run, prints both reports (with the restart question) and, once confirmed,
// deletes DEPSLIP.SPL and GIVSUM.SPL; "S" saves the run into them; "I" leaves them.
void AskDepositSlip(Machine& m, PewconRun& run);

}  // namespace pews::pewcon
