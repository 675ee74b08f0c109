// The settings group of the installation check: SYSFL.DAT and church.dat.

#include <string>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// A file shorter than a given setting is not reported for it: the month and the accounts are
// tested only as far as records exist.
void CheckSysfl(CheckContext& c) {
  std::optional<FileBytes> f = c.Load(c.Set.System(kSysflDat), kSysflRecordLength, true);
  if (!f) return;
  if (f->Count() == 0) {
    c.Problem(f->Name, 0, "empty: the programs would run without their settings");
    return;
  }
  if (f->Count() >= kSysflFiscalMonth) {
    const std::string_view month = f->Record(kSysflFiscalMonth);
    const int64_t value = FieldValue(month);
    // Both the text and the value must hold, so a field that is not a number is reported even if
    // its value falls within 1 to 12.
    if (!IsNumberText(month, false) || value < 1 || value > 12) {
      c.Problem(f->Name, kSysflFiscalMonth,
                "first month of the fiscal year " + QuotedField(month) + " is not 1 to 12");
    }
  }
  // The three pledge accounts stand in consecutive records.
  for (int r = kSysflPledgeAccount1; r < kSysflPledgeAccount1 + 3 && r <= f->Count(); ++r) {
    const std::string_view text = f->Record(r);
    const int64_t value = FieldValue(text);
    if (!IsNumberText(text, false)) {
      c.Problem(f->Name, r, "pledge account " + QuotedField(text) + " is not a number");
    } else if (value != 0 && (value <= kContributionAccountBase || value >= 201000)) {
      c.Problem(f->Name, r,
                "pledge account " + std::to_string(value) +
                    " is not a contribution account (200801 to 200899)");
    } else if (value != 0 && c.Chart.Walked &&
               !c.Chart.ContributionAccount(static_cast<int>(value - kContributionAccountBase))) {
      c.Problem(f->Name, r, "pledge account " + std::to_string(value) + " is not in the chart");
    }
  }
}

void CheckChurch(CheckContext& c, const std::string& name) {
  std::optional<FileBytes> f = c.Load(name, kChurchRecordLength, true);
  if (f && f->Count() < 1) c.Problem(name, 0, "too short to hold the church's name (record 1)");
}

}  // namespace

void CheckSettingsFiles(CheckContext& c) {
  CheckSysfl(c);
  CheckChurch(c, c.Set.Data(kChurchDat));
  // When the data path is the bare name itself, both calls would check the same file and report
  // its problems twice.
  if (c.Set.Data(kChurchDat) != kChurchDat) CheckChurch(c, kChurchDat);
}

}  // namespace pews::check
