// The history group of the installation check: the yearly history files GIV*.DAT.

#include <string>
#include <vector>

#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "pewsetup/check_context.h"
#include "platform/run_time_error.h"

namespace pews::check {

void CheckHistoryFiles(CheckContext& c) {
  std::vector<std::string> names;
  try {
    names = c.Files.List(c.Set.Data("giv*.dat"));
  } catch (const RunTimeError&) {
    return;  // no data directory: reported with the other files
  }
  for (const std::string& stored : names) {
    std::optional<FileBytes> f = c.Load(c.Set.Data(stored), kGivingHistoryRecordLength, true);
    if (!f) continue;
    // An empty file is no history, as the reports and the archive take it (opening the file of
    // a year that has none makes one).
    if (f->Count() < 1) continue;
    c.Numeric(*f, 1, kGivingHistoryMemberCountField.In(f->Record(1)), "member count", false);
    const GivingHistoryHeader header = GivingHistoryHeader::Decode(f->Record(1));
    if (header.MemberCount + 1 > f->Count()) {
      c.Problem(f->Name, 1,
                "header counts " + std::to_string(header.MemberCount) +
                    " members, the file holds " + std::to_string(f->Count() - 1));
    }
    for (const std::string& code : header.PledgeCodes) {
      if (!IsNumberText(code, false)) {
        c.Problem(f->Name, 1, "pledge account code " + QuotedField(code) + " is not a number");
      }
    }
    for (int r = 2; r <= std::min(header.MemberCount + 1, f->Count()); ++r) {
      const GivingHistoryView g{f->Record(r)};
      if (const int member = g.MemberNumber(); member < 1) {
        c.Problem(f->Name, r, "member number " + std::to_string(member) + " is below 1");
      }
      if (!IsFrequency(g.Frequency())) {
        c.Problem(f->Name, r, "frequency " + QuotedField(g.Frequency()) + " is not A, Q, M or W");
      }
    }
  }
}

}  // namespace pews::check
