// The sample church and a morning of contribution entry on it, compared byte for byte with the
// files they made before: every file of the installation, and what went to the printer, by size
// and digest. It holds the filing, the member files and the reports to the bytes they write while
// their code is rearranged.
//
// When a change means to change these bytes (the sample church's dates, a mended record), take
// the new files as the standard: run
//   PEWS_GOLDEN_PRINT=1 build-test/bin/contrib_entry_tests --gtest_filter='*GoldenChurch*'
// and put the listing it prints in place of kGolden below. A failing run keeps its installation
// (the path is in the message) to compare with one made before the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/env_index.h"
#include "formats/journal.h"
#include "formats/spool.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews::pewcon {
namespace {

namespace fs = std::filesystem;

// The standard: "<variant> <stage> <file> <size> <digest>", one line a file, files in name order.
// Stage "demo" is the installation after `init` and `demo`; "entry" after the session, where
// "printer" is what was printed.
const char* const kGolden = R"(
counters demo PEWS.INI 848 ef9e979675dffc73
counters demo church.dat 120 cc3e1c3a654a98a2
counters demo data/ACCOUNTS.DAT 6675 e64fcfaa543ae126
counters demo data/CHECK.NDX 0 cbf29ce484222325
counters demo data/DEPSLIP.SPL 357 6cd369f0341613ee
counters demo data/GIVSUM.SPL 50 f115872826672161
counters demo data/MASCON.DAT 8580 52cadb2cd3704b1f
counters demo data/MEMCON.DAT 31964 659593e47db34a28
counters demo data/TRANSCON.DAT 73 3076092b02bdebe8
counters demo data/VENDOR.DAT 552 5140d0a71ddaf6f9
counters demo data/church.dat 120 cc3e1c3a654a98a2
counters demo data/giv2021.dat 792 3ec297ab9dbea263
counters demo data/giv2022.dat 825 1f16bda10a962f25
counters demo data/giv2023.dat 825 d814b87f8a3ea528
counters demo data/giv2024.dat 858 e6de555755b153f1
counters demo data/giv2025.dat 891 4ea4c680fee8c6bc
counters demo system/ENV.NDX 1470 b40bccda3c66d52e
counters demo system/ENVNY.NDX 1470 77bcba3494f0cddb
counters demo system/MAS.NDX 540 55834304c48b7d65
counters demo system/NAM.NDX 540 f9b7a0ac27683d3e
counters demo system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
counters entry PEWS.INI 848 ef9e979675dffc73
counters entry church.dat 120 cc3e1c3a654a98a2
counters entry data/ACCOUNTS.DAT 6675 3cb1c67cacdbf825
counters entry data/CHECK.NDX 0 cbf29ce484222325
counters entry data/DEPSLIP.SPL 408 35e5b6d23303cbc2
counters entry data/GIVSUM.SPL 50 7e984ec2dff47372
counters entry data/MASCON.DAT 8580 52cadb2cd3704b1f
counters entry data/MEMCON.DAT 31964 830f7a13cc67f439
counters entry data/TRANSCON.DAT 73 519aa4d3e13436a5
counters entry data/VENDOR.DAT 552 5140d0a71ddaf6f9
counters entry data/church.dat 120 cc3e1c3a654a98a2
counters entry data/giv2021.dat 792 3ec297ab9dbea263
counters entry data/giv2022.dat 825 1f16bda10a962f25
counters entry data/giv2023.dat 825 d814b87f8a3ea528
counters entry data/giv2024.dat 858 e6de555755b153f1
counters entry data/giv2025.dat 891 4ea4c680fee8c6bc
counters entry system/ENV.NDX 1470 b40bccda3c66d52e
counters entry system/ENVNY.NDX 1470 77bcba3494f0cddb
counters entry system/MAS.NDX 540 55834304c48b7d65
counters entry system/NAM.NDX 540 f9b7a0ac27683d3e
counters entry system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
counters entry printer 735 ef7233995f7f76c8
ledger demo PEWS.INI 848 800f139309354e94
ledger demo church.dat 120 cc3e1c3a654a98a2
ledger demo data/ACCOUNTS.DAT 6675 e64fcfaa543ae126
ledger demo data/CHECK.NDX 0 cbf29ce484222325
ledger demo data/DEPSLIP.SPL 357 6cd369f0341613ee
ledger demo data/GIVSUM.SPL 50 f115872826672161
ledger demo data/MASCON.DAT 8580 52cadb2cd3704b1f
ledger demo data/MEMCON.DAT 31964 659593e47db34a28
ledger demo data/TRANSDAT.DAT 100302 045f46f60d39c8bc
ledger demo data/VENDOR.DAT 552 5140d0a71ddaf6f9
ledger demo data/church.dat 120 cc3e1c3a654a98a2
ledger demo data/giv2021.dat 792 3ec297ab9dbea263
ledger demo data/giv2022.dat 825 1f16bda10a962f25
ledger demo data/giv2023.dat 825 d814b87f8a3ea528
ledger demo data/giv2024.dat 858 e6de555755b153f1
ledger demo data/giv2025.dat 891 4ea4c680fee8c6bc
ledger demo system/ENV.NDX 1470 b40bccda3c66d52e
ledger demo system/ENVNY.NDX 1470 77bcba3494f0cddb
ledger demo system/MAS.NDX 540 55834304c48b7d65
ledger demo system/NAM.NDX 540 f9b7a0ac27683d3e
ledger demo system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
ledger entry PEWS.INI 848 800f139309354e94
ledger entry church.dat 120 cc3e1c3a654a98a2
ledger entry data/ACCOUNTS.DAT 6675 3cb1c67cacdbf825
ledger entry data/CHECK.NDX 0 cbf29ce484222325
ledger entry data/MASCON.DAT 8580 52cadb2cd3704b1f
ledger entry data/MEMCON.DAT 31964 830f7a13cc67f439
ledger entry data/TRANSDAT.DAT 100886 386fa1ce2beca023
ledger entry data/VENDOR.DAT 552 5140d0a71ddaf6f9
ledger entry data/church.dat 120 cc3e1c3a654a98a2
ledger entry data/giv2021.dat 792 3ec297ab9dbea263
ledger entry data/giv2022.dat 825 1f16bda10a962f25
ledger entry data/giv2023.dat 825 d814b87f8a3ea528
ledger entry data/giv2024.dat 858 e6de555755b153f1
ledger entry data/giv2025.dat 891 4ea4c680fee8c6bc
ledger entry system/ENV.NDX 1470 b40bccda3c66d52e
ledger entry system/ENVNY.NDX 1470 77bcba3494f0cddb
ledger entry system/MAS.NDX 540 55834304c48b7d65
ledger entry system/NAM.NDX 540 f9b7a0ac27683d3e
ledger entry system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
ledger entry printer 2542 e11bfd7f6fa63365
full demo PEWS.INI 925 5ca5e6251d2adf7f
full demo church.dat 120 cc3e1c3a654a98a2
full demo data/ACCOUNTS.DAT 6675 c9c4666841ff790d
full demo data/ATTEND.DAT 4544 479d5de33bdfab09
full demo data/CHECK.NDX 0 cbf29ce484222325
full demo data/DEPSLIP.SPL 323 abcb5b905cb6a3dc
full demo data/GIVSUM.SPL 60 49fc699a632fdfd0
full demo data/MASFL.DAT 41400 82e5d4e8f8ec84f1
full demo data/MEMCON.DAT 27379 775382e56b0dee7d
full demo data/TRANSDAT.DAT 86286 c0d290484704b573
full demo data/VENDOR.DAT 552 5140d0a71ddaf6f9
full demo data/church.dat 120 cc3e1c3a654a98a2
full demo data/giv2021.dat 759 d2f798e745fba053
full demo data/giv2022.dat 792 afec514acda1ab6e
full demo data/giv2023.dat 825 e0cd0bb7e1a2cdc2
full demo data/giv2024.dat 858 fcd886433a533d5c
full demo data/giv2025.dat 891 6082a2c5f54296b9
full demo system/ENV.NDX 1421 516b412d410d1d9a
full demo system/ENVNY.NDX 1421 b6dbcba278d50fca
full demo system/MAS.NDX 540 866a8340a61ccebd
full demo system/NAM.NDX 540 8e98c45198112ec8
full demo system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
full entry PEWS.INI 925 5ca5e6251d2adf7f
full entry church.dat 120 cc3e1c3a654a98a2
full entry data/ACCOUNTS.DAT 6675 84bc079b00978694
full entry data/ATTEND.DAT 4544 479d5de33bdfab09
full entry data/CHECK.NDX 0 cbf29ce484222325
full entry data/MASFL.DAT 41400 82e5d4e8f8ec84f1
full entry data/MEMCON.DAT 27641 aba4106998031544
full entry data/TRANSDAT.DAT 86797 fec394a329a4706f
full entry data/VENDOR.DAT 552 5140d0a71ddaf6f9
full entry data/church.dat 120 cc3e1c3a654a98a2
full entry data/giv2021.dat 759 d2f798e745fba053
full entry data/giv2022.dat 792 afec514acda1ab6e
full entry data/giv2023.dat 825 e0cd0bb7e1a2cdc2
full entry data/giv2024.dat 858 fcd886433a533d5c
full entry data/giv2025.dat 891 6082a2c5f54296b9
full entry system/ENV.NDX 1421 516b412d410d1d9a
full entry system/ENVNY.NDX 1421 b6dbcba278d50fca
full entry system/MAS.NDX 540 866a8340a61ccebd
full entry system/NAM.NDX 540 8e98c45198112ec8
full entry system/SYSFL.DAT 222 3a0e0ad1b6d8ad99
full entry printer 2478 188a15eb84a90a24
)";

// FNV-1a, 64 bits: enough to tell one file's bytes from another's.
std::string Digest(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string Line(const std::string& variant, const std::string& stage, const std::string& name,
                 const std::string& bytes) {
  return variant + " " + stage + " " + name + " " + std::to_string(bytes.size()) + " " +
         Digest(bytes) + "\n";
}

// Every file under `directory`, in name order.
std::string Listing(const std::string& variant, const std::string& stage,
                    const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file()) {
      names.push_back(fs::relative(entry.path(), directory).generic_string());
    }
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) {
    listing += Line(variant, stage, name, ReadWholeFile(directory / name));
  }
  return listing;
}

// The lines of kGolden that start with `prefix`.
std::string Expected(const std::string& prefix) {
  std::string out;
  const std::string golden = kGolden;
  size_t at = 0;
  while (at < golden.size()) {
    size_t end = golden.find('\n', at);
    if (end == std::string::npos) end = golden.size();
    const std::string line = golden.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) out += line + "\n";
    at = end + 1;
  }
  return out;
}

// A copy of the installation, with what was printed in printed.txt, kept for a look after a
// failure.
std::string Keep(const fs::path& directory, const std::string& printed,
                 const std::string& variant) {
  const fs::path kept = fs::temp_directory_path() / ("pews-golden-" + variant);
  std::error_code ignored;
  fs::remove_all(kept, ignored);
  fs::copy(directory, kept, fs::copy_options::recursive, ignored);
  std::ofstream(kept / "printed.txt", std::ios::binary) << printed;
  return kept.string();
}

struct Variant {
  const char* Name;
  bool FullMemberFile;
  bool Ledger;
  char Slip;  // the deposit slip and giving summary: 'P' printed, 'S' saved
};

class GoldenChurch : public testing::TestWithParam<Variant> {};

// The session: three contributions of the first three envelopes of ENV.NDX, each far from the
// giver's average (the exception report gets them): one of two lines by check, one cash, one
// loose offering; then the corrections of a contribution on the slip saved by the sample church
// and of the second one of this session; the exception report, and the slip printed or saved.
std::string SessionKeys(FileSystem& files, const FileSet& set, char slip) {
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  std::string envelope[3];
  for (int r = 1; r <= 3; ++r) {
    envelope[r - 1] = std::to_string(EnvelopeIndexEntry::Decode(env->Get(r)).EnvelopeNumber);
  }
  auto journal = files.OpenRandom(JournalName(set), kJournalRecordLength);
  const int first = ReadJournalHeader(*journal).LastTransaction + 1;
  auto depslip = files.OpenRandom(set.Data(kDepslipSpl), kDepslipRecordLength);
  const DepositEntry saved = DepslipRecord::Decode(depslip->Get(2)).ToEntry();
  std::string keys = envelope[0] + "{ENTER}400{ENTER}{ENTER}1227267161{ENTER}" +
                     "01300{ENTER}{ENTER}02100{ENTER}{ENTER}YC";
  keys += envelope[1] + "{ENTER}200.00{ENTER}{ENTER}01200.00YC";
  keys += envelope[2] + "{ENTER}250{ENTER}{ENTER}{ENTER}{ENTER}04250{ENTER}{ENTER}YC";
  keys += "-" + std::to_string(saved.EnvelopeNumber) + "{ENTER}" +
          std::to_string(saved.TransactionNumber) + "{ENTER}";
  keys += "-" + envelope[1] + "{ENTER}" + std::to_string(first + 1) + "{ENTER}";
  keys += "{ESC}YN";
  keys += slip;
  if (slip == 'P') keys += "N";
  return keys;
}

TEST_P(GoldenChurch, DemoAndEntryWriteTheBytesTheyWroteBefore) {
  const Variant& v = GetParam();
  TestMachine tm;
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.FullMemberFile = v.FullMemberFile;
  options.Ledger = v.Ledger;
  std::string error;
  ASSERT_TRUE(InitInstallation(tm.dir(), options, &error)) << error;
  // Today's date fixed in PEWS.INI, as an office would set it by hand.
  std::string ini = tm.temp().ReadFile(kPewsIni);
  const size_t today = ini.find("\ntoday =");
  ASSERT_NE(today, std::string::npos) << ini;
  ini.insert(today + 8, " 122726");
  tm.temp().WriteFile(kPewsIni, ini);
  {
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm.dir(), &error);
    ASSERT_TRUE(installation) << error;
    ASSERT_TRUE(MakeDemoChurch(*installation, kDemoMembers, &error)) << error;
  }
  std::string actual = Listing(v.Name, "demo", tm.dir());

  const std::optional<InstallationSettings> settings = LoadSettings(tm.dir(), &error);
  ASSERT_TRUE(settings) << error;
  tm.SetToday(settings->Today);
  CommonBlock common = InstalledBlock(tm, *settings);
  const FileSet set = InstallationFileSet(*settings);
  tm.SetKeys(SessionKeys(tm.files(), set, v.Slip));
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPewcon), "PEWS");
  actual += Listing(v.Name, "entry", tm.dir());
  actual += Line(v.Name, "entry", "printer", tm.printer().Text);
  for (const CheckProblem& problem : CheckInstallation(tm.files(), *settings)) {
    ADD_FAILURE() << problem.Text();
  }

  if (std::getenv("PEWS_GOLDEN_PRINT") != nullptr) std::cout << actual;
  const std::string expected = Expected(std::string(v.Name) + " ");
  EXPECT_EQ(actual, expected) << "the installation is kept in "
                              << Keep(tm.dir(), tm.printer().Text, v.Name);
}

INSTANTIATE_TEST_SUITE_P(FileSets, GoldenChurch,
                         testing::Values(Variant{"counters", false, false, 'S'},
                                         Variant{"ledger", false, true, 'P'},
                                         Variant{"full", true, true, 'P'}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace pews::pewcon
