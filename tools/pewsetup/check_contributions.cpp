// The contribution group of the installation check: MEMCON.DAT, every chain and block, and the
// journal with its counters.

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// The text fields of slot `i` of a block's bytes, as they stand.
struct SlotText {
  std::string_view Raw, TransactionNumber, AccountCode, Amount, Date;
  SlotText(std::string_view block, int i)
      : Raw(block.substr(static_cast<size_t>(i) * kSlotLength, kSlotLength)),
        TransactionNumber(kSlotFields[0].Place().In(Raw)),
        AccountCode(kSlotFields[1].Place().In(Raw)),
        Amount(kSlotFields[2].Place().In(Raw)),
        Date(kSlotFields[3].Place().In(Raw)) {}
};

// A block as the filing writes it, whose fields hold nothing to name: each slot in use 21 digits
// (a transaction above 0, an account code above 0, a date MMDDYY), blank slots after the first
// blank one, a next-block field of five digits. Its figures into `f`, as BlockFigures::Of reads
// them (the fields of the slots past Used as `f` held them). False for any other block, `f`
// left undefined.
bool ReadCleanBlock(std::string_view raw, BlockFigures& f) {
  static_assert(kSlotLength == 21 && kMemconRecordLength == 131);
  const char* p = raw.data();
  int i = 0;
  for (; i < kSlotsPerBlock; ++i, p += kSlotLength) {
    const uint64_t head = EightAt(p);        // transaction, code, amount's first digit
    const uint64_t amount = EightAt(p + 7);
    const uint64_t tail = EightAt(p + 13);   // amount's last two digits, MMDDYY
    if ((NotDigits(head) | NotDigits(amount) | NotDigits(tail)) != 0) break;
    const uint64_t h = head - kEach('0');
    const uint64_t d = tail - kEach('0');
    auto two = [](uint64_t digits, int at) {
      return static_cast<int>((digits >> (8 * at)) & 0xFF) * 10 +
             static_cast<int>((digits >> (8 * at + 8)) & 0xFF);
    };
    const int transaction = static_cast<int>(EightDigitsValue((head << 24) | 0x303030));
    const int code = two(h, 5);
    const int month = two(d, 2);
    const int day = two(d, 4);
    if (transaction == 0 || code < 1 || month < 1 || month > 12 || day < 1 || day > 31) {
      return false;
    }
    f.Transaction[i] = transaction;
    f.Code[i] = code;
    f.Cents[i] = EightDigitsValue(amount);
    f.Month[i] = month;
    f.Cancelled[i] = f.Cents[i] == 0;  // "00000000"
  }
  f.Used = i;
  for (; i < kSlotsPerBlock; ++i, p += kSlotLength) {
    f.Transaction[i] = 0;
    if ((EightAt(p) ^ kEach(' ')) | (EightAt(p + 8) ^ kEach(' ')) |
        (EightAt(p + 13) ^ kEach(' '))) {
      return false;
    }
  }
  const int64_t next = DigitsValue(raw, {kSlotsPerBlock * kSlotLength, 5});
  if (next < 0) return false;
  f.Next = static_cast<int>(next);
  return true;
}

// What can still be named in a block that ReadCleanBlock read: each transaction after the one
// before it on the chain, each code in the chart. As CheckBlock.
// Mostly there is nothing to name in such a block: one quick pass says so, and then raises
// `last_transaction` and `highest` as CheckCleanBlock does.
bool NothingToName(const CheckContext& c, const BlockFigures& block, int& last_transaction,
                   int& highest) {
  bool sound = true;
  int last = last_transaction;
  for (int i = 0; i < block.Used; ++i) {
    const int t = block.Transaction[static_cast<size_t>(i)];
    sound &= t >= last && (!c.Chart.Walked || c.Chart.ContributionAccount(block.Code[i]));
    last = std::max(last, t);
  }
  if (!sound) return false;
  last_transaction = last;
  highest = std::max(highest, last);
  return true;
}

int CheckCleanBlock(CheckContext& c, const FileBytes& f, int r, const BlockFigures& block,
                    int last_transaction, int& highest) {
  for (int i = 0; i < block.Used; ++i) {
    const int t = block.Transaction[static_cast<size_t>(i)];
    if (t < last_transaction) {
      c.Problem(f.Name, r,
                "slot " + std::to_string(i + 1) + ": transaction " + std::to_string(t) +
                    " after transaction " + std::to_string(last_transaction) +
                    " on the same chain");
    }
    last_transaction = std::max(last_transaction, t);
    highest = std::max(highest, t);
    const int code = block.Code[static_cast<size_t>(i)];
    if (c.Chart.Walked && !c.Chart.ContributionAccount(code)) {
      char digits[3] = {static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10), 0};
      c.Problem(f.Name, r,
                "slot " + std::to_string(i + 1) + ": account code " + digits + ": no account " +
                    std::to_string(kContributionAccountBase + code) + " in the chart");
    }
  }
  return last_transaction;
}

// The slots of block `r`: in use up to the first empty one, blank after it, each with its
// fields. Returns the highest transaction of the chain so far; raises `highest`.
int CheckBlock(CheckContext& c, const FileBytes& f, int r, std::string_view raw,
               const BlockFigures& block, int last_transaction, int& highest) {
  bool ended = false;
  for (int i = 0; i < kSlotsPerBlock; ++i) {
    const SlotText s(raw, i);
    const char slot[] = {'s', 'l', 'o', 't', ' ', static_cast<char>('1' + i), ':', ' ', '\0'};
    if (ended || block.Transaction[i] == 0) {
      if (ended && !IsBlank(s.Raw)) {
        c.Problem(f.Name, r,
                  std::string(slot) + "holds bytes after the empty slot that ends the block");
      }
      if (!ended && !IsNumberText(s.TransactionNumber, false)) {
        c.Problem(f.Name, r,
                  std::string(slot) + "transaction number " + QuotedField(s.TransactionNumber) +
                      " is not a number");
      }
      ended = true;
      continue;
    }
    if (!IsDigits(s.TransactionNumber)) {
      c.Problem(f.Name, r,
                std::string(slot) + "transaction number " + QuotedField(s.TransactionNumber) +
                    " is not five digits");
    }
    const int t = block.Transaction[i];
    if (t < last_transaction) {
      c.Problem(f.Name, r,
                std::string(slot) + "transaction " + std::to_string(t) + " after transaction " +
                    std::to_string(last_transaction) + " on the same chain");
    }
    last_transaction = std::max(last_transaction, t);
    highest = std::max(highest, t);
    const int code = block.Code[i];
    if (!IsDigits(s.AccountCode) || code < 1) {
      c.Problem(
          f.Name, r,
          std::string(slot) + "account code " + QuotedField(s.AccountCode) + " is not 01 to 99");
    } else if (c.Chart.Walked && !c.Chart.ContributionAccount(code)) {
      c.Problem(f.Name, r,
                std::string(slot) + "account code " + std::string(s.AccountCode) +
                    ": no account " + std::to_string(kContributionAccountBase + code) +
                    " in the chart");
    }
    if (!IsDigits(s.Amount)) {
      c.Problem(f.Name, r,
                std::string(slot) + "amount " + QuotedField(s.Amount) + " is not eight digits");
    }
    if (!IsDate(s.Date)) {
      c.Problem(f.Name, r, std::string(slot) + "date " + QuotedField(s.Date) + " is not MMDDYY");
    }
  }
  return last_transaction;
}

// What the chains hold per contribution code (1..99) and calendar month (1..12), in cents.
using MonthSums = std::array<std::array<int64_t, 13>, 100>;

// The slots of `block`, on the chain of `envelope`, into the transactions found and the sums;
// a transaction already found on another envelope's chain is named here.
void Collect(CheckContext& c, const FileBytes& f, int r, std::string_view raw,
             const BlockFigures& block, bool clean, int envelope, MonthSums& sums) {
  FiledTransaction* filed = nullptr;
  int filed_number = 0;
  for (int i = 0; i < block.Used; ++i) {
    const int t = block.Transaction[static_cast<size_t>(i)];
    // The slots of one transaction stand together: one look for all of them.
    if (filed == nullptr || t != filed_number) {
      bool added = false;
      filed = &c.Contributions.Transactions.Look(t, envelope, added);
      filed_number = t;
      if (added) {
        filed->Record = r;
        filed->Cancelled = true;
      } else if (filed->Envelope != envelope) {
        c.Problem(f.Name, r,
                  "transaction " + std::to_string(t) + " is on the chains of envelopes " +
                      std::to_string(filed->Envelope) + " and " + std::to_string(envelope));
        filed = nullptr;
        continue;
      }
    }
    const int64_t cents = block.Cents[static_cast<size_t>(i)];
    filed->Live += cents;
    if (!block.Cancelled[static_cast<size_t>(i)]) filed->Cancelled = false;
    const int code = block.Code[static_cast<size_t>(i)];
    const int month = block.Month[static_cast<size_t>(i)];
    // A clean block's codes and months are all in range, its amounts digits.
    if (clean || (code >= 1 && code <= 99 && month >= 1 && month <= 12 &&
                  IsDigits(SlotText(raw, i).Amount))) {
      sums[static_cast<size_t>(code)][static_cast<size_t>(month)] += cents;
    }
  }
}

std::string Money(int64_t cents) {
  // The sign is taken off before dividing and put back at the end: -5 cents would otherwise lose
  // its minus in the whole part, and comes out as -0.05.
  const int64_t whole = cents < 0 ? -cents : cents;
  std::string text = std::to_string(whole / 100) + "." + (whole % 100 < 10 ? "0" : "") +
                     std::to_string(whole % 100);
  return cents < 0 ? "-" + text : text;
}

// Each contribution account's month slots and current balance against what the chains hold for
// its code. In a ledger installation the general ledger may post to the account from elsewhere:
// a warning there.
void CheckAccountsAgainstChains(CheckContext& c, const MonthSums& sums) {
  if (!c.Chart.Walked) return;
  const std::string name = c.Set.Data(kAccountsDat);
  const std::string& bytes = c.Chart.Accounts;
  auto name_it = [&](int record, const std::string& message) {
    if (c.Set.LedgerJournal) {
      c.Warning(name, record, message);
    } else {
      c.Problem(name, record, message);
    }
  };
  for (int code = 1; code <= 99; ++code) {
    const int record = c.Chart.ContributionRecords[static_cast<size_t>(code)];
    if (record == 0 || static_cast<size_t>(record) * kAccountsRecordLength > bytes.size()) continue;
    const AccountRecord a = AccountRecord::Decode(std::string_view(bytes).substr(
        static_cast<size_t>(record - 1) * kAccountsRecordLength, kAccountsRecordLength));
    const std::string account = std::to_string(kContributionAccountBase + code);
    int64_t total = 0;
    for (int month = 1; month <= 12; ++month) {
      const int64_t chains = sums[static_cast<size_t>(code)][static_cast<size_t>(month)];
      total += chains;
      const int64_t slot = a.MonthCents(month);
      if (slot != chains) {
        name_it(record, "account " + account + " month " + std::to_string(month) + " holds " +
                            Money(slot) + ", its contributions on the chains " + Money(chains) +
                            " (difference " + Money(slot - chains) + ")");
      }
    }
    // The running balance is what was posted to it: the beginning balance is a figure of its
    // own, set in the chart, that the listing adds. A balance that was started from the
    // beginning balance (as a church's earlier program may have kept it) is sound too.
    const int64_t balance = a.CurrentCents();
    if (balance != total && balance != a.BeginningCents() + total) {
      name_it(record, "account " + account + " balance is " + Money(balance) +
                          ", its contributions on the chains come to " + Money(total) +
                          " (difference " + Money(balance - total) + ")");
    }
  }
}

// MEMCON.DAT: the header, each envelope's chain (in blocks of its own, transactions ascending),
// no entries off the chains. Returns the highest transaction number filed.
int CheckMemcon(CheckContext& c) {
  MonthSums sums{};
  std::optional<FileBytes> f = c.Load(c.Set.Data(kMemconDat), kMemconRecordLength, true);
  if (!f) return 0;
  if (f->Count() < 1) {
    c.Problem(f->Name, 0, "empty: record 1 must hold the header");
    return 0;
  }
  const MemconHeader header = MemconHeader::Decode(f->Record(1));
  if (!IsBlank(header.Blank)) {
    c.Problem(f->Name, 1, "header holds entries (bytes 1-126 must be blank)");
  }
  c.Numeric(*f, 1, header.BlockNumber, "block number", false);
  const int header_block = header.Value();

  int highest_transaction = 0;
  std::vector<int> owner(static_cast<size_t>(f->Count()) + 1, 0);  // block -> ENV.NDX record
  int highest = 0;
  BlockFigures block;  // the block at hand, its figures
  for (const EnvelopeChain& chain : c.Envelopes.Chains) {
    int at = chain.First;
    int last_transaction = 0;
    int from = 0;  // MEMCON.DAT record that links to `at`, 0 for ENV.NDX
    while (at > 0) {
      if (at == 1 || at > f->Count()) {
        if (from == 0) {
          c.Problem(c.Set.System(kEnvNdx), chain.EnvRecord,
                    "envelope " + std::to_string(chain.Envelope) + "'s chain starts at record " +
                        std::to_string(at) + ", outside blocks 2 to " + std::to_string(f->Count()));
        } else {
          c.Problem(f->Name, from,
                    "next block " + std::to_string(at) + " lies outside blocks 2 to " +
                        std::to_string(f->Count()) + " (chain of envelope " +
                        std::to_string(chain.Envelope) + ")");
        }
        break;
      }
      if (owner[at] != 0) {
        if (owner[at] == chain.EnvRecord) {
          c.Problem(f->Name, from,
                    "chain of envelope " + std::to_string(chain.Envelope) +
                        " comes back to block " + std::to_string(at));
        } else {
          c.Problem(f->Name, at,
                    "block is on the chains of two envelopes (ENV.NDX records " +
                        std::to_string(owner[at]) + " and " + std::to_string(chain.EnvRecord) +
                        ")");
        }
        break;
      }
      owner[at] = chain.EnvRecord;
      highest = std::max(highest, at);
      const std::string_view raw = f->Record(at);
      const bool clean = ReadCleanBlock(raw, block);
      if (clean) {
        if (!NothingToName(c, block, last_transaction, highest_transaction)) {
          last_transaction =
              CheckCleanBlock(c, *f, at, block, last_transaction, highest_transaction);
        }
      } else {
        block = BlockFigures::Of(raw);
        last_transaction =
            CheckBlock(c, *f, at, raw, block, last_transaction, highest_transaction);
        const std::string_view next_text = raw.substr(kSlotsPerBlock * kSlotLength, 5);
        if (!IsNumberText(next_text, false)) {
          c.Problem(f->Name, at, "next block " + QuotedField(next_text) + " is not a number");
        }
      }
      Collect(c, *f, at, raw, block, clean, chain.Envelope, sums);
      const int next = block.Next;
      if (next > 0 && block.Used < kSlotsPerBlock) {
        c.Problem(f->Name, at,
                  "block continues in block " + std::to_string(next) + " with only " +
                      std::to_string(block.Used) + " of 6 slots filled");
      }
      from = at;
      at = next;
    }
  }
  for (int r = kFirstBlock; r <= f->Count(); ++r) {
    if (owner[r] == 0 && BlockFigures::Of(f->Record(r)).HoldsEntries()) {
      c.Problem(f->Name, r, "holds entries but is on no envelope's chain");
      highest = std::max(highest, r);
    }
  }
  if (highest > header_block) {
    c.Problem(f->Name, 1,
              "header gives block " + std::to_string(header_block) +
                  " as the last one taken, but block " + std::to_string(highest) + " is in use");
  }
  if (header_block >= kLastBlock) {
    c.Problem(f->Name, 1,
              "block numbers are used up (" + std::to_string(kLastBlock) +
                  "): no contribution can start a new block");
  }
  CheckAccountsAgainstChains(c, sums);
  return highest_transaction;
}

// The journal: its counters against MEMCON.DAT (`highest_transaction`) and, with the ledger
// journal, each contribution record up to the last in use; nothing past it.
void CheckJournal(CheckContext& c, int highest_transaction) {
  std::optional<FileBytes> f = c.Load(JournalName(c.Set), kJournalRecordLength, true);
  if (!f) return;
  if (f->Count() < 1) {
    c.Problem(f->Name, 0, "empty: record 1 must hold the counters");
    return;
  }
  const std::string_view raw_header = f->Record(1);
  c.Numeric(*f, 1, kJournalLastRecordField.In(raw_header), "last record", false);
  c.Numeric(*f, 1, kJournalLastTransactionField.In(raw_header), "last transaction", false);
  const JournalHeader header = JournalHeader::Decode(raw_header);
  if (header.LastJournalRecord == 1) {
    c.Problem(f->Name, 1, "last record in use is 1, the header itself");
  }
  if (header.LastTransaction >= kLastTransactionNumber) {
    c.Problem(f->Name, 1,
              "transaction numbers are used up (last " + std::to_string(header.LastTransaction) +
                  "): contribution entry refuses every contribution");
  }
  if (c.Set.LedgerJournal && header.LastJournalRecord >= 999999) {
    c.Problem(f->Name, 1,
              "journal records are used up (last " + std::to_string(header.LastJournalRecord) +
                  "): contribution entry refuses every contribution");
  }
  if (header.LastTransaction < highest_transaction) {
    c.Problem(f->Name, 1,
              "last transaction given out is " + std::to_string(header.LastTransaction) +
                  ", but MEMCON.DAT holds " + "transaction " + std::to_string(highest_transaction));
  }
  if (!c.Set.LedgerJournal) {
    if (f->Count() > 1) {
      c.Problem(f->Name, 2,
                "journal records in the contribution journal, which keeps only its "
                "counters");
    }
    return;
  }
  if (header.LastJournalRecord > f->Count()) {
    c.Problem(f->Name, 1,
              "header says the last record in use is " + std::to_string(header.LastJournalRecord) +
                  ", the file holds " + std::to_string(f->Count()));
  }
  const int last = std::min(header.LastJournalRecord, f->Count());
  // The net of each filed transaction's lines, its reversals ("CORRECTION - #t") counted in.
  std::map<int, int64_t> net;
  std::map<int, int> first_line;
  // Transactions with a line dated in the open year. The ledger keeps the lines of the years
  // closed before it, whose chains were emptied at the turn of the year.
  std::set<int> this_year;
  for (int r = 2; r <= last; ++r) {
    const JournalRecord j = JournalRecord::Decode(f->Record(r));
    if (j.Kind != std::string(1, kContributionKind) || !IsNumberText(j.Amount)) continue;
    int t = static_cast<int>(FieldValue(j.TransactionNumber));
    std::string_view description = j.Description;
    while (!description.empty() && description.front() == ' ') description.remove_prefix(1);
    static constexpr std::string_view kCorrection = "CORRECTION - #";
    if (description.starts_with(kCorrection)) {
      t = static_cast<int>(FieldValue(std::string_view(description).substr(kCorrection.size())));
    }
    net[t] += j.AmountCents();
    first_line.try_emplace(t, r);
    if (c.OpenYear.empty() || j.ContributionDate.substr(4, 2) == c.OpenYear) this_year.insert(t);
  }
  for (const auto& [t, cents] : net) {
    const FiledTransaction* filed = c.Contributions.Transactions.Find(t);
    if (filed == nullptr) {
      if (this_year.count(t) == 0) continue;  // a closed year's
      // Left, say, by contributions archived while the ledger keeps its journal.
      c.Warning(f->Name, first_line[t],
                "journal lines of transaction " + std::to_string(t) +
                    ", which no envelope's chain holds");
    } else if (filed->Live != cents) {
      c.Problem(f->Name, first_line[t],
                "journal lines of transaction " + std::to_string(t) + " come to " + Money(cents) +
                    " with their reversals, its slots to " + Money(filed->Live));
    }
  }
  c.Contributions.Transactions.ForEach([&](int t, const FiledTransaction& filed) {
    if (net.count(t) == 0) {
      // Filed, say, before the installation took the ledger.
      c.Warning(c.Set.Data(kMemconDat), filed.Record,
                "transaction " + std::to_string(t) + " of envelope " +
                    std::to_string(filed.Envelope) + " has no lines in the ledger journal");
    }
  });
  for (int r = 2; r <= last; ++r) {
    const JournalRecord j = JournalRecord::Decode(f->Record(r));
    if (j.Kind != std::string(1, kContributionKind)) continue;  // the ledger's own
    if (!IsDate(j.PostingDate)) {
      c.Problem(f->Name, r, "posting date " + QuotedField(j.PostingDate) + " is not MMDDYY");
    }
    if (!IsDate(j.ContributionDate)) {
      c.Problem(f->Name, r,
                "contribution date " + QuotedField(j.ContributionDate) + " is not MMDDYY");
    }
    if (!IsNumberText(j.Amount)) {
      c.Problem(f->Name, r, "amount " + QuotedField(j.Amount) + " is not a number");
    }
    if (j.DebitAccount != "100000") {
      c.Problem(
          f->Name, r,
          "debit account " + QuotedField(j.DebitAccount) + " of a contribution is not 100000");
    }
    const int64_t credit = FieldValue(j.CreditAccount);
    if (!IsDigits(j.CreditAccount) || credit <= kContributionAccountBase || credit >= 200900) {
      c.Problem(f->Name, r,
                "credit account " + QuotedField(j.CreditAccount) + " is no contribution account");
    } else if (c.Chart.Walked &&
               !c.Chart.ContributionAccount(static_cast<int>(credit - kContributionAccountBase))) {
      c.Problem(f->Name, r, "credit account " + j.CreditAccount + " is not in the chart");
    }
    if (!IsNumberText(j.TransactionNumber, false) ||
        FieldValue(j.TransactionNumber) > header.LastTransaction) {
      c.Problem(f->Name, r,
                "transaction " + QuotedField(j.TransactionNumber) + " is not one given out (last " +
                    std::to_string(header.LastTransaction) + ")");
    }
  }
  for (int r = std::max(last + 1, 2); r <= f->Count(); ++r) {
    if (!IsBlank(f->Record(r))) {
      c.Problem(f->Name, r,
                "holds a journal record past the last record in use (" +
                    std::to_string(header.LastJournalRecord) + ")");
      break;
    }
  }
}

}  // namespace

// The inner call runs first, and the order matters: walking the chains fills the transactions that
// the journal's lines are then compared with, and yields the highest number its counter must
// reach.
void CheckContributionFiles(CheckContext& c) { CheckJournal(c, CheckMemcon(c)); }

}  // namespace pews::check
