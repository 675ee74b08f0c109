#include "common/program_frame.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "common/error_handler.h"
#include "common/real_machine.h"
#include "platform/interrupts.h"
#include "platform/session_lock.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// MID$(text, start, 2): what there is of two characters from `start` (from 0).
std::string TwoFrom(const std::string& text, size_t start) {
  return start < text.size() ? text.substr(start, 2) : std::string();
}

}  // namespace

StartUp StartProgramFrame(Machine& m, const CommonBlock& common, const std::string& church_file) {
  StartUp start;
  start.Month = TwoFrom(common.TodayDate, 0);
  start.Day = TwoFrom(common.TodayDate, 2);
  start.Year = TwoFrom(common.TodayDate, 4);
  if (!church_file.empty()) start.ChurchName = ReadChurchName(m, church_file);
  return start;
}

void StartProgram(Machine& m, std::string_view program, const CommonBlock& common, Here line) {
  // The started program replaces this process, so a print job still in hand is sent now: a
  // printer fault gets the usual line, a key tries again, [ESC] gives the job up.
  try {
    WithPrinterRetry(m, kScreenRows, [&] { m.printer.EndJob(line); });
  } catch (const GoHome&) {
  }
  m.starter.Start(program, EncodeCommonBlock(common), line);
  throw ProgramHandOff{std::string(program)};
}

void ShutDown(Machine& m, const CommonBlock& common, std::string_view menu, int row,
              std::string_view message) {
  TextScreen& screen = m.screen;
  screen.Color(15, screen.Background());
  BlankRow(m, row, 1, 79, 15, screen.Background());
  screen.Locate(row, 25);
  screen.Print(message);
  StartProgram(m, menu, common);
}

std::string RunProgram(Machine& m, CommonBlock& common, const ProgramFunction& program) {
  if (common.EnterKeyCode == 0) return "";
  try {
    program(m, common);
  } catch (const ProgramHandOff& hand_off) {
    return hand_off.program;
  } catch (const SessionEnded&) {
  }
  return "";
}

int ProgramMain(int argc, char** argv, std::string_view name, const ProgramFunction& program) {
  if (argc < 2 || argv[1] == nullptr) return 0;  // not started by a menu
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
  if (common.EnterKeyCode == 0) return 0;

  const std::optional<std::filesystem::path> installation = InstallationDirectory(name);
  if (!installation) return 2;
  InstallationSettings settings;
  if (!LoadInstallationSettings(*installation, settings, &error)) {
    std::cerr << name << ": " << error << "\n";
    return 2;
  }
  std::string notes;
  if (const std::optional<std::string> refused = OpenSession(*installation, &notes)) {
    std::cerr << name << ": " << *refused << "\n";
    return 2;
  }
  if (!notes.empty()) std::cerr << name << ": " << notes << "\n";

  RealMachine real(settings, *installation, name);
  return RunOnRealMachine(real, name, [&](Machine& m) { program(m, common); });
}

std::optional<std::filesystem::path> InstallationDirectory(std::string_view name) {
  std::error_code ec;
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
    body(real.machine);
  } catch (const SessionEnded&) {
  } catch (const ProgramHandOff&) {
  } catch (const GoHome&) {
  } catch (const Interrupted& e) {
    status = 128 + e.signal;
  } catch (const RunTimeError& e) {
    real.console->Suspend();
    std::cerr << "ERROR NUMBER " << e.number << " IN LINE " << e.line.line() << "\n";
    status = 1;
  } catch (const std::exception& e) {
    real.console->Suspend();
    std::cerr << name << ": " << e.what() << "\n";
    status = 1;
  }
  real.console->Suspend();
  return status;
}

}  // namespace pews
