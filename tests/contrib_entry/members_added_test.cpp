// Members added to and changed in a church that already has contributions (pewsetup
// import-members --add, pewsetup member N --set): the refusals, a clean check after each, and
// contribution entry finding the new members by envelope and by name.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/import_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/member_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "formats/envelope_sort.h"
#include "formats/member_writer.h"
#include "platform/journal.h"
#include "support/common_blocks.h"
#include "support/cut_files.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews::pewcon {
namespace {

// One line for each problem, so an empty string means a clean installation and a failed comparison
// with "" prints the problems themselves.
std::string Problems(FileSystem& files, const InstallationSettings& settings) {
  std::string text;
  for (const CheckProblem& p : CheckInstallation(files, settings)) text += p.Text() + "\n";
  return text;
}

// The ENV.NDX entry of `envelope`; a free entry when there is none.
EnvelopeIndexEntry EntryOf(TempDir& dir, int envelope) {
  // The file is read again on each call, so the answer reflects what the last command wrote.
  const std::string env = dir.ReadFile("system/ENV.NDX");
  // The bound admits whole records only; leftover bytes at the end are never decoded.
  for (size_t at = 0; at + kEnvNdxRecordLength <= env.size(); at += kEnvNdxRecordLength) {
    const EnvelopeIndexEntry e =
        EnvelopeIndexEntry::Decode(std::string_view(env).substr(at, kEnvNdxRecordLength));
    if (e.EnvelopeNumber == envelope) return e;
  }
  return {};
}

// The parameter chooses the member file: true for the full one, MASFL.DAT, false for MASCON.DAT.
// All commands and the entry session work on the directory of the one machine held here.
class MembersAddedLater : public testing::TestWithParam<bool> {
 protected:
  int Pewsetup(int (*command)(const std::filesystem::path&, const std::vector<std::string>&,
                              std::ostream&, std::ostream&),
               const std::vector<std::string>& args) {
    // Both streams are emptied first, so out_ and err_ hold the latest command's output only. Look
    // at them before the next call.
    out_.str("");
    err_.str("");
    return command(tm_.dir(), args, out_, err_);
  }
  int Add(const std::string& csv) {
    // Each call replaces new.csv. The result is the command's exit code: 0 when the members were
    // added, 1 when the import was refused.
    tm_.temp().WriteFile("new.csv", csv);
    return Pewsetup(RunImportMembersCommand, {(tm_.dir() / "new.csv").string(), "--add"});
  }
  std::string Check() {
    std::string error;
    const std::optional<InstallationSettings> settings = LoadSettings(tm_.dir(), &error);
    // An ASSERT cannot be used in a function that returns a value. The error text is returned
    // instead, so the caller's comparison with "" fails too.
    EXPECT_TRUE(settings) << error;
    return settings ? Problems(tm_.files(), *settings) : error;
  }
  TestMachine tm_;
  std::ostringstream out_, err_;
};

TEST_P(MembersAddedLater, AreRefusedOverWhatIsThereStayCleanAndAreFoundByEntry) {
  InitOptions options;
  options.Today = "122226";
  options.FullMemberFile = GetParam();
  std::string error;
  ASSERT_TRUE(InitInstallation(tm_.dir(), options, &error)) << error;
  int taken_envelope = 0, taken_member = 0;  // an envelope with contributions, and its member
  {
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_.dir(), &error);
    ASSERT_TRUE(installation && MakeDemoChurch(*installation, 20, &error)) << error;
    const ExistingMembers existing = ReadExistingMembers(*installation->Files, installation->Set);
    ASSERT_EQ(existing.Highest, 20);
    for (const auto& [envelope, member] : existing.Envelopes) {
      if (taken_envelope == 0 && EntryOf(tm_.temp(), envelope).FirstContribution != 0) {
        taken_envelope = envelope;
        taken_member = member;
      }
    }
  }
  ASSERT_NE(taken_envelope, 0);

  // Two new families after member 20; one with an envelope and a pledge.
  ASSERT_EQ(Add("last_name,first_name,address1,envelope,pledge1\n"
                "Addison,Anna,1 New Rd,7001,520\n"
                "Brook,Ben,2 New Rd,,\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str().rfind("Added 2 members (numbers 21 to 22), 1 envelope, to ", 0), 0u)
      << out_.str();
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(EntryOf(tm_.temp(), 7001).MemberNumber, 21);
  EXPECT_EQ(EntryOf(tm_.temp(), 7001).PledgeCents(1), 52000);

  // A member or an envelope already there: by line and column, nothing written.
  const std::string mas = tm_.temp().ReadFile("system/MAS.NDX");
  const std::string env = tm_.temp().ReadFile("system/ENV.NDX");
  EXPECT_EQ(Add("last_name,first_name,address1,envelope\n"
                "ADDISON,ANNA,1 new rd,7002\n"
                "Cole,Cy,3 New Rd," + std::to_string(taken_envelope) + "\n"),
            1);
  EXPECT_NE(err_.str().find("line 2, column 1 (last_name): member 21 has this name and address "
                            "already"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("line 3, column 4 (envelope): envelope " +
                            std::to_string(taken_envelope) + " is already there (member " +
                            std::to_string(taken_member) + ")"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("nothing written"), std::string::npos);
  EXPECT_EQ(tm_.temp().ReadFile("system/MAS.NDX"), mas);
  EXPECT_EQ(tm_.temp().ReadFile("system/ENV.NDX"), env);

  // member --set: the new member gets an envelope, a new address and a changed first name.
  ASSERT_EQ(Pewsetup(RunMemberCommand, {"22", "--set", "envelope=7002", "address1=5 Elm St",
                                        "first_name=Benjamin", "next_pledge2=100"}),
            0)
      << err_.str();
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(EntryOf(tm_.temp(), 7002).MemberNumber, 22);
  // An envelope with contributions stays; one that is another member's is refused; both
  // refusals write nothing, and the member's address still changes on its own.
  const std::string mascon_before = tm_.temp().ReadFile(
      GetParam() ? "data/MASFL.DAT" : "data/MASCON.DAT");
  EXPECT_EQ(Pewsetup(RunMemberCommand,
                     {std::to_string(taken_member), "--set", "envelope=7100", "city=Northfield"}),
            1);
  EXPECT_NE(err_.str().find("contributions are entered for envelope " +
                            std::to_string(taken_envelope) + " (cannot change)"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Pewsetup(RunMemberCommand, {"21", "--set", "envelope=" + std::to_string(taken_envelope)}),
            1);
  EXPECT_NE(err_.str().find("is member " + std::to_string(taken_member) + "'s"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Pewsetup(RunMemberCommand, {"21", "--set", "colour=red"}), 1);
  EXPECT_NE(err_.str().find("colour: no such column"), std::string::npos) << err_.str();
  EXPECT_EQ(tm_.temp().ReadFile(GetParam() ? "data/MASFL.DAT" : "data/MASCON.DAT"),
            mascon_before);
  EXPECT_EQ(Pewsetup(RunMemberCommand, {std::to_string(taken_member), "--set", "city=Northfield"}),
            0)
      << err_.str();
  EXPECT_EQ(Check(), "");

  // Contribution entry: envelope 7001 typed, then BROOK BENJAMIN found by the name search.
  const std::optional<InstallationSettings> settings = LoadSettings(tm_.dir(), &error);
  ASSERT_TRUE(settings) << error;
  tm_.SetToday("122726");
  CommonBlock common = InstalledBlock(tm_, *settings);
  tm_.SetKeys("7001{ENTER}20.00{ENTER}{ENTER}1227267161{ENTER}0120.00Y"
              "BROOK{ENTER}BENJAMIN{ENTER}30.00{ENTER}{ENTER}0130.00Y"
              "{ESC}YNS");
  EXPECT_EQ(RunProgram(tm_.machine(), common, RunPewcon), "PEWS") << [this] {
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += tm_.Row(row) + "\n";
    return screen + tm_.snapshots();
  }();
  for (const auto& [envelope, cents] : {std::pair{7001, 2000}, std::pair{7002, 3000}}) {
    const EnvelopeIndexEntry e = EntryOf(tm_.temp(), envelope);
    ASSERT_NE(e.FirstContribution, 0) << envelope;
    const MemconBlock block = MemconBlock::Decode(
        tm_.temp().ReadFile("data/MEMCON.DAT")
            .substr(static_cast<size_t>(e.FirstContribution - 1) * kMemconRecordLength,
                    kMemconRecordLength));
    EXPECT_EQ(block.Slots[0].Cents(), cents) << envelope;
  }
  EXPECT_EQ(Check(), "");
}

INSTANTIATE_TEST_SUITE_P(MemberFiles, MembersAddedLater, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Test names may hold only letters, digits and underscores, so the flag
                           // is turned into a word.
                           return std::string(info.param ? "Full" : "Contribution");
                         });

// A cut at any write of `write` on a copy of the church in `model` (a commit write, or another
// step: the sort after it), followed by the next start: the indexes in envelope order and check
// sound each time.
void ExpectEveryCutSound(const std::filesystem::path& model,
                         const std::function<void(FileSystem&, const FileSet&)>& write) {
  namespace fs = std::filesystem;
  // Runs `write` on a copy, the commit cut before its write `commit_cut`, or the other steps at
  // `step_cut` (0: none); then starts again. The writes and steps seen.
  auto run = [&](int commit_cut, int step_cut, int* commit_writes, int* steps) {
    TempDir dir;
    fs::copy(model, dir.path(), fs::copy_options::recursive);
    std::string error;
    const std::optional<InstallationSettings> settings = LoadSettings(dir.path(), &error);
    ASSERT_TRUE(settings) << error;
    const FileSet set = InstallationFileSet(*settings);
    int seen = 0;
    std::unique_ptr<FileSystem> files =
        MakeDosFiles(dir.path(), settings->Drives, FileOptions{dir.path() / kJournalFile, [&] {
                       if (++seen == commit_cut) throw SessionEnded{};
                       return 0;
                     }});
    CutFiles cutting(*files);
    cutting.CutAt = step_cut;
    try {
      write(cutting, set);
    } catch (const SessionEnded&) {
    }
    *commit_writes = seen;
    *steps = cutting.Steps;
    RollBackInterruptedUnit(dir.path() / kJournalFile);  // what the next start does
    FinishEnvelopeSort(*files, set);
    EXPECT_EQ(Problems(*files, *settings), "");
  };
  int commit_writes = 0, steps = 0, ignored = 0;
  run(0, 0, &commit_writes, &steps);
  ASSERT_GE(commit_writes, 3);
  ASSERT_GE(steps, 4);
  for (int cut = 1; cut <= commit_writes; ++cut) {
    SCOPED_TRACE("cut before commit write " + std::to_string(cut));
    run(cut, 0, &ignored, &ignored);
  }
  for (int cut = 1; cut <= steps; ++cut) {
    SCOPED_TRACE("cut at step " + std::to_string(cut));
    run(0, cut, &ignored, &ignored);
  }
}

// Members added with an envelope below the others (import-members --add), and that member's
// envelope then changed to one above them all (member --set envelope=).
TEST(MembersAddedCut, ACutAtAnyWriteOfAnAddOrAnEnvelopeChangeLeavesTheNextStartInOrder) {
  TempDir model;
  SetupMember added;
  int above = 9999;
  {
    SetupInstallation church = MakeSampleChurch(model.path(), 20);
    const ExistingMembers existing = ReadExistingMembers(*church.Files, church.Set);
    while (existing.Envelopes.count(++added.Envelope) != 0) {
    }
    while (existing.Envelopes.count(above) != 0) --above;
  }
  added.LastName = "ADDISON";
  added.FirstName = "ANNA";
  {
    SCOPED_TRACE("import-members --add");
    ExpectEveryCutSound(model.path(), [&](FileSystem& files, const FileSet& set) {
      AddMemberFiles(files, set, {added});
    });
  }
  {
    std::string error;
    std::optional<SetupInstallation> church = OpenSetupInstallation(model.path(), &error);
    ASSERT_TRUE(church) << error;
    AddMemberFiles(*church->Files, church->Set, {added});  // member 21
  }
  SCOPED_TRACE("member 21 --set envelope=" + std::to_string(above));
  MemberEntry moved;
  moved.Envelope = above;
  ExpectEveryCutSound(model.path(), [&](FileSystem& files, const FileSet& set) {
    ChangeMemberFields(files, set, 21, moved, {"envelope"});
  });
}

}  // namespace
}  // namespace pews::pewcon
