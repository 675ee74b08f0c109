/*
 * Gathers printed text with its jobs counted, and puts a printer in front that throws a set number
 * of times before passing writes on.
 */
#include "support/printers.h"

namespace pews {

void StringPrinter::Write(std::string_view bytes, std::source_location) {
  Text.append(bytes);
  if (!bytes.empty()) JobInHand = true;
}

void StringPrinter::EndJob(std::source_location) {
  if (!JobInHand) return;
  ++Jobs;
  JobInHand = false;
}

void FailingPrinter::Write(std::string_view bytes, std::source_location at) {
  ++Writes;
  if (Writes >= fail_at_ && failures_ > 0) {
    --failures_;
    throw RunTimeError{number_, at};
  }
  target_.Write(bytes, at);
}

}  // namespace pews
