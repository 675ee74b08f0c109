// pewsetup check against planted damage: each kind of fault that a power cut, a disk error or a
// foreign program leaves is named with its file and record.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "formats/account_chains.h"
#include "formats/account_edits.h"
#include "formats/account_postings.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/vendors.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/coding.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A small sample church in a temporary directory, with helpers that damage one record in a line.
class Damaged {
 public:
  // A copy of the sample church made once for each kind of installation.
  explicit Damaged(bool ledger = true, bool full = false) : ledger_(ledger) {
    // The church in the cache serves later cases too, so each object damages a copy. The copy goes
    // into the directory that dir_ has already made.
    std::filesystem::copy(Church(ledger, full).path(), dir_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  SetupInstallation Open() const {
    std::string error;
    std::optional<SetupInstallation> installation = OpenSetupInstallation(dir_.path(), &error);
    EXPECT_TRUE(installation.has_value()) << error;
    return std::move(*installation);
  }
  // Opens the installation anew on each call, so the check reads the files as they stand after the
  // latest Put, which writes to the directory and not through an open installation.
  std::vector<CheckProblem> Check() const {
    SetupInstallation installation = Open();
    return CheckInstallation(*installation.Files, installation.Settings);
  }
  // Record `r` (from 1) of file `name` (relative), of records of `length` bytes.
  std::string Get(const std::string& name, int length, int r) const {
    // Record 3 of 49 bytes starts at byte 98. A record that starts beyond the end of the file
    // makes substr throw, so a case must name one that is there.
    return dir_.ReadFile(name).substr(static_cast<size_t>(r - 1) * length, length);
  }
  // Rewrites the file with `bytes` laid over the start of the record. Fewer bytes than `length`
  // leave the rest of the record as it was, which the cases use to change a leading field alone.
  void Put(const std::string& name, int length, int r, std::string_view bytes) const {
    std::string file = dir_.ReadFile(name);
    file.replace(static_cast<size_t>(r - 1) * length, bytes.size(), bytes);
    dir_.WriteFile(name, file);
  }
  // The ENV.NDX entry of the `nth` envelope with contributions, and its record.
  std::pair<int, EnvelopeIndexEntry> Giver(int nth) const {
    // `nth` counts from 0 and goes down only at entries with a first contribution, since the test
    // on the left is made first. Giver(1) passes the first such entry, where 1 becomes 0, and
    // returns the second.
    const std::string env = dir_.ReadFile("system/ENV.NDX");
    for (int r = 1; r * 49 <= static_cast<int>(env.size()); ++r) {
      EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(Get("system/ENV.NDX", 49, r));
      if (e.FirstContribution > 0 && nth-- == 0) return {r, e};
    }
    // Asking for more givers than the sample has fails the test and gives record 0, which is no
    // record, as they count from 1.
    ADD_FAILURE() << "no such giver";
    return {};
  }
  const TempDir& dir() const { return dir_; }
  // The journal has another name in a contribution-only installation; tests that run over both
  // kinds must ask for it here.
  std::string Journal() const { return ledger_ ? "data/TRANSDAT.DAT" : "data/TRANSCON.DAT"; }
  // The ACCOUNTS.DAT record of contribution account 200800 + `code`, and the account.
  std::pair<int, AccountRecord> ContributionAccount(int code) const {
    // The record returned is the one in ACCOUNTS.DAT, ready for Put. The open file goes before the
    // installation it came from, and both are gone before a caller writes to the directory.
    SetupInstallation installation = Open();
    auto accounts = installation.Files->OpenRandom("data/ACCOUNTS.DAT", kAccountsRecordLength);
    const AccountLookup found = FindContributionAccount(*accounts, code);
    EXPECT_TRUE(found.Found);
    return {found.Record, found.Account};
  }
  // Adds `cents` to the month slot of calendar month `month` of contribution account `code`,
  // nothing else: the account no longer agrees with the chains.
  int ShiftMonth(int code, int month, int64_t cents) const {
    // Months count from 1 and slots from 0, so month 3 is slot 2. The sum is made in whole cents
    // and written back as text: 250 adds 2.50. The record is returned because the problem must
    // name it.
    auto [record, account] = ContributionAccount(code);
    account.MonthAmounts[static_cast<size_t>(month - 1)] =
        SlotText(account.MonthCents(month) + cents);
    Put("data/ACCOUNTS.DAT", 267, record, account.Encode());
    return record;
  }

 private:
  // The sample church of 20 members, made the first time it is asked for.
  static const TempDir& Church(bool ledger, bool full) {
    // One church for each pair of flags, kept until the test program ends, when the directories
    // are removed. TempDir can be neither copied nor moved, so the map holds pointers.
    static std::map<std::pair<bool, bool>, std::unique_ptr<TempDir>> churches;
    std::unique_ptr<TempDir>& church = churches[{ledger, full}];
    if (!church) {
      church = std::make_unique<TempDir>();
      // The date is fixed so that the sample does not depend on the day of the run. Init must lay
      // out the installation before it can be opened, and it must be open before the demo data can
      // be filled in.
      InitOptions o;
      o.Today = "122226";
      o.Ledger = ledger;
      o.FullMemberFile = full;
      std::string error;
      EXPECT_TRUE(InitInstallation(church->path(), o, &error)) << error;
      std::optional<SetupInstallation> installation =
          OpenSetupInstallation(church->path(), &error);
      EXPECT_TRUE(installation.has_value()) << error;
      EXPECT_TRUE(MakeDemoChurch(*installation, 20, &error)) << error;
    }
    return *church;
  }

  TempDir dir_;
  // Only picks the journal's name; the files themselves come from the church that was copied.
  bool ledger_ = true;
};

// A next-block field: five digits.
std::string Link(int record) {
  // 12 becomes "00012". The record must have at most five digits, or the count of zeros would wrap
  // round.
  std::string digits = std::to_string(record);
  return std::string(5 - digits.size(), '0') + digits;
}

// The record that ACCOUNTS.DAT's header names as first in name order.
int FirstByName(const Damaged& d) {
  // The header keeps this link in bytes 11 to 15, as text.
  return static_cast<int>(TextValue(d.Get("data/ACCOUNTS.DAT", 267, 1).substr(11, 5)));
}

// One kind of damage and the problem it must bring. Plant is a function because many of the record
// numbers are known only once the sample's chains have been followed; it returns 0 for a fault of
// the whole file. File is relative with its folder, and Says is a piece of the message, not all of
// it.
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
         // A block's link to the next one is its last five bytes, 126 to 130. 99990 is well
         // formed, so it is the range that fails and not the form.
         const int first = d.Giver(0).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(126, 5, "99990");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "lies outside blocks"},
      {"a chain that loops back on itself",
       [](const Damaged& d) {
         // With a second block the chain becomes first, next, first; with one block it links to
         // itself. The problem is named at the block that holds the link back, which is `last` in
         // both cases.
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
         // The second giver's entry now leads to the first giver's chain. The index entry is well
         // formed in itself, so the problem is named at the block both envelopes reach, in
         // MEMCON.DAT.
         const auto [r, e] = d.Giver(1);
         EnvelopeIndexEntry crossed = e;
         crossed.FirstContribution = d.Giver(0).second.FirstContribution;
         d.Put("system/ENV.NDX", 49, r, crossed.Encode());
         return crossed.FirstContribution;
       },
       "data/MEMCON.DAT", "chains of two envelopes"},
      {"an envelope index out of order",
       [](const Damaged& d) {
         // The first two entries change places in both indexes, so this year's and next year's
         // files still agree with each other. Record 2 is named, being the first entry lower than
         // the one before it.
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
         // Seven bytes cover the key and leave the last two of the nine as they were. The raised
         // key stands first, so it is the entry after it that comes out of order.
         d.Put("system/NAM.NDX", 9, 1, "ZZZZZZZ");
         return 2;
       },
       "system/NAM.NDX", "not in key order"},
      {"MEMCON.DAT's header naming a block before those in use",
       [](const Damaged& d) {
         // 126 blanks and a five-byte number fill the header's 131 bytes. Block 2 is named as the
         // last one taken while the chains use later ones.
         d.Put("data/MEMCON.DAT", 131, 1, std::string(126, ' ') + " 2   ");
         return 1;
       },
       "data/MEMCON.DAT", "as the last one taken"},
      {"the journal's header behind the transactions filed",
       [](const Damaged& d) {
         // Bytes 6 to 11 hold the transaction counter. Set back to 3, it is below numbers that
         // stand on the contribution chains.
         std::string header = d.Get("data/TRANSDAT.DAT", 73, 1);
         header.replace(6, 6, " 3    ");
         d.Put("data/TRANSDAT.DAT", 73, 1, header);
         return 1;
       },
       "data/TRANSDAT.DAT", "MEMCON.DAT holds transaction"},
      {"the accounts header counting records that are not there",
       [](const Damaged& d) {
         // Six bytes change the count alone; the first link in name order, further on in the
         // header, stays.
         d.Put("data/ACCOUNTS.DAT", 267, 1, "    99");
         return 1;
       },
       "data/ACCOUNTS.DAT", "the file holds"},
      {"an account number chain that loops",
       [](const Damaged& d) {
         std::string head = d.Get("data/ACCOUNTS.DAT", 267, 5);  // 800000, near the end
         // The record after 5 on the number chain is made to point back at 5, so a walk without a
         // guard would never end. The record holding that link is the one named.
         const int next = static_cast<int>(TextValue(head.substr(26, 5)));
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, next);
         rec.replace(26, 5, "    5");
         d.Put("data/ACCOUNTS.DAT", 267, next, rec);
         return next;
       },
       "data/ACCOUNTS.DAT", "number chain comes back to record 5"},
      {"garbage in a balance",
       [](const Damaged& d) {
         // The balance is the eight bytes from 44; one letter among the digits is enough.
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, 2);
         rec.replace(44, 8, "12X45678");
         d.Put("data/ACCOUNTS.DAT", 267, 2, rec);
         return 2;
       },
       "data/ACCOUNTS.DAT", "CurrentBalance \"12X45678\" is not a number"},
      {"a contribution slot with a date that is none",
       [](const Damaged& d) {
         // In the first slot the date stands at bytes 15 to 20. This one fails twice over, with a
         // month of 13 and letters for the day.
         const int first = d.Giver(2).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(15, 6, "13XX26");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "slot 1: date \"13XX26\" is not MMDDYY"},
      {"a transaction below the one before it on its chain",
       [](const Damaged& d) {
         // Order needs two transactions to compare, so givers are passed over until one has a
         // second slot in its first block. Slots are 21 bytes long, so byte 21 begins the second.
         for (int nth = 0;; ++nth) {
           const int first = d.Giver(nth).second.FirstContribution;
           std::string block = d.Get("data/MEMCON.DAT", 131, first);
           if (block[21] == ' ') continue;  // one slot only
           // Raising slot 1 to 99999 leaves slot 2 below it, and so the message speaks of slot 2
           // though slot 1 was changed.
           block.replace(0, 5, "99999");
           d.Put("data/MEMCON.DAT", 131, first, block);
           return first;
         }
       },
       "data/MEMCON.DAT", "slot 2: transaction"},
      {"a transaction number with a point in it",
       [](const Damaged& d) {
         // Five characters that read as a number, yet not five digits: the check must look at the
         // form and not just the value.
         const int first = d.Giver(4).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(0, 5, "1.345");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "slot 1: transaction number \"1.345\" is not five digits"},
      {"a contribution to a code the chart has no account for",
       [](const Damaged& d) {
         // Bytes 5 and 6 of a slot are the account code. 98 stands for account 200898, being added
         // to 200800, and the sample's chart has none.
         const int first = d.Giver(3).second.FirstContribution;
         std::string block = d.Get("data/MEMCON.DAT", 131, first);
         block.replace(5, 2, "98");
         d.Put("data/MEMCON.DAT", 131, first, block);
         return first;
       },
       "data/MEMCON.DAT", "slot 1: account code 98: no account 200898 in the chart"},
      {"a pledge with a point in it",
       [](const Damaged& d) {
         // The pledge is the seven bytes from 6. The blanks around the number are a form the
         // system writes itself, so the point alone is the fault.
         std::string entry = d.Get("system/ENV.NDX", 49, 3);
         entry.replace(6, 7, " 12.5  ");
         d.Put("system/ENV.NDX", 49, 3, entry);
         return 3;
       },
       "system/ENV.NDX", "pledge \" 12.5  \" is not a number"},
      {"next year's prepaid amount with a blank among its digits",
       [](const Damaged& d) {
         // The prepaid amount is the seven bytes from 42. Blanks before and after a number are
         // allowed; the one between 1 and 2 is not.
         std::string entry = d.Get("system/ENVNY.NDX", 49, 5);
         entry.replace(42, 7, " 1 2   ");
         d.Put("system/ENVNY.NDX", 49, 5, entry);
         return 5;
       },
       "system/ENVNY.NDX", "prepaid amount \" 1 2   \" is not a number"},
      {"a name index key that is not the member's name",
       [](const Damaged& d) {
         // The first three characters stay and the fourth becomes "~". That sorts after the
         // letters, so an order problem may come up as well; the case asks only that the wrong key
         // is among the problems.
         std::string entry = d.Get("system/NAM.NDX", 9, 4);
         entry.replace(0, 4, entry.substr(0, 3) + "~");
         d.Put("system/NAM.NDX", 9, 4, entry);
         return 4;
       },
       "system/NAM.NDX", "the key of member"},
      {"an envelope whose member carries another",
       [](const Damaged& d) {
         // Follows the entry to its member: the member number picks the MAS.NDX entry, whose two
         // bytes from 2 give the MASCON.DAT record, whose last four bytes are the envelope number.
         // The member's side is changed, but the problem belongs to the index entry, so `r` is
         // returned.
         const auto [r, e] = d.Giver(2);
         const int record = DecodeInt16(d.Get("system/MAS.NDX", 9, e.MemberNumber).data() + 2);
         std::string m = d.Get("data/MASCON.DAT", 143, record);
         m.replace(139, 4, "9876");
         d.Put("data/MASCON.DAT", 143, record, m);
         return r;
       },
       "system/ENV.NDX", "whose record carries \"9876\""},
      {"a member file record with another member's number",
       [](const Damaged& d) {
         // The member number leads the record, so five bytes replace it and leave the member's
         // other fields alone.
         d.Put("data/MASCON.DAT", 143, 3, "00007");
         return 3;
       },
       "data/MASCON.DAT", "carries member number \"00007\""},
      {"a member's envelope number that is not four digits",
       [](const Damaged& d) {
         // Blanks around the number are taken in amounts but not here: an envelope number must
         // fill its four bytes with digits.
         std::string m = d.Get("data/MASCON.DAT", 143, 2);
         m.replace(139, 4, " 12 ");
         d.Put("data/MASCON.DAT", 143, 2, m);
         return 2;
       },
       "data/MASCON.DAT", "EnvelopeNumber \" 12 \" is not four digits"},
      {"an index cut short",
       [](const Damaged& d) {
         // Ten bytes less leaves a broken last record. The fault is one of the file's size, so it
         // is named with record 0.
         const std::string env = d.dir().ReadFile("system/ENV.NDX");
         d.dir().WriteFile("system/ENV.NDX", env.substr(0, env.size() - 10));
         return 0;
       },
       "system/ENV.NDX", "not whole records of 49"},
      {"a name chain link past the end of the file",
       [](const Damaged& d) {
         // The name link is the five bytes from 31, next to the number link at 26, so the number
         // chain stays whole and the problem is of the name chain alone.
         const int first = FirstByName(d);
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, first);
         rec.replace(31, 5, "  999");
         d.Put("data/ACCOUNTS.DAT", 267, first, rec);
         return first;
       },
       "data/ACCOUNTS.DAT", "NextByName 999 lies outside records 2 to"},
      {"a name chain cut short",
       [](const Damaged& d) {
         const int first = FirstByName(d);
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, first);
         // The second record must be read from the link before 0 overwrites it as the end of the
         // chain. It is then the first account that the number chain reaches and the name chain
         // does not.
         const int second = static_cast<int>(TextValue(rec.substr(31, 5)));
         rec.replace(31, 5, "    0");
         d.Put("data/ACCOUNTS.DAT", 267, first, rec);
         return second;
       },
       "data/ACCOUNTS.DAT", "on the number chain but not on the name chain"},
      {"a name chain out of name order",
       [](const Damaged& d) {
         const int first = FirstByName(d);
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, first);
         const int second = static_cast<int>(TextValue(rec.substr(31, 5)));
         // The name changes and the links stay, so ZZZZ still comes first in the chain and the
         // record after it is the one out of order. The padding keeps the name at 20 bytes.
         rec.replace(6, 20, "ZZZZ                ");
         d.Put("data/ACCOUNTS.DAT", 267, first, rec);
         return second;
       },
       "data/ACCOUNTS.DAT", "not in name order"},
      {"an account name of two characters",
       [](const Damaged& d) {
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, 6);
         // The blanks fill the field and do not count towards the three characters a name needs.
         rec.replace(6, 20, "AB                  ");
         d.Put("data/ACCOUNTS.DAT", 267, 6, rec);
         return 6;
       },
       "data/ACCOUNTS.DAT", "shorter than 3 characters"},
      {"a budget type that is neither kind",
       [](const Damaged& d) {
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, 2);
         rec.replace(264, 1, "Q");
         d.Put("data/ACCOUNTS.DAT", 267, 2, rec);
         return 2;
       },
       "data/ACCOUNTS.DAT", "BudgetType \"Q\" is neither A nor M"},
      {"a section head record holding another account",
       [](const Damaged& d) {
         std::string rec = d.Get("data/ACCOUNTS.DAT", 267, 3);
         // Section heads have fixed places: 100000 in record 2, 200000 in record 3, 800000 in
         // record 5. A well-formed number in the wrong place must still be named.
         rec.replace(0, 6, "200001");
         d.Put("data/ACCOUNTS.DAT", 267, 3, rec);
         return 3;
       },
       "data/ACCOUNTS.DAT", "where section head 200000 belongs"},
      {"the vendor header counting records that are not there",
       [](const Damaged& d) {
         d.Put("data/VENDOR.DAT", 138, 1, "     9");
         return 1;
       },
       "data/VENDOR.DAT", "header counts 9 vendor records, the file holds 3"},
      {"a vendor account that is no account number",
       [](const Damaged& d) {
         std::string v = d.Get("data/VENDOR.DAT", 138, 3);
         // Four digits and two blanks are neither of the forms allowed at bytes 120 to 125. XXXXXX
         // is what deleting the account leaves in a vendor record.
         v.replace(120, 6, "8001  ");
         d.Put("data/VENDOR.DAT", 138, 3, v);
         return 3;
       },
       "data/VENDOR.DAT", "neither six digits nor XXXXXX"},
      {"a contribution journal record debiting another account",
       [](const Damaged& d) {
         std::string j = d.Get("data/TRANSDAT.DAT", 73, 2);
         // 101100 has the form of an account number, so the fault is that a contribution must
         // debit 100000.
         j.replace(26, 6, "101100");
         d.Put("data/TRANSDAT.DAT", 73, 2, j);
         return 2;
       },
       "data/TRANSDAT.DAT", "debit account \"101100\" of a contribution is not 100000"},
      {"a contribution account's month slot that the chains do not give",
       [](const Damaged& d) { return d.ShiftMonth(1, 3, 250); }, "data/ACCOUNTS.DAT",
       "month 3 holds"},
      {"a contribution account's balance that the chains do not give",
       [](const Damaged& d) {
         auto [record, account] = d.ContributionAccount(1);
         // Seven cents more than the chains add up to, which the message gives as a difference of
         // 0.07.
         account.CurrentBalance = BalanceText(account.CurrentCents() + 7);
         d.Put("data/ACCOUNTS.DAT", 267, record, account.Encode());
         return record;
       },
       "data/ACCOUNTS.DAT", "(difference 0.07)"},
      {"a transaction on the chains of two envelopes",
       [](const Damaged& d) {
         const int first = d.Giver(0).second.FirstContribution;
         const int other = d.Giver(1).second.FirstContribution;
         // Only the transaction number is copied to the second giver's first slot. Unlike the
         // crossed chains above, the blocks stay apart, and the problem is found by one number
         // turning up under two envelopes.
         const std::string taken = d.Get("data/MEMCON.DAT", 131, first).substr(0, 5);
         std::string block = d.Get("data/MEMCON.DAT", 131, other);
         block.replace(0, 5, taken);
         d.Put("data/MEMCON.DAT", 131, other, block);
         return other;
       },
       "data/MEMCON.DAT", "is on the chains of envelopes"},
      {"a journal line whose amount the slots do not give",
       [](const Damaged& d) {
         std::string j = d.Get("data/TRANSDAT.DAT", 73, 2);
         // The amount is the eight bytes from 18. The new one is a number in good form, so it is
         // caught only by adding up the slots of that transaction.
         j.replace(18, 8, "00000001");
         d.Put("data/TRANSDAT.DAT", 73, 2, j);
         return 2;
       },
       "data/TRANSDAT.DAT", "with their reversals, its slots to"},
      {"journal counters used up",
       [](const Damaged& d) {
         std::string j = d.Get("data/TRANSDAT.DAT", 73, 1);
         // Twelve bytes cover both six-byte counters at once, each now at the highest number it
         // can hold.
         j.replace(0, 12, "999999999999");
         d.Put("data/TRANSDAT.DAT", 73, 1, j);
         return 1;
       },
       "data/TRANSDAT.DAT", "transaction numbers are used up"},
      {"an empty SYSFL.DAT",
       [](const Damaged& d) {
         // A file without bytes has no record to name, hence 0.
         d.dir().WriteFile("system/SYSFL.DAT", "");
         return 0;
       },
       "system/SYSFL.DAT", "empty"},
      {"a folder in the place of the deposit-slip spool",
       [](const Damaged& d) {
         // The file must go first, as a directory cannot be made where a file stands.
         std::filesystem::remove(d.dir().path() / "data" / "DEPSLIP.SPL");
         std::filesystem::create_directory(d.dir().path() / "data" / "DEPSLIP.SPL");
         return 0;
       },
       "data/DEPSLIP.SPL", "a folder stands in the place of the file"},
      {"a saved contribution on no chain of its envelope",
       [](const Damaged& d) {
         std::string slip = d.Get("data/DEPSLIP.SPL", 17, 2);
         // Writes the number as two binary bytes into the copy of the 17-byte record, at byte 13,
         // and leaves the rest of the saved contribution as it was.
         EncodeInt16(slip.data() + 13, 9998);
         d.Put("data/DEPSLIP.SPL", 17, 2, slip);
         return 2;
       },
       "data/DEPSLIP.SPL", "is on no chain of that envelope"},
      {"a vendor record of a payee account that is gone",
       [](const Damaged& d) {
         std::string v = d.Get("data/VENDOR.DAT", 138, 2);
         // Six digits pass the test of form, so it takes a look at the chart to find that the
         // account is gone.
         v.replace(120, 6, "899999");
         d.Put("data/VENDOR.DAT", 138, 2, v);
         return 2;
       },
       "data/VENDOR.DAT", "is not in the chart"},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.Fault);
    // A fresh copy for each case, so that damage from one does not add to the next.
    Damaged d;
    std::string clean;
    for (const CheckProblem& p : d.Check()) clean += p.Text() + "\n";
    // Without a sound start a problem found later would prove nothing. ASSERT ends the whole test
    // here and not just this case, since every case starts from the same sample.
    ASSERT_EQ(clean, "");
    const int record = c.Plant(d);
    const std::vector<CheckProblem> problems = d.Check();
    std::string all;
    bool named = false;
    for (const CheckProblem& p : problems) {
      all += p.Text() + "\n";
      // File, record and text must agree in one and the same problem. Others may stand beside it,
      // because one damaged link can break several rules.
      if (p.File == c.File && p.Record == record && p.Message.find(c.Says) != std::string::npos) {
        named = true;
      }
    }
    EXPECT_TRUE(named) << "expected " << c.File << " record " << record << ": ..." << c.Says
                       << "\ngot:\n"
                       << all;
  }
}

// The full member file's fields the listings select by, and the attendance file: the sample
// church is sound, and each field in a form its writers never give is named.
TEST(Check, NamesTheMemberFieldsAndAttendanceInFormsTheWritersNeverGive) {
  // A plain overwrite: Bytes go to Offset of Record in a file of Length-byte records. Offset
  // counts from 0 and Record from 1. Nothing has to be followed through the chains, so no function
  // is needed here.
  struct Plant {
    const char* Fault;
    std::string File;
    int Length;
    int Record;
    size_t Offset;
    std::string Bytes;
    int Named;  // the record the problem names
    std::string Says;
  };
  const Plant cases[] = {
      {"a status letter of none", "data/MASFL.DAT", 345, 3, 5, "X", 3, "Status \"X\" is none of"},
      {"a telephone of five digits", "data/MASFL.DAT", 345, 1, 132, "12345     ", 1,
       "Telephone \"12345     \" is not 10 or 7 digits"},
      {"February 30", "data/MASFL.DAT", 345, 2, 39, "02302020", 2,
       "BirthDate \"02302020\" is not a day"},
      {"a talent code of a letter", "data/MASFL.DAT", 345, 4, 117, "0A", 4,
       "Talents \"0A"},
      {"an attendance of a member there is not", "data/ATTEND.DAT", 64, 1, 0, "09999", 1,
       "member \"09999\" is not in MAS.NDX"},
      {"an attendance of kind 21", "data/ATTEND.DAT", 64, 2, 5, "21", 2,
       "event kind \"21\" is not 01 to 20"},
  };
  for (const Plant& c : cases) {
    SCOPED_TRACE(c.Fault);
    // A contribution-only installation with the full member file, which is where MASFL.DAT is to
    // be had.
    Damaged d(false, true);
    ASSERT_TRUE(d.Check().empty());
    std::string record = d.Get(c.File, c.Length, c.Record);
    record.replace(c.Offset, c.Bytes.size(), c.Bytes);
    d.Put(c.File, c.Length, c.Record, record);
    std::string all;
    bool named = false;
    for (const CheckProblem& p : d.Check()) {
      all += p.Text() + "\n";
      // A warning does not count: each of these forms must be a problem that fails the check.
      named = named || (p.File == c.File && p.Record == c.Named &&
                        p.Message.find(c.Says) != std::string::npos && !p.Warning);
    }
    EXPECT_TRUE(named) << all;
  }
  // A second record of the same member, kind and year.
  Damaged d(false, true);
  const std::string attend = d.dir().ReadFile("data/ATTEND.DAT");
  // Appends a copy of the first 64-byte record. It is sound in itself, so the repetition is all
  // there is to find and exactly one problem is expected.
  d.dir().WriteFile("data/ATTEND.DAT", attend + attend.substr(0, 64));
  const std::vector<CheckProblem> problems = d.Check();
  ASSERT_EQ(problems.size(), 1u);
  // The copy lands one past the old count: with 40 records it is record 41. The later one is
  // named, and the message points back to record 1.
  EXPECT_EQ(problems[0].Record, static_cast<int>(attend.size() / 64) + 1);
  EXPECT_NE(problems[0].Message.find("has record 1 already"), std::string::npos);
}

// Posting, appending, renaming and deleting through the accounts operations leave dead records
// and marked vendor records that the check takes as sound.
TEST(Check, AccountsChangedByTheirOperationsStaySound) {
  Damaged d;
  {
    // The block closes both files and the installation before the check opens its own.
    SetupInstallation installation = d.Open();
    auto accounts = installation.Files->OpenRandom("data/ACCOUNTS.DAT", kAccountsRecordLength);
    auto vendors = installation.Files->OpenRandom("data/VENDOR.DAT", kVendorRecordLength);
    PostAmount(*accounts, 6, -1250, 4);
    AppendAccount(*accounts, "200806", "Aaa First By Name");
    RenameAccount(*accounts, "101000", "Zinc Roof");
    DeleteRange(*accounts, *vendors, "800100", "800200");
    // Deleting the range keeps the vendor's record and marks its account with XXXXXX. This makes
    // sure that the check below does meet such a record.
    EXPECT_EQ(VendorRecord::Decode(vendors->Get(2)).VendorAccount, "XXXXXX");
  }
  std::string problems;
  for (const CheckProblem& p : d.Check()) problems += p.Text() + "\n";
  EXPECT_EQ(problems, "");
}

// One damaged link of the chart's number chain is named there; the accounts that the other files
// name are not each reported missing from a chart that cannot be walked to them.
TEST(Check, ABrokenNumberChainIsNamedOnceNotAtEveryAccountItHides) {
  Damaged d;
  // Section head 100000 is where the number chain starts, so a break in its link hides the
  // accounts behind it.
  std::string head = d.Get("data/ACCOUNTS.DAT", 267, 2);
  head.replace(26, 5, "    A");  // NextByNumber of section head 100000
  d.Put("data/ACCOUNTS.DAT", 267, 2, head);
  std::string problems;
  for (const CheckProblem& p : d.Check()) problems += p.Text() + "\n";
  EXPECT_NE(problems.find("data/ACCOUNTS.DAT record 2: NextByNumber \"    A\" is not a number"),
            std::string::npos)
      << problems;
  // Record 3 has a fixed place, so the check can find it without the chain and say that the chain
  // does not reach it.
  EXPECT_NE(problems.find("data/ACCOUNTS.DAT record 3: section head is not on the number chain"),
            std::string::npos)
      << problems;
  // Messages about accounts that other files name contain "in the chart", as in the cases above.
  // Not one of them may appear, or a single broken link would bring a flood of them.
  EXPECT_EQ(problems.find("in the chart"), std::string::npos) << problems;
}

// Where the general ledger may post to a contribution account from elsewhere, an account that
// the chains do not give is a warning and the files stay sound; in a contribution-only
// installation it fails the check.
TEST(Check, AnAccountOffTheChainsFailsOnlyAContributionOnlyInstallation) {
  for (const bool ledger : {true, false}) {
    SCOPED_TRACE(ledger);
    Damaged d(ledger);
    // Takes 10.00 from the December slot of account 200802. The chains are untouched, so they now
    // give 10.00 more than the account holds.
    const int record = d.ShiftMonth(2, 12, -1000);
    std::ostringstream out, err;
    // The same damage gives exit status 0 with a ledger and 1 without; the text must show the
    // difference too, by the word "warning" on the line and in the closing count.
    EXPECT_EQ(RunCheckCommand(d.dir().path(), {}, out, err), ledger ? 0 : 1);
    const std::string says = "data/ACCOUNTS.DAT record " + std::to_string(record) + ": " +
                             (ledger ? "warning: " : "") + "account 200802 month 12 holds";
    EXPECT_NE(out.str().find(says), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(difference -10.00)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(ledger ? "are sound (1 warning)" : "1 problem found"),
              std::string::npos)
        << out.str();
  }
}

// The numbers the system writes into text fields come with a leading blank (STR$), left-aligned
// or right-aligned; readers take them by value, and so does the check.
TEST(Check, NumbersInEveryFormTheSystemWritesAreSound) {
  for (const bool ledger : {true, false}) {
    SCOPED_TRACE(ledger);
    Damaged d(ledger);
    // MEMCON.DAT's next-block number and the journal's counters as STR$ writes them, and
    // right-aligned.
    std::string header = d.Get("data/MEMCON.DAT", 131, 1);
    const int64_t block = static_cast<int64_t>(TextValue(header.substr(126, 5)));
    const std::string digits = std::to_string(block);
    // The value stays and only its place in the five bytes changes: 27 becomes "   27".
    header.replace(126, 5, std::string(5 - digits.size(), ' ') + digits);
    d.Put("data/MEMCON.DAT", 131, 1, header);
    std::string counters = d.Get(d.Journal(), 73, 1);
    const std::string last = std::to_string(static_cast<int64_t>(TextValue(counters.substr(0, 6))));
    const std::string transaction =
        std::to_string(static_cast<int64_t>(TextValue(counters.substr(6, 6))));
    // The first counter is right-aligned, the second has a leading blank and is filled up behind.
    // 45 in both gives "    45" and " 45   ", together the twelve bytes replaced.
    counters.replace(0, 12,
                     std::string(6 - last.size(), ' ') + last + " " + transaction +
                         std::string(5 - transaction.size(), ' '));
    d.Put(d.Journal(), 73, 1, counters);
    // A contribution account's slots left-aligned, its balances right-aligned, its fund number
    // with a leading blank; a block's next-block link as STR$ writes it.
    auto [record, account] = d.ContributionAccount(1);
    // The two writers are used the wrong way round on purpose: BalanceText for the month slots
    // here and SlotText for the balances below. The cents stay the same, so the account must still
    // agree with the chains.
    for (int month = 1; month <= 12; ++month) {
      const int64_t cents = account.MonthCents(month);
      account.MonthAmounts[static_cast<size_t>(month - 1)] = BalanceText(cents);
    }
    account.CurrentBalance = SlotText(account.CurrentCents());
    account.BeginningBalance = SlotText(account.BeginningCents());
    account.FundNumber = " 0";
    d.Put("data/ACCOUNTS.DAT", 267, record, account.Encode());
    // Looks for a giver whose chain goes on past its first block, as a link of 0 ends a chain and
    // has nothing to rewrite. One such link is enough.
    for (int nth = 0; nth < 20; ++nth) {
      const int first = d.Giver(nth).second.FirstContribution;
      std::string b = d.Get("data/MEMCON.DAT", 131, first);
      const int64_t next = static_cast<int64_t>(TextValue(b.substr(126, 5)));
      if (next == 0) continue;
      // 12 becomes " 12  ". With the leading blank there is room for four digits in the field.
      const std::string text = " " + std::to_string(next);
      b.replace(126, 5, text + std::string(5 - text.size(), ' '));
      d.Put("data/MEMCON.DAT", 131, first, b);
      break;
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand(d.dir().path(), {}, out, err), 0) << out.str();
    // The exit status alone would not do: with a ledger, an account misread against the chains is
    // only a warning and still gives 0.
    EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
  }
}

// Three kinds of ruin at once: unreadable content, a file of the wrong size and a file that is
// gone. The check must report each of them and reach its closing count, not stop at the first.
TEST(Check, MissingFilesAndGarbageNeverStopIt) {
  Damaged d;
  // Three whole records of 131 bytes, so the size is in order and the check has to read the
  // garbage itself.
  d.dir().WriteFile("data/MEMCON.DAT", std::string(131 * 3, '\xFF'));
  // Five bytes are less than one entry of nine.
  d.dir().WriteFile("system/NAM.NDX", std::string(5, '\0'));
  std::filesystem::remove(d.dir().path() / "data" / "VENDOR.DAT");
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(d.dir().path(), {}, out, err), 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("data/VENDOR.DAT: missing"), std::string::npos) << text;
  EXPECT_NE(text.find("system/NAM.NDX: 5 bytes: not whole records of 9"), std::string::npos)
      << text;
  EXPECT_NE(text.find("data/MEMCON.DAT record 1: header holds entries"), std::string::npos) << text;
  // The plural matters: with one problem the closing line says "1 problem found", which this text
  // does not match.
  EXPECT_NE(text.find("problems found"), std::string::npos) << text;
}

}  // namespace
}  // namespace pews
