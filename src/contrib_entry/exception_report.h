#pragma once
// The contribution exception report: the contributions of the run that deviated by 15 % or more
// from the giver's average and were confirmed, sorted by date and envelope.

#include <string>
#include <vector>

#include "common/report_output.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {

// Inserts `entry` before the first entry with a later date, or with the same date and an
// envelope text that is not smaller; otherwise appends it.
void InsertException(std::vector<ExceptionEntry>& list, ExceptionEntry entry);

// The report written to `out`: a new page once more than 50 lines stand on one, a date line
// before each new date and at the top of a page, the deviation as "####.#-", the end mark and a
// form feed.
void ExceptionReport(ReportChannel& out, const std::string& church_name, const std::string& today,
                     const std::vector<ExceptionEntry>& list);

// At the end of the run, when the list is not empty: asks "Print contribution exception report?"
// on row 20 and prints it (with the restart question) on "Y".
void AskExceptionReport(Machine& m, PewconRun& run);

}  // namespace pews::pewcon
