#pragma once
// Ctrl-C, a closed terminal window and the machine's SIGTERM: caught, so that a program hears of
// them at its next key and leaves through its own way out (contribution entry saves its
// deposit slip entries there) instead of dying between two statements.

namespace pews {

// Thrown by a console at the read or poll of a key once SIGINT, SIGHUP or SIGTERM has come:
// the program ends after its way out, and the executable with 128 + `signal`.
struct Interrupted {
  int Signal = 0;
};

// Installs the handlers for SIGINT, SIGHUP and SIGTERM (once per process; the executables call
// it before the console takes the terminal). The handler only notes the signal.
void CatchTerminationSignals();

// The signal that came, 0 when none. Throws nothing.
int PendingTermination();

// Throws Interrupted when a termination signal has come.
void ThrowIfInterrupted();

}  // namespace pews
