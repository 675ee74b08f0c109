// A whole contribution session through the built executables: PEWS, item 1, contributions, a
// correction, Save, back to the menu and out; once from a key script and once in a terminal
// under tmux.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "formats/spool.h"
#include "pewsetup/setup_commands.h"
#include "platform/coding.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

std::string Bin() {
  const char* bin = std::getenv("PEWS_BIN");
  return bin == nullptr ? "" : bin;
}

bool Installed(const std::string& program) {
  return !Bin().empty() && fs::exists(fs::path(Bin()) / program);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new installation with two members: SMITH JOHN envelope 12 and JONES MARY envelope 7.
struct Installation {
  TempDir dir;
  InstallationSettings settings;
  std::unique_ptr<FileSystem> files;
  FileSet set;

  Installation() {
    InitOptions options;
    options.Church = "FIRST CHURCH";
    options.Year = "2026";
    options.Today = "122226";
    std::string error;
    if (!InitInstallation(dir.path(), options, &error)) ADD_FAILURE() << error;
    std::optional<InstallationSettings> loaded = LoadSettings(dir.path(), &error);
    if (!loaded) ADD_FAILURE() << error;
    settings = loaded.value_or(InstallationSettings{});
    files = MakeDosFiles(dir.path(), {});
    set = FileSet::From(settings.DataPath, settings.SystemPath, settings.InstallOptions);
    SetupMember smith;
    smith.LastName = "SMITH";
    smith.FirstName = "JOHN";
    smith.Envelope = 12;
    SetupMember jones;
    jones.LastName = "JONES";
    jones.FirstName = "MARY";
    jones.Envelope = 7;
    WriteMemberFiles(*files, set, {smith, jones});
  }
  std::string DataFile(const std::string& name) { return Read(files->Resolve(set.Data(name))); }
};

// Three contributions (12 by check, 7 cash, 12 cash), then transaction 1 corrected.
const std::string kSession =
    "1"
    "12{ENTER}25{ENTER}{ENTER}122026"
    "101"
    "{ENTER}"
    "0125{ENTER}{ENTER}Y"
    "7{ENTER}10{ENTER}{ENTER}{ENTER}{ENTER}"
    "0210{ENTER}{ENTER}Y"
    "12{ENTER}30{ENTER}{ENTER}{ENTER}{ENTER}"
    "0120{ENTER}{ENTER}"
    "0210{ENTER}{ENTER}Y"
    "-12{ENTER}1{ENTER}"
    "{ESC}S";

void ExpectSessionFiles(Installation& church) {
  // DEPSLIP.SPL: three contributions saved, the corrected one with transaction number 0.
  const std::string slip = church.DataFile(kDepslipSpl);
  ASSERT_EQ(slip.size(), 4u * kDepslipRecordLength);
  EXPECT_EQ(slip.substr(0, 5), " 4   ");
  EXPECT_EQ(ReadInt16(slip.substr(17 + 15, 2)), 0);
  EXPECT_EQ(ReadInt16(slip.substr(34 + 13, 2)), 7);
  EXPECT_EQ(ReadInt16(slip.substr(51 + 15, 2)), 3);
  EXPECT_EQ(ReadMbfDouble(slip.substr(51 + 5, 8)), 3000.0);
  const std::vector<CheckProblem> problems = CheckInstallation(*church.files, church.settings);
  for (const CheckProblem& problem : problems) ADD_FAILURE() << problem.Text();
}

TEST(PewconSession, KeyScriptAcrossTheExecutables) {
  if (!Installed("PEWS") || !Installed("PEWCON")) GTEST_SKIP() << "PEWS and PEWCON not built";
  Installation church;
  const fs::path keys = church.dir.path() / "keys.txt";
  std::ofstream(keys) << kSession << "{SNAP}{ESC}";
  const std::string command = "cd '" + church.dir.path().string() + "' && '" + Bin() +
                              "/PEWS' < keys.txt > out.txt 2> err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(church.dir.path() / "err.txt");
  const std::string out = Read(church.dir.path() / "out.txt");
  EXPECT_NE(out.find("=== SCREEN PEWS ==="), std::string::npos) << out;
  ExpectSessionFiles(church);
}

// Print instead of Save: the job appended to the printer target of PEWS.INI, no spool file left.
TEST(PewconSession, PrintGoesToThePrinterTarget) {
  if (!Installed("PEWS") || !Installed("PEWCON")) GTEST_SKIP() << "PEWS and PEWCON not built";
  Installation church;
  std::string keys = kSession;
  keys.back() = 'P';
  std::ofstream(church.dir.path() / "keys.txt") << keys << "N{ESC}";
  const std::string command = "cd '" + church.dir.path().string() + "' && '" + Bin() +
                              "/PEWS' < keys.txt > out.txt 2> err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(church.dir.path() / "err.txt");
  const std::string paper = Read(church.files->Resolve(church.settings.PrinterTarget));
  EXPECT_NE(paper.find("BANK DEPOSIT SLIP"), std::string::npos);
  EXPECT_NE(paper.find("GIVING SUMMARY REPORT"), std::string::npos);
  // Envelope 12's check of 25.00 was corrected: cash 10.00 + 30.00 is all the slip holds.
  EXPECT_NE(paper.find("TOTAL CASH:       $40.00*"), std::string::npos) << paper;
  EXPECT_NE(paper.find("TOTAL CHECK:       $0.00*"), std::string::npos);
  EXPECT_FALSE(church.files->Exists(church.set.Data(kDepslipSpl)));
  EXPECT_FALSE(church.files->Exists(church.set.Data(kGivsumSpl)));
}

// PEWCON alone, started with the block a menu hands over, ends by handing it to PEWS unchanged.
TEST(PewconSession, PewconFromItsCommonBlock) {
  if (!Installed("PEWCON")) GTEST_SKIP() << "PEWCON not built";
  Installation church;
  CommonBlock common;
  common.TodayDate = "122226";
  common.ContribYear = "2026";
  common.InstallOptions = church.settings.InstallOptions;
  common.DataPath = church.settings.DataPath;
  common.SystemPath = church.settings.SystemPath;
  common.EnterKeyCode = 13;
  common.EscapeKeyCode = 27;
  common.BackspaceKeyCode = 8;
  common.NameIndexCount =
      static_cast<float>(church.files->OpenRandom(church.set.System("NAM.NDX"), 9)->RecordCount());
  common.EnvelopeIndexCount =
      static_cast<float>(church.files->OpenRandom(church.set.System("ENV.NDX"), 49)->RecordCount());
  for (int role = 1; role <= 7; ++role) common.ColourTable[kSchemeEntry][role] = role;
  std::ofstream(church.dir.path() / "BLOCK.IN") << EncodeCommonBlock(common);
  std::ofstream(church.dir.path() / "keys.txt") << kSession.substr(1) << "{SNAP}";
  const std::string command = "cd '" + church.dir.path().string() + "' && '" + Bin() +
                              "/PEWCON' BLOCK.IN < keys.txt > out.txt 2> err.txt";
  std::system(command.c_str());
  ExpectSessionFiles(church);
  // The hand-over: the block written for the menu, with the fields PEWCON does not change.
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(Read(church.dir.path() / kCommonBlk), handed, &error)) << error;
  EXPECT_EQ(handed, common);
}

// tmux: the same session typed into a real terminal of 80 x 25.
std::string Tmux(const std::string& args) {
  // A server of this test process's own, so that test runs side by side do not meet.
  static const std::string socket = "pewcon-e2e-" + std::to_string(getpid());
  const std::string command = "tmux -L " + socket + " " + args + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

bool WaitForScreen(const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (Tmux("capture-pane -p -t pewcon").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Sends a key-script text to tmux, one key at a time.
void Type(const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    std::string key;
    if (script[i] == '{') {
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      key = name == "ENTER" ? "Enter" : name == "ESC" ? "Escape" : name;
      i = end;
    } else {
      key = std::string("'") + script[i] + "'";
    }
    Tmux("send-keys -t pewcon " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(PewconSession, TheSameInATerminalUnderTmux) {
  if (!Installed("PEWS") || !Installed("PEWCON")) GTEST_SKIP() << "PEWS and PEWCON not built";
  if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "no tmux";
  Installation church;
  Tmux("kill-server");
  Tmux("new-session -d -s pewcon -x 80 -y 25 \"cd '" + church.dir.path().string() +
       "' && TERM=xterm '" + Bin() + "/PEWS'\"");
  ASSERT_TRUE(WaitForScreen("1")) << Tmux("capture-pane -p -t pewcon");
  Type(kSession.substr(0, 1));
  ASSERT_TRUE(WaitForScreen("MEMBERSHIP CONTRIBUTION ENTRY")) << Tmux("capture-pane -p -t pewcon");
  Type(kSession.substr(1));
  EXPECT_TRUE(WaitForScreen("1")) << Tmux("capture-pane -p -t pewcon");
  // Back at the menu: leave it, and the session ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Type("{ESC}");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tmux("kill-server");
  ExpectSessionFiles(church);
}

}  // namespace
}  // namespace pews
