#pragma once
// The start and end of every program: the start-up sequence, StartProgram, the shut-down
// sequence, and the real main that builds the machine from PEWS.INI and COMMON.BLK.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "platform/machine.h"

namespace pews {

struct RealMachine;

// What the start-up sequence gives a program.
struct StartUp {
  std::string Month, Day, Year;  // TodayDate split into two-character parts
  std::string ChurchName;        // when asked for
};

// Steps 3-5: splits TodayDate, reads the church name from `church_file` (skipped when empty).
// Step 1 (EnterKeyCode 0 ends at once) is done by ProgramMain before the program runs.
StartUp StartProgramFrame(Machine& m, const CommonBlock& common, const std::string& church_file);

// Ends a print job still in hand (printer-fault line on row 25 on failure; [ESC] gives the job
// up), writes the block and starts `program` in place of the running one; then throws
// ProgramHandOff so that the caller stops (in tests the starter only records). Error 53 when it is
// missing.
[[noreturn]] void StartProgram(Machine& m, std::string_view program, const CommonBlock& common,
                               Here at = Here::current());

// The normal end: blanks `row` (79 spaces, colour 15 on the current background), shows
// "-- RETURNING TO MASTER MENU --" (or `message`) at column 25, starts `menu`.
[[noreturn]] void ShutDown(Machine& m, const CommonBlock& common, std::string_view menu, int row,
                           std::string_view message = "-- RETURNING TO MASTER MENU --");

using ProgramFunction = std::function<void(Machine&, CommonBlock&)>;

// Runs `program` in-process on `m` with `common` as a menu would: a zero EnterKeyCode ends at once
// (touching nothing); ProgramHandOff and SessionEnded end the run normally. Returns the name of
// the program started at the end, or "" when none was.
std::string RunProgram(Machine& m, CommonBlock& common, const ProgramFunction& program);

// The executables' main: `argv[1]` is the COMMON.BLK path; no argument, or a block whose
// EnterKeyCode is 0, ends at once with status 0, touching no other file and not the screen.
// Reads PEWS.INI from the working directory for drives, printer and clock (a missing one gives
// the defaults of a new installation); builds the RealMachine (terminal or script console by
// stdin). Status 0 when the program hands over or the key script runs out; 1 with "ERROR NUMBER
// n IN LINE n" on stderr for a run-time error that no handler took; 2 with a clear message on
// stderr for a block or PEWS.INI that cannot be read. With DataFiles::kRequired, a data folder or
// a data file every installation has that is missing (DataFilesProblem) is named on the screen,
// a key awaited, and the run ends with status 2 before the program touches a file.
enum class DataFiles {
  kRequired,      // the program works on an installation's files
  kMayBeMissing,  // the program puts them in place (the retrieval from the archive)
};
int ProgramMain(int argc, char** argv, std::string_view name, const ProgramFunction& program,
                DataFiles data_files = DataFiles::kRequired);

// The screen of a program or menu that cannot start on the installation's files: `name`,
// `problem` and that nothing has changed; waits for a key (a key script that runs out ends it).
void ShowDataFilesProblem(Machine& m, std::string_view name, const std::string& problem);
// Whether `real` cannot start on the files of `set`: when DataFilesProblem (or an error reading
// them) finds something, shows it with ShowDataFilesProblem and puts it on stderr.
bool StoppedByDataFiles(RealMachine& real, std::string_view name, const FileSet& set);

// The working directory, which is the installation an executable runs in; nothing, with
// "`name`: no working directory: ..." on stderr, when there is none.
std::optional<std::filesystem::path> InstallationDirectory(std::string_view name);

// Runs `body` on `real` as an executable's main does, and returns its exit status: 0 when the
// program hands over, the key script runs out or a program goes home; 1 for a run-time error that
// no handler took ("ERROR NUMBER n IN LINE n" on stderr) or any other failure (`name` and what
// failed). The console leaves the terminal before anything goes to stderr, and at the end.
int RunOnRealMachine(RealMachine& real, std::string_view name,
                     const std::function<void(Machine&)>& body);

}  // namespace pews
