#pragma once
// The run-time error handler the report-printing programs share, and the printer-fault retry
// that every output statement to the printer goes through.

#include <functional>

#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace pews {

// Thrown when the user leaves a printer fault with [ESC], or after the ERROR NUMBER screen: the
// program goes to its home (PEWS, CONTRIB, or PEWCHT's own menu).
struct GoHome {};

// Runs `statement`; on a device error (24 25 27 57 68 72): bell, blanks `row` (79 spaces from
// column 1), shows "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING " from
// column 1, waits for a key, blanks the row again; [ESC] gives the print job up and throws
// GoHome, any other key runs the same statement again. Other errors pass on.
void WithPrinterRetry(Machine& m, int row, const std::function<void()>& statement);

// Steps 1 and 3 of the handler for an error that is not a device error: bell, an empty line,
// "ERROR NUMBER n IN LINE n..." and "PRESS [SPACE] TO CONTINUE"; waits for the space bar.
// The caller then goes home.
void ShowRunTimeError(Machine& m, const RunTimeError& error);

// The whole handler around a program's dialogue: device errors outside WithPrinterRetry get the
// printer-fault line too (any key then goes home, since the statement cannot be repeated from
// here); others ShowRunTimeError; then the print job in hand is given up and `home` runs (it
// normally starts a menu).
void RunWithErrorHandler(Machine& m, int fault_row, const std::function<void()>& dialogue,
                         const std::function<void()>& home);

}  // namespace pews
