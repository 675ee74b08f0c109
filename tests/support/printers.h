#pragma once
// Printers for tests: one that keeps everything written in a string, and one that fails a given
// number of writes with a device error before it hands them on.

#include <source_location>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/run_time_error.h"

namespace pews {

// Everything written, in order, with the jobs counted (an EndJob with nothing written since the
// last one is no job).
class StringPrinter : public Printer {
 public:
  void Write(std::string_view bytes, std::source_location at) override;
  void EndJob(std::source_location at) override;
  void DiscardJob() override { JobInHand = false; }
  std::string Text;
  int Jobs = 0;
  bool JobInHand = false;  // bytes written since the last EndJob
};

// Fails `failures` writes with error `number`, from write number `fail_at` (from 1) on; every
// other write, EndJob and DiscardJob go to `target`.
class FailingPrinter : public Printer {
 public:
  FailingPrinter(Printer& target, int failures, int number = kErrOutOfPaper, int fail_at = 1)
      : target_(target), failures_(failures), number_(number), fail_at_(fail_at) {}
  void Write(std::string_view bytes, std::source_location at) override;
  void EndJob(std::source_location at) override { target_.EndJob(at); }
  void DiscardJob() override { target_.DiscardJob(); }
  int Writes = 0;  // every Write, failed or not

 private:
  Printer& target_;  // outlives this
  int failures_;
  int number_;
  int fail_at_;
};

}  // namespace pews
