// pewsetup run: one program started with the block the menus would hand it.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "common/menu_block.h"
#include "common/real_machine.h"
#include "pewsetup/commands.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_starter.h"
#include "platform/run_time_error.h"
#include "platform/settings.h"

namespace pews {
namespace {

constexpr const char* kRunUsage =
    "usage: pewsetup run PROGRAM [--menu-choice N] [--retrieve-year YYYY]";

// The tool draws nothing and reads no keys: its stdin goes to the program as it is.
class PassThroughConsole : public Console {
 public:
  // There is no key to give, so a read ends the session instead of waiting.
  Key ReadKey(const TextScreen&) override { throw SessionEnded{}; }
  bool TakeKeyIf(const TextScreen&, Key) override { return false; }
  std::optional<Key> PollKey(const TextScreen&) override { return std::nullopt; }
  void Bell() override {}
  void Pause(int) override {}
  void Suspend() override {}
};

// Empty text is refused too, which is how ParseMenuChoice turns away "6." and ".1".
bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A menu choice: digits, with at most one "." and digits after it (PEWLST hands on 6.1).
bool ParseMenuChoice(const std::string& text, float& value) {
  // Without a point, find gives npos and substr then takes the whole text. "6.1" splits into "6"
  // and "1"; "6.1.2" leaves "1.2" after the first point, which IsDigits refuses.
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  if (!IsDigits(whole) || whole.size() > 5) return false;
  if (point != std::string::npos && !IsDigits(text.substr(point + 1))) return false;
  // The text now holds digits and at most one point. `value` is set on success alone.
  value = std::strtof(text.c_str(), nullptr);
  return true;
}

// Changes a to z and leaves every other byte as it is, whatever the locale.
std::string Capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Takes capitals and digits alone, so a name must go through Capitals first. A point or a path
// separator is refused, which keeps the name a bare one.
bool IsProgramName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

bool PrepareRun(const std::filesystem::path& directory, const std::vector<std::string>& args,
                RunRequest& request, std::ostream& err, bool* usage_error) {
  *usage_error = true;
  // Empty optionals keep "not given" apart from a given 0, so that the block's own values are
  // replaced just where the user asked for it.
  std::optional<std::string> program;
  std::optional<float> menu_choice;
  std::optional<std::string> retrieve_year;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--menu-choice" || arg == "--retrieve-year") {
      if (i + 1 >= args.size()) {
        err << "pewsetup run: " << arg << " needs a value\n" << kRunUsage << "\n";
        return false;
      }
      // The next word is taken as the value whatever it looks like: in "--menu-choice
      // --retrieve-year" the second word is read as the choice and refused. An option given twice
      // keeps its last value.
      const std::string& value = args[++i];
      if (arg == "--menu-choice") {
        float choice = 0;
        if (!ParseMenuChoice(value, choice)) {
          err << "pewsetup run: --menu-choice takes a number such as 7, not \"" << value << "\"\n";
          return false;
        }
        menu_choice = choice;
      } else {
        if (value.size() != 4 || !IsDigits(value)) {
          err << "pewsetup run: --retrieve-year takes four digits, not \"" << value << "\"\n";
          return false;
        }
        retrieve_year = value;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      err << "pewsetup run: unknown option " << arg << "\n" << kRunUsage << "\n";
      return false;
    } else if (program) {
      err << "pewsetup run: one program only (\"" << *program << "\" and \"" << arg << "\")\n";
      return false;
    } else {
      // Typing pewlst or PEWLST comes to the same; the message below still shows the word as
      // typed.
      program = Capitals(arg);
      if (!IsProgramName(*program)) {
        err << "pewsetup run: \"" << arg
            << "\" is not a program name (up to eight letters and digits)\n";
        return false;
      }
    }
  }
  if (!program) {
    err << "pewsetup run: which program?\n" << kRunUsage << "\n";
    return false;
  }
  *usage_error = false;

  // The words are in order by now. A failure from here on lies with the installation, and
  // RunRunCommand returns 1 for it instead of 2.
  std::string error;
  std::optional<InstallationSettings> settings = LoadSettings(directory, &error);
  if (!settings) {
    err << "pewsetup run: " << error << "\n";
    return false;
  }
  try {
    // Files and clock live for this block alone, so they are released before any program is
    // started.
    std::unique_ptr<FileSystem> files = MakeDosFiles(directory, settings->Drives);
    std::unique_ptr<Clock> clock = MakeClock(settings->Today);
    request.Block = FillMenuBlock(*files, *clock, *settings);
  } catch (const RunTimeError& e) {
    err << "pewsetup run: the index files cannot be read (error " << e.Number << ")\n";
    return false;
  }
  request.Program = *program;
  // The options go in after FillMenuBlock, since assigning the whole block would wipe them out.
  if (menu_choice) request.Block.MenuChoice = *menu_choice;
  if (retrieve_year) request.Block.RetrieveYear = *retrieve_year;
  return true;
}

int RunRunCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                  std::ostream&, std::ostream& err) {
  RunRequest request;
  bool usage_error = false;
  if (!PrepareRun(directory, args, request, err, &usage_error)) return usage_error ? 2 : 1;

  PassThroughConsole console;
  const std::filesystem::path bin = ExecutableDirectory();
  std::unique_ptr<ProgramStarter> starter = MakeExecStarter(bin, directory, console);
  // Looked up before the working directory and the environment are changed, so a mistyped name
  // ends here with its own message.
  if (!starter->Exists(request.Program)) {
    err << "pewsetup run: no program " << request.Program << " in " << bin.string() << "\n";
    return 1;
  }
  // The program takes the installation as its working directory.
  std::error_code ec;
  // The form with an error code reports a failure in `ec` instead of throwing.
  std::filesystem::current_path(directory, ec);
  if (ec) {
    err << "pewsetup run: cannot enter " << directory.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // One program and back to the shell: the chain ends where it would start a menu. A menu run
  // this way is the whole session.
  if (request.Program != "PEWS" && request.Program != "CONTRIB") {
    ::setenv(kReturnAtVariable, "PEWS,CONTRIB", 1);
  }
  try {
    starter->Start(request.Program, EncodeCommonBlock(request.Block));
  } catch (const RunTimeError& e) {
    err << "pewsetup run: " << request.Program << " cannot be started (error " << e.Number << ")\n";
  }
  // Reached when Start throws and also if it returns; either way the status is a failure.
  return 1;
}

}  // namespace pews
