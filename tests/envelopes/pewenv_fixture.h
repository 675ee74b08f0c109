#pragma once
// An installation for PEWENV's dialogue tests, made as `pewsetup init` makes one, with five
// members:
//   member 1 SMITH JOHN   envelope 12, one contribution   ENV.NDX record 2
//   member 2 JONES MARY   envelope 7                      ENV.NDX record 1
//   member 3 BROWN ANN    envelope 30                     ENV.NDX record 4
//   member 4 GREEN TOM    no envelope
//   member 5 WHITE SUE    envelope 20, not present         ENV.NDX record 3
// and one free entry (ENV.NDX record 5). The three files PEWENV writes are compared record by
// record with bytes set by hand from the layouts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "envelopes/pewenv.h"
#include "formats/accounts.h"
#include "formats/contribution_filing.h"
#include "formats/contributions.h"
#include "formats/envelope_sort.h"
#include "formats/file_set.h"
#include "formats/journal.h"
#include "pewsetup/check_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {

// The records of ENV.NDX, ENVNY.NDX and the member file in use.
struct EnvelopeFiles {
  std::vector<std::string> Env, Envny, Members;
  bool operator==(const EnvelopeFiles&) const = default;
};

class PewenvTest : public ::testing::Test {
 protected:
  static constexpr int kJones = 1, kSmith = 2, kWhite = 3, kBrown = 4, kFree = 5;  // ENV.NDX

  // Makes the installation; `full_member_file`: MASFL.DAT (InstallOptions "10").
  void Install(bool full_member_file) {
    tm = std::make_unique<TestMachine>("", "PEWENV");
    std::string error;
    std::optional<InstallationSettings> loaded =
        InitFirstChurch(tm->dir(), &error, full_member_file);
    ASSERT_TRUE(loaded) << error;
    settings = *loaded;
    set = InstallationFileSet(settings);
    WriteMemberFiles(
        tm->files(), set,
        {Member("SMITH", "JOHN", 12), Member("JONES", "MARY", 7), Member("BROWN", "ANN", 30),
         Member("GREEN", "TOM", 0), Member("WHITE", "SUE", 20)},
        1);
    // WHITE SUE deleted on the member side: MemberPresent 0, her envelope entry left.
    PatchRecord(set.System(kMasNdx), kMasNdxRecordLength, 5, 0, std::string("\0\0", 2));
    FileContribution(kSmith, 2500);
    common = InstalledBlock(*tm, settings);
    ASSERT_EQ(common.EnvelopeIndexCount, 5);
    ASSERT_EQ(common.NameIndexCount, 5);
    ASSERT_EQ(CheckProblems(), std::vector<std::string>{});
    before = Files();
  }

  static SetupMember Member(const std::string& last, const std::string& first, int envelope) {
    SetupMember member;
    member.LastName = last;
    member.FirstName = first;
    member.MiddleInitial = "Q";
    member.Envelope = envelope;
    member.Frequency = envelope > 0 ? "W" : "";
    member.Pledge = {envelope * 1000, 0, 0};
    member.NextYearPledge = {envelope * 1100, 0, 0};
    return member;
  }

  // One cash contribution of `cents` to code 01 on ENV.NDX record `record`, filed as
  // contribution entry files it.
  void FileContribution(int record, int64_t cents) {
    auto memcon = tm->files().OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    auto env = tm->files().OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    auto accounts = tm->files().OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
    auto journal = tm->files().OpenRandom(JournalName(set), kJournalRecordLength);
    EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
    ContributionFiling filing;
    filing.EnvelopeRecord = record;
    filing.Envelope = entry.EnvelopeNumber;
    filing.Date = "122026";
    filing.FiledOn = "122226";
    filing.Lines = {{1, ContributionAccountRecord(*accounts, 1), cents}};
    PostContribution({*memcon, *env, *accounts, *journal, set.LedgerJournal},
                     ReadFilingCounters(*journal, *memcon), entry, filing);
  }

  // Writes `bytes` into record `record` of `name` from byte offset `offset` (from 0).
  void PatchRecord(const std::string& name, int length, int record, size_t offset,
                   const std::string& bytes) {
    auto file = tm->files().OpenRandom(name, length);
    std::string r = file->Get(record);
    r.replace(offset, bytes.size(), bytes);
    file->Put(record, r);
  }

  // Runs PEWENV on `keys`; the program started at the end ("" when the keys ran out first).
  std::string Run(const std::string& keys) {
    tm->SetKeys(keys);
    return RunProgram(tm->machine(), common, RunPewenv);
  }

  // The block PEWENV handed to the program it started.
  CommonBlock Handed() {
    CommonBlock handed;
    std::string error;
    EXPECT_EQ(tm->starter().Starts.size(), 1u);
    if (tm->starter().Starts.empty()) return handed;
    EXPECT_TRUE(DecodeCommonBlock(tm->starter().Starts[0].CommonBlk, handed, &error)) << error;
    return handed;
  }

  // What SORT does with the block PEWENV handed on.
  void Sort() {
    SortEnvelopeIndexes(tm->files(), set, static_cast<int>(common.EnvelopeIndexCount));
  }

  std::vector<std::string> Records(const std::string& name, int length) {
    const std::string bytes = tm->files().ReadAll(name);
    std::vector<std::string> records;
    for (size_t at = 0; at + length <= bytes.size(); at += length) {
      records.push_back(bytes.substr(at, length));
    }
    return records;
  }

  EnvelopeFiles Files() {
    const bool full = set.FullMemberFile;
    return {Records(set.System(kEnvNdx), kEnvNdxRecordLength),
            Records(set.System(kEnvnyNdx), kEnvNdxRecordLength),
            Records(set.Data(full ? kMasflDat : kMasconDat),
                    full ? kMasflRecordLength : kMasconRecordLength)};
  }

  // The member file record of member `member` (its main record with MASFL.DAT).
  int MemberFileRecord(int member) const {
    return set.FullMemberFile ? 2 * member - 2 : member - 1;  // from 0
  }

  // Compares the three files with `expected`, record by record.
  void ExpectFiles(const EnvelopeFiles& expected) {
    const EnvelopeFiles actual = Files();
    auto compare = [](const char* name, const std::vector<std::string>& want,
                      const std::vector<std::string>& got) {
      ASSERT_EQ(got.size(), want.size()) << name;
      for (size_t r = 0; r < want.size(); ++r) {
        EXPECT_EQ(got[r], want[r]) << name << " record " << r + 1;
      }
    };
    compare("ENV.NDX", expected.Env, actual.Env);
    compare("ENVNY.NDX", expected.Envny, actual.Envny);
    compare("member file", expected.Members, actual.Members);
  }

  // The index records of `files` in the order of the records `order` (from 1).
  static EnvelopeFiles InOrder(const EnvelopeFiles& files, const std::vector<int>& order) {
    EnvelopeFiles moved{{}, {}, files.Members};
    for (int record : order) {
      moved.Env.push_back(files.Env[record - 1]);
      moved.Envny.push_back(files.Envny[record - 1]);
    }
    return moved;
  }

  // Bytes 1-2 (envelope) or 3-4 (member number) of an index record, low byte first, by hand.
  static void SetEnvelope(std::string& record, int envelope) {
    record[0] = static_cast<char>(envelope & 0xFF);
    record[1] = static_cast<char>(envelope >> 8);
  }
  static void SetMemberNumber(std::string& record, int member) {
    record[2] = static_cast<char>(member & 0xFF);
    record[3] = static_cast<char>(member >> 8);
  }
  // The member record's EnvelopeNumber (bytes 140-143 of MASCON.DAT, 151-154 of MASFL.DAT).
  void SetRecordEnvelope(EnvelopeFiles& files, int member, const std::string& four) {
    files.Members[MemberFileRecord(member)].replace(set.FullMemberFile ? 150 : 139, 4, four);
  }

  std::vector<std::string> CheckProblems() {
    std::vector<std::string> problems;
    for (const CheckProblem& p : CheckInstallation(tm->files(), settings)) {
      problems.push_back(p.Text());
    }
    return problems;
  }

  std::unique_ptr<TestMachine> tm;  // made anew by Install
  InstallationSettings settings;
  FileSet set;
  CommonBlock common;
  EnvelopeFiles before;
};

}  // namespace pews
