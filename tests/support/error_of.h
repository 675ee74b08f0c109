#pragma once
// The run-time error number a statement throws, for tests of files and devices.

#include <functional>

#include "platform/run_time_error.h"

namespace pews {

// The error number `statement` throws; 0 when it throws none.
inline int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const RunTimeError& error) {
    return error.Number;
  }
  return 0;
}

}  // namespace pews
