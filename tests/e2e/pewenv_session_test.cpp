// Envelope numbers changed from the contribution menu through the built executables: PEWS, item 5,
// item 1, a change and a transfer, SORT, back at CONTRIB; then contribution entry finds every
// envelope as it now stands, and the installation check finds nothing wrong.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "pewsetup/check_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A full member file with SMITH JOHN 12, JONES MARY 7, BROWN ANN 30 and GREEN TOM without an
// envelope (members 1 to 4).
struct Church : TestChurch {
  Church() : TestChurch(/*full_member_file=*/true) {
    WriteMemberFiles(*Files, Set,
                     {Member("SMITH", "JOHN", 12), Member("JONES", "MARY", 7),
                      Member("BROWN", "ANN", 30), Member("GREEN", "TOM", 0)});
  }
  static SetupMember Member(const std::string& last, const std::string& first, int envelope) {
    SetupMember member;
    member.LastName = last;
    member.FirstName = first;
    member.Envelope = envelope;
    return member;
  }
  // The amounts in cents of the chain of `envelope`, slot by slot (empty when the envelope is not
  // in ENV.NDX).
  std::vector<int64_t> Chain(int envelope) {
    auto env = Files->OpenRandom(Set.System(kEnvNdx), kEnvNdxRecordLength);
    auto memcon = Files->OpenRandom(Set.Data(kMemconDat), kMemconRecordLength);
    std::vector<int64_t> amounts;
    for (int record = 1; record <= env->RecordCount(); ++record) {
      const EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
      if (entry.EnvelopeNumber != envelope) continue;
      for (const ChainBlock& block : ReadChain(*memcon, entry.FirstContribution)) {
        for (const ContributionSlot& slot : block.Block.Slots) {
          if (slot.InUse()) amounts.push_back(slot.Cents());
        }
      }
    }
    return amounts;
  }
  // The envelope numbers of ENV.NDX in record order.
  std::vector<int> Envelopes() {
    auto env = Files->OpenRandom(Set.System(kEnvNdx), kEnvNdxRecordLength);
    std::vector<int> numbers;
    for (int record = 1; record <= env->RecordCount(); ++record) {
      numbers.push_back(EnvelopeIndexEntry::Decode(env->Get(record)).EnvelopeNumber);
    }
    return numbers;
  }
  std::string MemberEnvelope(int member) {
    MemberFiles members = MemberFiles::Open(*Files, Set);
    return FindMember(members, member).value_or(MemberRecord{}).EnvelopeNumber;
  }
};

// One cash contribution of whole dollars to code 01 on 12/20/26.
std::string Contribution(const std::string& envelope, const std::string& dollars) {
  return envelope + "{ENTER}" + dollars + "{ENTER}{ENTER}122026{ENTER}01" + dollars +
         "{ENTER}{ENTER}Y";
}

// The screens of a run one by one.
std::vector<std::string> Screens(const std::string& out) {
  std::vector<std::string> screens;
  for (size_t at = out.find("=== SCREEN"); at != std::string::npos;) {
    const size_t next = out.find("=== SCREEN", at + 1);
    screens.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return screens;
}

TEST(PewenvSession, ChangedAndTransferredEnvelopesAreFoundAfterSort) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "PEWCON", "PEWENV", "SORT");
  Church church;
  // Envelope 12 gets a contribution first, so that it can only be transferred.
  const std::string first_contribution = "1" + Contribution("12", "25") + "{ESC}I";
  // PEWS 5, CONTRIB 1; from the first envelope: JONES 7 becomes 40, SMITH's 12 goes with its
  // contribution to GREEN (member 4), BROWN keeps 30; the walk ends by itself, SORT, CONTRIB.
  const std::string maintenance = "51{ENTER}40{ENTER}T4{ENTER}{ENTER}{SNAP}{ESC}";
  // Contribution entry: 40, 12 and 30 are found (12 as much as before: no deviation to confirm),
  // 7 is gone.
  const std::string lookups = "1" + Contribution("40", "3") + Contribution("12", "25") +
                              Contribution("30", "5") + "7{ENTER}{SNAP}{ESC}I{ESC}";
  const ProcessRun run =
      RunWithKeys(church.Dir.path(), "PEWS", {}, first_contribution + maintenance + lookups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> screens = Screens(run.Out);
  ASSERT_EQ(screens.size(), 2u) << run.Out;
  EXPECT_NE(screens[0].find("=== SCREEN CONTRIB ==="), std::string::npos) << screens[0];
  EXPECT_NE(screens[1].find("MEMBER NOT FOUND OR NO ENVELOPE NUMBER ESTABLISHED"),
            std::string::npos)
      << screens[1];

  EXPECT_EQ(church.Envelopes(), (std::vector<int>{12, 30, 40}));
  // Each contribution went into the chain of the envelope as it now stands: 12 keeps its
  // history with its new member.
  EXPECT_EQ(church.Chain(40), (std::vector<int64_t>{300}));
  EXPECT_EQ(church.Chain(12), (std::vector<int64_t>{2500, 2500}));
  EXPECT_EQ(church.Chain(30), (std::vector<int64_t>{500}));
  EXPECT_EQ(church.Chain(7), std::vector<int64_t>{});
  EXPECT_EQ(church.MemberEnvelope(1), "0000");
  EXPECT_EQ(church.MemberEnvelope(2), "0040");
  EXPECT_EQ(church.MemberEnvelope(3), "0030");
  EXPECT_EQ(church.MemberEnvelope(4), "0012");
  for (const CheckProblem& problem : CheckInstallation(*church.Files, church.Settings)) {
    ADD_FAILURE() << problem.Text();
  }
}

}  // namespace
}  // namespace pews
