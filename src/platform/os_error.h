#pragma once
// How the platform's file code throws: a RunTimeError with the BASIC number, the statement, and
// what it worked on and why, for the error log.

#include <cstring>
#include <string>
#include <utility>

#include "platform/run_time_error.h"

namespace pews::dos {

using Here = std::source_location;

[[noreturn]] inline void Fail(int number, const Here& at, std::string subject = {},
                              std::string reason = {}) {
  throw RunTimeError{number, at, std::move(subject), std::move(reason)};
}

// The error the operating system reported (`os_error`, an errno) as its BASIC number.
[[noreturn]] inline void FailFromErrno(int os_error, const Here& at, std::string subject = {}) {
  Fail(ErrorNumberFromErrno(os_error), at, std::move(subject), std::strerror(os_error));
}

}  // namespace pews::dos
