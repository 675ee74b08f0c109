// pewsetup check against planted damage: each kind of fault that a power cut, a disk error or a
// foreign program leaves is named with its file and record.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "pewsetup/setup_commands.h"
#include "platform/coding.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A small sample church in a temporary directory, with helpers that damage one record in a line.
class Damaged {
 public:
  Damaged() {
    InitOptions o;
    o.Today = "122226";
    o.Ledger = true;
    std::string error;
    EXPECT_TRUE(InitInstallation(dir_.path(), o, &error)) << error;
    SetupInstallation installation = Open();
    EXPECT_TRUE(MakeDemoChurch(installation, 20, &error)) << error;
  }
  SetupInstallation Open() const {
    std::string error;
    std::optional<SetupInstallation> installation = OpenSetupInstallation(dir_.path(), &error);
    EXPECT_TRUE(installation.has_value()) << error;
    return std::move(*installation);
  }
  std::vector<CheckProblem> Check() const {
    SetupInstallation installation = Open();
    return CheckInstallation(*installation.Files, installation.Settings);
  }
  // Record `r` (from 1) of file `name` (relative), of records of `length` bytes.
  std::string Get(const std::string& name, int length, int r) const {
    return dir_.ReadFile(name).substr(static_cast<size_t>(r - 1) * length, length);
  }
  void Put(const std::string& name, int length, int r, std::string_view bytes) const {
    std::string file = dir_.ReadFile(name);
    file.replace(static_cast<size_t>(r - 1) * length, bytes.size(), bytes);
    dir_.WriteFile(name, file);
  }
  // The ENV.NDX entry of the `nth` envelope with contributions, and its record.
  std::pair<int, EnvelopeIndexEntry> Giver(int nth) const {
    const std::string env = dir_.ReadFile("system/ENV.NDX");
    for (int r = 1; r * 49 <= static_cast<int>(env.size()); ++r) {
      EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(Get("system/ENV.NDX", 49, r));
      if (e.FirstContribution > 0 && nth-- == 0) return {r, e};
    }
    ADD_FAILURE() << "no such giver";
    return {};
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// A next-block field: five digits.
std::string Link(int record) {
  std::string digits = std::to_string(record);
  return std::string(5 - digits.size(), '0') + digits;
}

struct Planted {
  const char* Fault;
  std::function<int(const Damaged&)> Plant;  // returns the record the problem must name
  std::string File;
  std::string Says;
};

TEST(Check, NamesEveryPlantedFaultWithItsFileAndRecord) {
  const std::vector<Planted> cases = {
      {"a chain whose link points past the end of the file",
       [](const Damaged& d) {
         const int first = d.Giver(0).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(126, 5, "99990");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "lies outside blocks"},
      {"a chain that loops back on itself",
       [](const Damaged& d) {
         const int first = d.Giver(0).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         const int next = static_cast<int>(TextValue(block.substr(126, 5)));
         const int last = next > 0 ? next : first;
         std::string tail = d.Get("data/MEMCON.DAT", 131, last);
         tail.replace(126, 5, Link(first));
         d.Put("data/MEMCON.DAT", 131, last, tail);
         return last;
       },
       "data/MEMCON.DAT", "comes back to block"},
      {"two envelopes' chains crossed",
       [](const Damaged& d) {
         const auto [r, e] = d.Giver(1);
         EnvelopeIndexEntry crossed = e;
         crossed.FirstContribution = d.Giver(0).second.FirstContribution;
         d.Put("system/ENV.NDX", 49, r, crossed.Encode());
         return crossed.FirstContribution;
       },
       "data/MEMCON.DAT", "chains of two envelopes"},
      {"an envelope index out of order",
       [](const Damaged& d) {
         const std::string one = d.Get("system/ENV.NDX", 49, 1);
         const std::string two = d.Get("system/ENV.NDX", 49, 2);
         d.Put("system/ENV.NDX", 49, 1, two);
         d.Put("system/ENV.NDX", 49, 2, one);
         const std::string next_one = d.Get("system/ENVNY.NDX", 49, 1);
         d.Put("system/ENVNY.NDX", 49, 1, d.Get("system/ENVNY.NDX", 49, 2));
         d.Put("system/ENVNY.NDX", 49, 2, next_one);
         return 2;
       },
       "system/ENV.NDX", "not in envelope order"},
      {"a name index out of order",
       [](const Damaged& d) {
         d.Put("system/NAM.NDX", 9, 1, "ZZZZZZZ");
         return 2;
       },
       "system/NAM.NDX", "not in key order"},
      {"MEMCON.DAT's header naming a block before those in use",
       [](const Damaged& d) {
         d.Put("data/MEMCON.DAT", 131, 1, std::string(126, ' ') + " 2   ");
         return 1;
       },
       "data/MEMCON.DAT", "as the last one taken"},
      {"the journal's header behind the transactions filed",
       [](const Damaged& d) {
         std::string header = d.Get("data/TRANSDAT.DAT", 73, 1);
         header.replace(6, 6, " 3    ");
         d.Put("data/TRANSDAT.DAT", 73, 1, header);
         return 1;
       },
       "data/TRANSDAT.DAT", "MEMCON.DAT holds transaction"},
      {"the accounts header counting records that are not there",
       [](const Damaged& d) {
         d.Put("data/ACCOUNTS.DAT", 267, 1, "    99");
         return 1;
       },
       "data/ACCOUNTS.DAT", "the file holds"},
      {"an account number chain that loops",
       [](const Damaged& d) {
         std::string head = d.Get("data/ACCOUNTS.DAT", 267, 5);  // 800000, near the end
         const int next = static_cast<int>(TextValue(head.substr(26, 5)));
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, next);
         rec.replace(26, 5, "    5");
         d.Put("data/ACCOUNTS.DAT", 267, next, rec);
         return next;
       },
       "data/ACCOUNTS.DAT", "number chain comes back to record 5"},
      {"garbage in a balance",
       [](const Damaged& d) {
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, 2);
         rec.replace(44, 8, "12X45678");
         d.Put("data/ACCOUNTS.DAT", 267, 2, rec);
         return 2;
       },
       "data/ACCOUNTS.DAT", "CurrentBalance \"12X45678\" is not a number"},
      {"a contribution slot with a date that is none",
       [](const Damaged& d) {
         const int first = d.Giver(2).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(15, 6, "13XX26");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "slot 1: date \"13XX26\" is not MMDDYY"},
      {"a member file record with another member's number",
       [](const Damaged& d) {
         d.Put("data/MASCON.DAT", 143, 3, "00007");
         return 3;
       },
       "data/MASCON.DAT", "carries member number \"00007\""},
      {"an index cut short",
       [](const Damaged& d) {
         const std::string env = d.dir().ReadFile("system/ENV.NDX");
         d.dir().WriteFile("system/ENV.NDX", env.substr(0, env.size() - 10));
         return 0;
       },
       "system/ENV.NDX", "not whole records of 49"},
      {"a vendor record of a payee account that is gone",
       [](const Damaged& d) {
         std::string v = d.Get("data/VENDOR.DAT", 138, 2);
         v.replace(120, 6, "899999");
         d.Put("data/VENDOR.DAT", 138, 2, v);
         return 2;
       },
       "data/VENDOR.DAT", "is not in the chart"},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.Fault);
    Damaged d;
    std::string clean;
    for (const CheckProblem& p : d.Check()) clean += p.Text() + "\n";
    ASSERT_EQ(clean, "");
    const int record = c.Plant(d);
    const std::vector<CheckProblem> problems = d.Check();
    std::string all;
    bool named = false;
    for (const CheckProblem& p : problems) {
      all += p.Text() + "\n";
      if (p.File == c.File && p.Record == record && p.Message.find(c.Says) != std::string::npos) {
        named = true;
      }
    }
    EXPECT_TRUE(named) << "expected " << c.File << " record " << record << ": ..." << c.Says
                       << "\ngot:\n"
                       << all;
  }
}

TEST(Check, MissingFilesAndGarbageNeverStopIt) {
  Damaged d;
  d.dir().WriteFile("data/MEMCON.DAT", std::string(131 * 3, '\xFF'));
  d.dir().WriteFile("system/NAM.NDX", std::string(5, '\0'));
  std::filesystem::remove(d.dir().path() / "data" / "VENDOR.DAT");
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(d.dir().path(), {}, out, err), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("data/VENDOR.DAT: missing"), std::string::npos) << text;
  EXPECT_NE(text.find("system/NAM.NDX: 5 bytes: not whole records of 9"), std::string::npos)
      << text;
  EXPECT_NE(text.find("data/MEMCON.DAT record 1: header holds entries"), std::string::npos) << text;
  EXPECT_NE(text.find("problems found"), std::string::npos) << text;
}

}  // namespace
}  // namespace pews
