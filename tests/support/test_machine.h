#pragma once
// A machine in memory for dialogue tests: a screen, keys from a key script, a temporary
// installation directory with drives A: and B:, a printer writing to a string, a fixed clock
// and a starter that records the hand-off.

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/script_console.h"
#include "support/printers.h"
#include "support/recording_starter.h"

namespace pews {

class TempDir {
 public:
  TempDir();   // a fresh directory under the system's temporary directory
  ~TempDir();  // removed with everything in it
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `name` (relative), creating directories on the way.
  void WriteFile(const std::string& name, std::string_view bytes) const;
  // The bytes of `name` (relative); empty when missing.
  std::string ReadFile(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A clock fixed at one day and one time of day, both settable.
class TestClock : public Clock {
 public:
  std::string TodayMmddyy() const override { return Today; }
  std::string TimeOfDay() const override { return Time; }
  std::string Today = "122226";
  std::string Time = "10:30:00";
};

class TestMachine {
 public:
  // `keys`: a key script as the script console reads it (tokens, {SNAP}). Drives A: and B: are
  // the folders floppy-a/ and floppy-b/ of the installation (created), with `drive_capacity`.
  explicit TestMachine(std::string keys = "", std::string program = "TEST",
                       int64_t drive_capacity = 1457664);

  Machine& machine() { return machine_; }
  TextScreen& screen() { return screen_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  TempDir& temp() { return dir_; }
  StringPrinter& printer() { return printer_; }
  RecordingStarter& starter() { return starter_; }
  FileSystem& files() { return *files_; }
  // What {SNAP} tokens printed.
  std::string snapshots() const { return snapshots_.str(); }
  // The screens {SNAP} printed, in order, each its 25 rows as UTF-8 (trailing blanks kept).
  std::vector<std::vector<std::string>> Screens() const;
  // Replaces the keys still to come.
  void SetKeys(std::string keys);
  // Row `row` (1-25) of page 0 as UTF-8 text, trailing blanks cut.
  std::string Row(int row) const;
  // The whole page 0, rows joined with "\n", trailing blanks cut.
  std::string ScreenText() const;
  // Today's date for the clock, MMDDYY (default 122226).
  void SetToday(std::string mmddyy);
  TestClock& clock() { return clock_; }
  ScriptConsole& console() { return *console_; }
  // The files keep a journal (PEWS.JNL in the installation) as a real machine's do; `fault` is
  // asked before each write of a commit (FileOptions::BeforeCommitWrite). Empty: no faults.
  void SetCommitFault(std::function<int()> fault) { fault_ = std::move(fault); }

 private:
  TempDir dir_;
  std::ostringstream snapshots_;
  std::string program_;
  TextScreen screen_;
  std::unique_ptr<ScriptConsole> console_;
  std::unique_ptr<FileSystem> files_;
  StringPrinter printer_;
  TestClock clock_;
  RecordingStarter starter_;
  std::function<int()> fault_;
  Machine machine_;
};

}  // namespace pews
