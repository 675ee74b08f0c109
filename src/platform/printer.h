#pragma once
// The printer LPT1:. Bytes of a print job pass unchanged (form feeds and escape sequences too).
// A target that cannot take them throws a device error (RunTimeError 25 or 57), so the caller's
// printer-fault dialogue runs and the same output is tried again.

#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace pews {

class Printer {
 public:
  virtual ~Printer() = default;
  // Adds bytes to the job in hand (a job begins with the first write after EndJob).
  virtual void Write(std::string_view bytes,
                     std::source_location at = std::source_location::current()) = 0;
  // Ends the job: a file target gets the job appended whole; a |command target gets it on its
  // standard input. A failure keeps the job, so EndJob can be tried again.
  virtual void EndJob(std::source_location at = std::source_location::current()) = 0;
  // Drops the job in hand unsent: the user gave it up at a printer fault.
  virtual void DiscardJob() {}
};

// `target`: a file name (relative to `working_directory`) to append jobs to, or "|command". A
// command runs in `working_directory` with `programs` (when not empty) at the end of its PATH, so
// that the printer programs built beside the system's programs (pewsprint) are found by name.
std::unique_ptr<Printer> MakePrinter(std::string target, std::string working_directory,
                                     std::string programs = {});

}  // namespace pews
