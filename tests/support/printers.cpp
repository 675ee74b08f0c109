/*
 * Gathers printed bytes and counts jobs, or throws planned errors in place of writes.
 */
#include "support/printers.h"

namespace pews {

void StringPrinter::Write(std::string_view bytes, std::source_location) {
  text.append(bytes);
  if (!bytes.empty()) job_in_hand = true;
}

void StringPrinter::EndJob(std::source_location) {
  if (!job_in_hand) return;
  ++jobs;
  job_in_hand = false;
}

void FailingPrinter::Write(std::string_view bytes, std::source_location line) {
  ++writes;
  // With fail_at_ 2 and failures_ 1, write 2 throws and write 3 passes.
  if (writes >= fail_at_ && failures_ > 0) {
    --failures_;
    throw RunTimeError{number_, line};
  }
  target_.Write(bytes, line);
}

}  // namespace pews
