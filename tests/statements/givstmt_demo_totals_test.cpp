// The statements of the sample church of 200 members against the contribution chains added up
// here, straight from the bytes of ENV.NDX, MAS.NDX, MEMCON.DAT and ACCOUNTS.DAT: every
// envelope's total by account and by month, to the cent.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "common/menu_block.h"
#include "common/program_frame.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "statements/givstmt.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Builds a sample church, prints its statements through the real program and checks them against
// an independent sum of the raw data files. ChainTotals walks the binary indexes and contribution
// blocks, reading 16-bit numbers low byte first, while StatementTotals parses the printed text.
// Both return a map from envelope number to Totals in cents, so the test can compare them entry by
// entry. The church must be generated and its switches set before it is copied into the test
// machine, because the program and ChainTotals both work on that copy.
int Int16At(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                    << 8);
}
// Collects the digits and skips everything else, so "$1,234.56" gives 123456 and a blank field
// gives 0. The chain walk relies on that zero to recognise an unused slot.
long long Number(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}
// "$1,234.56" as cents.
long long DollarsToCents(const std::string& text) { return Number(text); }

// Map equality tells a zero entry from an absent one, which is why zero amounts in the chains and
// zero month rows in the print are skipped rather than stored.
struct Totals {
  std::map<std::string, long long> ByAccount;  // 20-character account name
  std::map<int, long long> ByMonth;            // calendar month
  bool operator==(const Totals&) const = default;
};

// The chains added up: every envelope of ENV.NDX whose member is present.
std::map<int, Totals> ChainTotals(const std::filesystem::path& dir) {
  auto read = [&](const char* name) {
    // Binary mode keeps the bytes untranslated; the fixed record offsets below depend on it.
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string env = read("system/ENV.NDX");
  const std::string mas = read("system/MAS.NDX");
  const std::string memcon = read("data/MEMCON.DAT");
  const std::string accounts = read("data/ACCOUNTS.DAT");
  std::map<int, std::string> names;  // code -> name
  // The first 267-byte record is passed over, and the bound admits whole records only. Account
  // "200801" is stored under code 1, its name keeping the padding to 20 characters that the
  // printed rows also have.
  for (size_t at = 267; at + 267 <= accounts.size(); at += 267) {
    const std::string number = accounts.substr(at, 6);
    if (number.substr(0, 4) == "2008")
      names[std::stoi(number.substr(4, 2))] = accounts.substr(at + 6, 20);
  }
  std::map<int, Totals> totals;
  for (size_t at = 0; at + 49 <= env.size(); at += 49) {
    const int envelope = Int16At(env, at);
    const int member = Int16At(env, at + 2);
    // A member number below 1 must be dropped here, since member - 1 is used as an unsigned offset
    // on the next line.
    if (envelope == 10000 || member < 1) continue;
    // Entries are 9 bytes and members count from 1, so member 3 is looked up at byte 18; a zero
    // there means the member is not present.
    if (Int16At(mas, static_cast<size_t>(member - 1) * 9) == 0) continue;
    // Creating the entry before the walk keeps an envelope without gifts in the map, so it counts
    // in the size comparison.
    Totals& t = totals[envelope];
    // Blocks count from 1 and hold six 21-byte slots plus a 5-digit link, 131 bytes in all: block
    // 3 starts at byte 262.
    for (int block = Int16At(env, at + 4); block > 0;) {
      const std::string record = memcon.substr(static_cast<size_t>(block - 1) * 131, 131);
      bool ended = false;
      for (size_t slot = 0; slot < 6 && !ended; ++slot) {
        const std::string s = record.substr(slot * 21, 21);
        // A zero or blank transaction number ends the whole chain: the remaining slots and the
        // link of this block are ignored.
        if (Number(s.substr(0, 5)) == 0) ended = true;
        const long long cents = Number(s.substr(7, 8));
        if (ended || cents == 0) continue;
        // at() throws for a code without an account, so a gap in the chart fails the test instead
        // of adding up under an empty name.
        t.ByAccount[names.at(static_cast<int>(Number(s.substr(5, 2))))] += cents;
        t.ByMonth[static_cast<int>(Number(s.substr(15, 2)))] += cents;
      }
      block = ended ? 0 : static_cast<int>(Number(record.substr(126, 5)));
    }
  }
  return totals;
}

// The statements read back: the envelope on the name line after the eight line feeds, the
// other-account rows (every account, the pledge rows being hidden) and the last amount of each
// month row.
std::map<int, Totals> StatementTotals(const std::string& text) {
  const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const std::string marker = std::string(8, '\n') + "\r\n";
  std::map<int, Totals> totals;
  for (size_t at = text.find(marker); at != std::string::npos;) {
    const size_t start = at + marker.size();
    const size_t next = text.find(marker, start);
    // For the last statement the count is npos, which takes the text to its end.
    std::istringstream in(text.substr(start, next == std::string::npos ? next : next - start));
    std::string line;
    std::getline(in, line);
    // The entry is made even if no amount follows, matching the way ChainTotals treats envelopes
    // without gifts.
    Totals& t = totals[std::stoi(line.substr(72))];
    while (std::getline(in, line)) {
      // Ten leading blanks single out the month rows. " YEAR-TO-DATE:" and "    QUARTER 1:" also
      // have their colon in position 13, but their labels start earlier, so subtotals are not
      // added a second time.
      if (line.size() > 14 && line.compare(0, 10, std::string(10, ' ')) == 0 && line[13] == ':') {
        const size_t m = months.find(line.substr(10, 3));
        const long long cents = DollarsToCents(line.substr(line.rfind('$')));
        // "MAR" is found at 6, and 6 / 3 + 1 gives month 3.
        if (m != std::string::npos && cents != 0) t.ByMonth[static_cast<int>(m / 3) + 1] += cents;
      }
      if (line.size() > 27 && line.substr(25, 2) == "--" && line.find('$') != std::string::npos) {
        // Twelve characters from the dollar sign hold one amount; a longer piece could run the
        // digits of the next column into it.
        t.ByAccount[line.substr(0, 20)] += DollarsToCents(line.substr(line.find('$'), 12));
      }
    }
    at = next;
  }
  return totals;
}

TEST(GivstmtDemoTotals, StatementsAgreeWithTheChainsToTheCent) {
  TempDir church;
  std::string error;
  ASSERT_TRUE(InitChurch(church.path(), "FIRST CHURCH", "2026", "122226", &error)) << error;
  std::optional<SetupInstallation> setup = OpenSetupInstallation(church.path(), &error);
  ASSERT_TRUE(setup && MakeDemoChurch(*setup, 200, &error)) << error;
  // Every account among the other-account rows, the month table on.
  {
    // The inner scope lets go of the file handle before the directory is copied.
    auto sysfl = setup->Files->OpenRandom(setup->Set.System("SYSFL.DAT"), 6);
    sysfl->Put(20, "Y     ");
  }
  TestMachine tm;
  std::filesystem::copy(
      church.path(), tm.dir(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  CommonBlock common = InstalledBlock(tm);
  tm.SetKeys("FSTMT.TXT{ENTER}{ENTER}{ENTER}D{ENTER}{ENTER}{ENTER}{ENTER}");
  ASSERT_EQ(RunProgram(tm.machine(), common, RunGivstmt), "PEWS");
  const std::map<int, Totals> printed =
      StatementTotals(tm.temp().ReadFile(common.DataPath + "STMT.TXT"));
  const std::map<int, Totals> chains = ChainTotals(tm.dir());
  // Guards against an agreement of two nearly empty maps.
  ASSERT_GT(chains.size(), 50u);
  // Equal sizes, together with the lookup of each chain envelope below, rule out a printed
  // envelope that the chains lack.
  EXPECT_EQ(printed.size(), chains.size());
  long long all = 0;
  for (const auto& [envelope, t] : chains) {
    SCOPED_TRACE(envelope);
    ASSERT_TRUE(printed.count(envelope));
    EXPECT_EQ(printed.at(envelope).ByAccount, t.ByAccount);
    EXPECT_EQ(printed.at(envelope).ByMonth, t.ByMonth);
    for (const auto& [name, cents] : t.ByAccount) all += cents;
  }
  EXPECT_GT(all, 0);
}

}  // namespace
}  // namespace pews
