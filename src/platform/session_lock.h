#pragma once
// One session per installation: the first program of a session takes an exclusive lock on the
// installation's lock file PEWS.LCK and keeps it through every program it starts (the descriptor
// survives the exec, its number in kSessionLockVariable); the tool's readers share it. The lock
// goes with the last process of the session, however it ends, so a crash leaves none behind.

#include <filesystem>
#include <optional>
#include <string>

namespace pews {

inline constexpr const char* kLockFile = "PEWS.LCK";  // On disk: keep.
inline constexpr const char* kSessionLockVariable = "PEWS_SESSION_LOCK";

enum class LockKind {
  kSession,  // exclusive, handed on to the programs the session starts
  kReader,   // shared with other readers, refused while a session runs; not handed on
};

// Takes the lock of `installation`, or finds the session's own lock handed down from the program
// that started this one. A session writes its process number and terminal into the lock file.
// Nothing on success; else the message to show: the installation is in use, by whom when known.
std::optional<std::string> TakeInstallationLock(const std::filesystem::path& installation,
                                                LockKind kind);

// What every start of a session does: takes the installation's file mode for every file it makes
// (TakeInstallationMode), takes the lock, removes the halves of COMMON.BLK that programs cut off
// were writing (COMMON.BLK.<process>.new) and puts back the
// files of a unit of work that a cut left half written (RollBackInterruptedUnit on the
// installation's journal). Nothing on success (what was put back is said on `notes`); else the
// message to show.
std::optional<std::string> OpenSession(const std::filesystem::path& installation,
                                       std::string* notes);

}  // namespace pews
