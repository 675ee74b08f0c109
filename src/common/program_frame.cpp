/*
 * Carries a program from its command line to its exit status. ProgramMain checks the block, the
 * settings, the session and the data files in that order, and only then runs the program inside
 * RunOnRealMachine. A program leaves by exception: StartProgram throws ProgramHandOff, which
 * RunOnRealMachine turns into status 0 and the in-process RunProgram into the name of the next
 * program. Messages for stderr wait until the console has been suspended once a RealMachine
 * exists.
 */
#include "common/program_frame.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "common/error_handler.h"
#include "common/error_log.h"
#include "common/real_machine.h"
#include "common/required_files.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/envelope_sort.h"
#include "platform/interrupts.h"
#include "platform/run_time_error.h"
#include "platform/session_lock.h"

namespace pews {
namespace {

// MID$(text, start, 2): what there is of two characters from `start` (from 0).
std::string TwoFrom(const std::string& text, size_t start) {
  // substr throws when the start lies beyond the end, so a short date gives short or empty parts
  // instead: "070" splits into "07", "0" and "".
  return start < text.size() ? text.substr(start, 2) : std::string();
}

}  // namespace

void ShowDataFilesProblem(Machine& m, std::string_view name, const std::string& problem) {
  TextScreen& screen = m.Screen;
  screen.Color(15, 0);
  screen.Cls();
  screen.Locate(10, 1);
  screen.Print(std::string(name) + " CANNOT START:");
  // The problem broken at blanks into rows of at most 78 characters.
  int row = 12;
  std::string rest = problem;
  // Rows 12 to 21 at most, so the closing line, one row further down, stands on row 23 at the
  // lowest; what is left of a longer problem is not shown.
  while (!rest.empty() && row < 22) {
    // The search starts at index 78, not 77, because a blank there still leaves exactly 78
    // characters before it, and the blank itself is not printed.
    size_t cut = rest.size() <= 78 ? rest.size() : rest.rfind(' ', 78);
    if (cut == std::string::npos || cut == 0) cut = std::min<size_t>(78, rest.size());
    screen.Locate(row++, 1);
    screen.Print(rest.substr(0, cut));
    rest.erase(0, std::min(rest.size(), cut + 1));
  }
  screen.Locate(row + 1, 1);
  screen.Print("NOTHING HAS BEEN CHANGED. PRESS ANY KEY TO LEAVE");
  // A key script that runs out counts as the key here, so that the caller still gets to report the
  // problem and return its status.
  try {
    m.ReadKey();
  } catch (const SessionEnded&) {
  }
}

bool StoppedByDataFiles(RealMachine& real, std::string_view name, const FileSet& set) {
  std::optional<std::string> problem;
  try {
    problem = DataFilesProblem(real.Machine.Files, set);
  } catch (const RunTimeError& e) {
    // An error during the check is itself a reason not to start. It is caught here because
    // ProgramMain makes this check outside RunOnRealMachine, whose handlers would otherwise take
    // it.
    problem = "A DATA FILE CANNOT BE READ (ERROR " + std::to_string(e.Number) + ")";
  }
  if (!problem) return false;
  ShowDataFilesProblem(real.Machine, name, *problem);
  real.Console->Suspend();
  std::cerr << name << ": " << *problem << "\n";
  return true;
}

StartUp StartProgramFrame(Machine& m, const CommonBlock& common, const std::string& church_file) {
  StartUp start;
  start.Month = TwoFrom(common.TodayDate, 0);
  start.Day = TwoFrom(common.TodayDate, 2);
  start.Year = TwoFrom(common.TodayDate, 4);
  if (!church_file.empty()) start.ChurchName = ReadChurchName(m, church_file);
  return start;
}

void StartProgram(Machine& m, std::string_view program, const CommonBlock& common, Here at) {
  // The started program replaces this process, so a print job still in hand is sent now: a
  // printer fault gets the usual line, a key tries again, [ESC] gives the job up.
  try {
    WithPrinterRetry(m, kScreenRows, [&] { m.Printer.EndJob(at); });
  } catch (const GoHome&) {
  }
  // The block is encoded at this moment, so what the program changed in `common` up to here goes
  // along to the next one.
  m.Starter.Start(program, EncodeCommonBlock(common), at);
  // Reached when the starter returns, as a recording one does; the throw keeps the [[noreturn]]
  // promise.
  throw ProgramHandOff{std::string(program)};
}

void ShutDown(Machine& m, const CommonBlock& common, std::string_view menu, int row,
              std::string_view message) {
  TextScreen& screen = m.Screen;
  screen.Color(15, screen.Background());
  BlankRow(m, row, 1, 79, 15, screen.Background());
  screen.Locate(row, 25);
  screen.Print(message);
  StartProgram(m, menu, common);
}

std::string RunProgram(Machine& m, CommonBlock& common, const ProgramFunction& program) {
  // GoHome and RunTimeError are not caught below and pass to the caller, unlike in
  // RunOnRealMachine.
  if (common.EnterKeyCode == 0) return "";
  try {
    program(m, common);
  } catch (const ProgramHandOff& hand_off) {
    return hand_off.Program;
  } catch (const SessionEnded&) {
  }
  return "";
}

int ProgramMain(int argc, char** argv, std::string_view name, const ProgramFunction& program,
                DataFiles data_files) {
  if (argc < 2 || argv[1] == nullptr) {  // not started by a menu, but by hand
    std::cerr << name << ": start the programs from the master menu PEWS in the installation's "
              << "folder, or with pewsetup run " << name << "\n";
    return 2;
  }
  const std::string block_path = argv[1];
  std::ifstream in(block_path, std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot read the COMMON block " << block_path << "\n";
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CommonBlock common;
  std::string error;
  if (!DecodeCommonBlock(text, common, &error)) {
    std::cerr << name << ": damaged COMMON block: " << error << " (" << block_path << ")\n";
    return 2;
  }
  // Comes before the installation is looked at, so no session is opened for a program that is only
  // passing through.
  if (common.EnterKeyCode == 0) return 0;

  const std::optional<std::filesystem::path> installation = InstallationDirectory(name);
  if (!installation) return 2;
  InstallationSettings settings;
  if (!LoadInstallationSettings(*installation, settings, &error)) {
    std::cerr << name << ": " << error << "\n";
    return 2;
  }
  std::string notes;
  // A value means refusal and holds the reason. The session is asked for before the RealMachine is
  // built, so a refused run never creates a file system over the installation.
  if (const std::optional<std::string> refused = OpenSession(*installation, &notes)) {
    std::cerr << name << ": " << *refused << "\n";
    return 2;
  }
  if (!notes.empty()) std::cerr << name << ": " << notes << "\n";

  RealMachine real(settings, *installation, name);
  // With kMayBeMissing the check is skipped altogether, since that program is the one that puts
  // the files in place.
  if (data_files == DataFiles::kRequired && StoppedByDataFiles(real, name, FileSetOf(common))) {
    return 2;
  }
  // The sort is finished inside the body, not before it, so that an error in it is logged and
  // given a status like one of the program's own.
  return RunOnRealMachine(real, name, [&](Machine& m) {
    // A sort of the envelope indexes that a cut stopped, or that was due and never made, is made
    // before anything reads them.
    FinishEnvelopeSort(m.Files, FileSetOf(common));
    program(m, common);
  });
}

std::optional<std::filesystem::path> InstallationDirectory(std::string_view name) {
  std::error_code ec;
  // The error_code form reports a missing directory through `ec`; the throwing form would escape
  // ProgramMain, which has no handler around this call.
  std::filesystem::path directory = std::filesystem::current_path(ec);
  if (ec) {
    std::cerr << name << ": no working directory: " << ec.message() << "\n";
    return std::nullopt;
  }
  return directory;
}

int RunOnRealMachine(RealMachine& real, std::string_view name,
                     const std::function<void(Machine&)>& body) {
  int status = 0;
  try {
    body(real.Machine);
  } catch (const SessionEnded&) {
  } catch (const ProgramHandOff&) {
  } catch (const GoHome&) {
  } catch (const Interrupted& e) {
    // The shell's convention for a run ended by a signal: SIGTERM, number 15, gives 143.
    status = 128 + e.Signal;
  } catch (const RunTimeError& e) {
    real.Console->Suspend();
    LogRunTimeError(real.Machine, e);
    std::cerr << "ERROR NUMBER " << e.Number << " IN LINE " << e.Line.line() << "\n"
              << name << ": " << ErrorLogNote(real.Machine, e, 1000) << "\n";
    status = 1;
  } catch (const std::exception& e) {
    real.Console->Suspend();
    std::cerr << name << ": " << e.what() << "\n";
    status = 1;
  }
  // After an error this is the second call, so Suspend has to stand being repeated.
  real.Console->Suspend();
  return status;
}

}  // namespace pews
