// PEWMBR on a sample church: a person added, changed, moved and marked gone on the screen, the
// installation check sound after each save, a refused save writing nothing, and contribution
// entry finding the new person by envelope and by name.

#include "members/pewmbr.h"

#include <gtest/gtest.h>

#include <string>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/attendance.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

std::string Repeat(const std::string& keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

class Pewmbr : public testing::TestWithParam<bool> {
 protected:
  // The form's fields: 53 with the full member file, 20 with the contribution member file.
  int FormFields() const { return GetParam() ? 53 : 20; }

  void SetUp() override {
    InitOptions options;
    options.Today = "122226";
    options.FullMemberFile = GetParam();
    std::string error;
    ASSERT_TRUE(InitInstallation(tm_.dir(), options, &error)) << error;
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_.dir(), &error);
    ASSERT_TRUE(installation && MakeDemoChurch(*installation, 20, &error)) << error;
  }
  InstallationSettings Settings() {
    std::string error;
    const std::optional<InstallationSettings> settings = LoadSettings(tm_.dir(), &error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(InstallationSettings{});
  }
  std::string Check() {
    std::string text;
    for (const CheckProblem& p : CheckInstallation(tm_.files(), Settings())) text += p.Text() + "\n";
    return text;
  }
  // Runs PEWMBR from the master menu's block on `keys`; the program it started at the end.
  std::string Run(const std::string& keys) {
    CommonBlock common = InstalledBlock(tm_);
    tm_.SetKeys(keys);
    return RunProgram(tm_.machine(), common, RunPewmbr);
  }
  std::string Screens() {
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += tm_.Row(row) + "\n";
    return screen + tm_.snapshots();
  }
  MemberRecord Member(int number) {
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_.dir(), nullptr);
    const MemberFiles files = MemberFiles::Open(tm_.files(), installation->Set);
    std::optional<MemberRecord> m = FindMember(files, number);
    EXPECT_TRUE(m) << number;
    return m.value_or(MemberRecord{});
  }
  EnvelopeIndexEntry EntryOf(int envelope) {
    const std::string env = tm_.temp().ReadFile("system/ENV.NDX");
    for (size_t at = 0; at + kEnvNdxRecordLength <= env.size(); at += kEnvNdxRecordLength) {
      const EnvelopeIndexEntry e =
          EnvelopeIndexEntry::Decode(std::string_view(env).substr(at, kEnvNdxRecordLength));
      if (e.EnvelopeNumber == envelope) return e;
    }
    return {};
  }
  std::string MemberFile() { return GetParam() ? "data/MASFL.DAT" : "data/MASCON.DAT"; }

  TestMachine tm_;
};

TEST_P(Pewmbr, AddsChangesAndMarksGoneWithTheFilesSoundAfterEach) {
  // Added: the name, the address, and envelope 7001 (with the full member file a telephone,
  // status, marital status and sex too; with the contribution member file a weekly pledge).
  const std::string start = "A{SNAP}MR{ENTER}Newman{ENTER}Paul{ENTER}Q12 Oak Dr{ENTER}{ENTER}"
                            "Springfield{ENTER}IL62701{ENTER}";
  const std::string add =
      GetParam() ? start + "217-555-0142{ENTER}{ENTER}7001AMM" + Repeat("{ENTER}", 38)
                 : start + "7001W10{ENTER}" + Repeat("{ENTER}", 8);
  EXPECT_EQ(Run(add + "Y{SNAP}{ESC}{ESC}"), "PEWS") << Screens();
  EXPECT_NE(tm_.snapshots().find("MEMBER 00021 ADDED"), std::string::npos) << Screens();
  EXPECT_EQ(Check(), "");
  MemberRecord m = Member(21);
  EXPECT_EQ(m.LastName.substr(0, 7), "NEWMAN ");
  EXPECT_EQ(m.FirstName.substr(0, 5), "PAUL ");
  EXPECT_EQ(m.Zip.substr(0, 5), "62701");
  EXPECT_EQ(m.EnvelopeNumber, "7001");
  EXPECT_EQ(EntryOf(7001).MemberNumber, 21);
  if (GetParam()) {
    EXPECT_EQ(m.Telephone, "2175550142");
    EXPECT_EQ(m.Status + m.MaritalStatus + m.Sex, "AMM");
  } else {
    EXPECT_EQ(EntryOf(7001).PledgeCents(1), 1000);
  }

  // Refused as member --set refuses: an envelope another member has; nothing written, and the
  // form is there again to be left.
  const std::string files_before = tm_.temp().ReadFile(MemberFile());
  const int envelope_1 = Member(1).EnvelopeValue();
  ASSERT_GT(envelope_1, 0);
  const std::string refused = "21{ENTER}C" + Repeat("{ENTER}", GetParam() ? 11 : 9) +
                              std::to_string(envelope_1) + "{ENTER}" +
                              Repeat("{ENTER}", FormFields() - (GetParam() ? 12 : 10)) +
                              "Y{SNAP}{ENTER}{ESC}{ESC}{ESC}";
  EXPECT_EQ(Run(refused), "PEWS") << Screens();
  EXPECT_NE(tm_.snapshots().find("envelope " + std::to_string(envelope_1) + " is member 1's"),
            std::string::npos)
      << Screens();
  EXPECT_EQ(tm_.temp().ReadFile(MemberFile()), files_before);

  // Changed: the city, found by name this time.
  const std::string change = "{ENTER}NEW{ENTER}{ENTER}1{ENTER}C" + Repeat("{ENTER}", 6) +
                             "Riverton{ENTER}" + Repeat("{ENTER}", FormFields() - 7) +
                             "Y{ESC}{ESC}";
  EXPECT_EQ(Run(change), "PEWS") << Screens();
  EXPECT_EQ(Member(21).City.substr(0, 9), "Riverton ");  // as typed, as the import keeps it
  EXPECT_EQ(Check(), "");

  // Contribution entry finds the new person by envelope and by name.
  tm_.SetToday("122726");
  CommonBlock common = InstalledBlock(tm_);
  tm_.SetKeys("7001{ENTER}20.00{ENTER}{ENTER}1227267161{ENTER}0120.00Y"
              "NEWMAN{ENTER}PAUL{ENTER}30.00{ENTER}{ENTER}0130.00Y"
              "{ESC}YNS");
  EXPECT_EQ(RunProgram(tm_.machine(), common, RunPewcon), "PEWS") << Screens();
  const EnvelopeIndexEntry e = EntryOf(7001);
  ASSERT_NE(e.FirstContribution, 0);
  const MemconBlock block = MemconBlock::Decode(
      tm_.temp().ReadFile("data/MEMCON.DAT")
          .substr(static_cast<size_t>(e.FirstContribution - 1) * kMemconRecordLength,
                  kMemconRecordLength));
  EXPECT_EQ(block.Slots[0].Cents(), 2000);
  EXPECT_EQ(block.Slots[1].Cents(), 3000);
  EXPECT_EQ(Check(), "");
  if (!GetParam()) return;

  // Moved to member 1's household, taking its address; then marked gone on 12/27/2026 with
  // termination type 2. The record and the contributions stay.
  const MemberRecord head = Member(1);
  EXPECT_EQ(Run("21{ENTER}M1{ENTER}{ENTER}Y{ESC}{ESC}"), "PEWS") << Screens();
  m = Member(21);
  EXPECT_EQ(m.HouseholdHead(), 1);
  EXPECT_EQ(m.RelationCode, "03");
  EXPECT_EQ(m.AddressLine1, head.AddressLine1);
  EXPECT_EQ(m.Telephone, head.Telephone);
  EXPECT_EQ(Check(), "");
  // Attended worship (kind 1) on December 20, then marked gone.
  EXPECT_EQ(Run("21{ENTER}A1{ENTER}1220{ESC}{ESC}"), "PEWS") << Screens();
  bool attended = false;
  for (const AttendanceRecord& a :
       ReadAttendance(tm_.files(), FileSet::From("data/", "system/", "10"))) {
    attended = attended || (a.MemberValue() == 21 && a.KindValue() == 1 && a.Attended(12, 20));
  }
  EXPECT_TRUE(attended);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(Run("21{ENTER}G{ENTER}2Y{SNAP}{ESC}{ESC}"), "PEWS") << Screens();
  EXPECT_NE(tm_.snapshots().find("MEMBER 00021 MARKED GONE ON 12/27/2026"), std::string::npos);
  m = Member(21);
  EXPECT_EQ(m.Status, "H");
  EXPECT_EQ(m.TerminationDate, "12272026");
  EXPECT_EQ(m.TerminationType, "2");
  EXPECT_EQ(EntryOf(7001).FirstContribution, e.FirstContribution);
  EXPECT_EQ(Check(), "");
}

INSTANTIATE_TEST_SUITE_P(MemberFiles, Pewmbr, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Full" : "Contribution");
                         });

}  // namespace
}  // namespace pews
