#include "pewsetup/commands.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "pewsetup/check_command.h"
#include "pewsetup/church_command.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/dump_command.h"
#include "pewsetup/export_command.h"
#include "pewsetup/import_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/member_command.h"
#include "pewsetup/settings_command.h"
#include "platform/session_lock.h"
#include "platform/settings.h"

namespace pews {
namespace {

// The commands in the order `help` lists them. A command joins the list once its function is
// written: one line here, its usage and the function declared in the command's own header
// (init_command.h for init, ...).
// clang-format off
constexpr Command kCommands[] = {
    {"init",           "init [--church NAME] [--year YYYY] [--full-member-file] [--ledger] [--group NAME] [--force]",
                       RunInitCommand},
    {"import-members", "import-members FILE.csv [--replace | --add] [--keep-case]",
                       RunImportMembersCommand},
    {"member",         "member N --set COLUMN=VALUE [COLUMN=VALUE ...] [--keep-case]",
                       RunMemberCommand},
    {"demo",           "demo [--members N]", RunDemoCommand},
    {"close-year",     "close-year", RunCloseYearCommand},
    {"church",         "church [--name NAME] [--address LINE] [--city LINE]", RunChurchCommand},
    {"settings",       "settings [NAME=VALUE ...]", RunSettingsCommand},
    {"export",         "export members|contributions|accounts|pledges [--year YYYY] [-o FILE]",
                       RunExportCommand},
    {"check",          "check", RunCheckCommand},
    {"dump",           "dump FILE", RunDumpCommand},
    {"run",            "run PROGRAM [--menu-choice N] [--retrieve-year YYYY]", RunRunCommand},
};
// clang-format on

void ListCommands(std::ostream& out) {
  out << "usage: pewsetup [-C DIR] COMMAND [ARGS...]\n"
      << "Works on the installation in the current directory, or in DIR.\n"
      << "Commands:\n";
  for (const Command& command : kCommands) out << "  " << command.Usage << "\n";
  out << "  help\n";
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (name == command.Name) return &command;
  }
  return nullptr;
}

int PewsetupMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::path directory = std::filesystem::current_path(ec);
  size_t next = 0;
  if (next < args.size() && args[next] == "-C") {
    if (next + 1 >= args.size()) {
      err << "pewsetup: -C needs a directory\n";
      return 2;
    }
    directory = std::filesystem::absolute(args[next + 1], ec);
    next += 2;
  } else if (ec) {
    err << "pewsetup: no working directory: " << ec.message() << "\n";
    return 2;
  }
  if (next >= args.size()) {
    ListCommands(err);
    return 2;
  }
  if (args[next] == "help" || args[next] == "-h" || args[next] == "--help") {
    ListCommands(out);
    return 0;
  }
  const std::string& name = args[next];
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    err << "pewsetup: unknown command \"" << name << "\" (pewsetup help lists them)\n";
    return 2;
  }
  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(next + 1),
                                      args.end());
  if (!std::filesystem::is_directory(directory, ec) && name != "init") {
    err << "pewsetup: no directory " << directory.string() << "\n";
    return 2;
  }
  // Commands that write hold the installation as a session does; check, dump and export share
  // it with each other, never with a session that is writing.
  // A new installation has nothing to guard yet (and a refused init leaves the folder as it was).
  // A folder that is no installation gets no lock file either: the command refuses it anyway.
  const bool installation = name == "init" ? std::filesystem::exists(directory / kPewsIni, ec)
                                           : LoadSettings(directory, nullptr).has_value();
  if (std::filesystem::is_directory(directory, ec) && installation) {
    const bool reads_only = name == "check" || name == "dump" || name == "export";
    std::string notes;
    const std::optional<std::string> refused =
        reads_only ? TakeInstallationLock(directory, LockKind::kReader)
                   : OpenSession(directory, &notes);
    if (refused) {
      err << "pewsetup " << name << ": " << *refused << "\n";
      return 1;
    }
    if (!notes.empty()) err << "pewsetup " << name << ": " << notes << "\n";
  }
  return command->Run(directory, rest, out, err);
}

}  // namespace pews
