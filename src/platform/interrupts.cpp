#include "platform/interrupts.h"

#include <signal.h>

#include <initializer_list>

namespace pews {

namespace {

// The one piece of process state a signal handler may touch. Set once, read at every key.
volatile sig_atomic_t pending_signal = 0;

void NoteSignal(int signal_number) { pending_signal = signal_number; }

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for a key returns at once
  for (int signal_number : {SIGINT, SIGHUP, SIGTERM}) ::sigaction(signal_number, &action, nullptr);
}

int PendingTermination() { return pending_signal; }

void ThrowIfInterrupted() {
  if (const int signal_number = pending_signal) throw Interrupted{signal_number};
}

}  // namespace pews
