#pragma once
// Run-time errors as the programs' handlers see them: a BASIC error number and the statement that
// failed. Also the two ways a program stops other than returning.

#include <source_location>
#include <string>

namespace pews {

// `Number`: the BASIC error number the handlers test; `Line`: the statement, shown as "IN LINE".
// On screen: keep the numbers.
// `Subject` and `Reason`, where the failing statement knows them: the file or command it worked
// on and the operating system's own words on why it failed (for the error log; empty otherwise).
struct RunTimeError {
  int Number;
  std::source_location Line;
  std::string Subject = {};
  std::string Reason = {};
};

// Error numbers the programs and handlers test. On screen: keep.
inline constexpr int kErrDeviceTimeout = 24;
inline constexpr int kErrDeviceFault = 25;
inline constexpr int kErrOutOfPaper = 27;
inline constexpr int kErrBadRecordNumber = 63;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDeviceIo = 57;
inline constexpr int kErrFileAlreadyExists = 58;
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrBadFileName = 64;
inline constexpr int kErrTooManyFiles = 67;
inline constexpr int kErrDeviceUnavailable = 68;
inline constexpr int kErrPermissionDenied = 70;
inline constexpr int kErrDiskNotReady = 71;
inline constexpr int kErrDiskMedia = 72;
inline constexpr int kErrPathFileAccess = 75;
inline constexpr int kErrPathNotFound = 76;

// True for the device errors that the handlers treat as a printer fault: 24 25 27 57 68 72.
bool IsDeviceError(int number);

// The one errno mapping: ENOENT 53, ENOSPC 61, EACCES 70, ENOTDIR 76, ENAMETOOLONG 64, EIO 57, ...
int ErrorNumberFromErrno(int os_error);

// Thrown when the key script runs out while a program waits for a key: the session ends as if the
// power went off, and the executable exits with status 0.
struct SessionEnded {};

// Thrown after a program has handed over to the next one (in tests the starter only records the
// hand-off, so the running program must still stop). `Program` is the name that was started.
struct ProgramHandOff {
  std::string Program;
};

}  // namespace pews
