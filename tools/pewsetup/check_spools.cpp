// The spool group of the installation check: DEPSLIP.SPL and GIVSUM.SPL, when they are there.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "formats/field_text.h"
#include "formats/journal.h"
#include "formats/spool.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// The last record in use as the header (record 1) gives it in `field`, 1 for none; a problem
// when it is no number or lies past the end of the file.
int LastInUse(CheckContext& c, const FileBytes& f, const TextField& field) {
  const std::string_view count = field.In(f.Record(1));
  c.Numeric(f, 1, count, "last record", false);
  const int last = std::max<int>(1, static_cast<int>(FieldValue(count)));
  if (last > f.Count()) {
    c.Problem(f.Name, 1,
              "header says the last record is " + std::to_string(last) + ", the file holds " +
                  std::to_string(f.Count()));
  }
  return last;
}

// A saved contribution (not cancelled) stands on its envelope's chain, with the amount its slots
// hold unless a correction has cancelled them since.
void CheckAgainstChains(CheckContext& c, const FileBytes& f, int r, const DepslipRecord& d) {
  // A key stands for transaction `key` and for `key` + 65535; the higher one filed is meant.
  const TransactionTable& filed_ones = c.Contributions.Transactions;
  int t = d.TransactionKey + 65535;
  const FiledTransaction* found =
      t <= kLastTransactionNumber ? filed_ones.Find(t) : nullptr;
  if (found == nullptr) {
    t = d.TransactionKey;
    found = filed_ones.Find(t);
  }
  if (found == nullptr || found->Envelope != d.EnvelopeNumber) {
    c.Problem(f.Name, r,
              "saved contribution of envelope " + std::to_string(d.EnvelopeNumber) +
                  " (transaction key " + std::to_string(d.TransactionKey) +
                  ") is on no chain of that envelope");
    return;
  }
  const FiledTransaction& filed = *found;
  const int64_t cents = d.ToEntry().Amount;
  if (!filed.Cancelled && filed.Live != cents) {
    c.Problem(f.Name, r,
              "saved contribution of transaction " + std::to_string(t) + " is " +
                  std::to_string(cents) + " cents, its slots hold " + std::to_string(filed.Live));
  }
}

}  // namespace

void CheckSpoolFiles(CheckContext& c) {
  // An empty spool file is one opened for a save that a cut stopped before its entries were
  // written: no entries, as the next print reads it.
  if (std::optional<FileBytes> f = c.Load(c.Set.Data(kDepslipSpl), kDepslipRecordLength, false)) {
    if (f->Count() >= 1) {
      const int last = LastInUse(c, *f, kDepslipLastRecordField);
      for (int r = 2; r <= std::min(last, f->Count()); ++r) {
        const DepslipRecord d = DepslipRecord::Decode(f->Record(r));
        c.Numeric(*f, r, d.CheckNumber, "check number", false);
        if (!std::isfinite(d.Amount) || d.Amount < 0) {
          c.Problem(f->Name, r, "amount is not a sum of money");
        }
        if (d.EnvelopeNumber < 1 || d.EnvelopeNumber > 9999) {
          c.Problem(f->Name, r,
                    "envelope " + std::to_string(d.EnvelopeNumber) + " is not 1 to 9999");
        } else if (d.TransactionKey != 0) {
          CheckAgainstChains(c, *f, r, d);
        }
      }
    }
  }
  if (std::optional<FileBytes> f = c.Load(c.Set.Data(kGivsumSpl), kGivsumRecordLength, false)) {
    if (f->Count() < 1) return;
    const int last = LastInUse(c, *f, kGivsumLastRecordField);
    std::set<int64_t> codes;
    for (int r = 2; r <= std::min(last, f->Count()); ++r) {
      const GivsumRecord g = GivsumRecord::Decode(f->Record(r));
      const int64_t code = FieldValue(g.AccountCode);
      if (!IsNumberText(g.AccountCode, false) || code < 1 || code > 99) {
        c.Problem(f->Name, r, "account code " + QuotedField(g.AccountCode) + " is not 1 to 99");
      } else if (!codes.insert(code).second) {
        c.Problem(f->Name, r, "account code " + std::to_string(code) + " has a second total");
      }
      if (!std::isfinite(g.Amount)) c.Problem(f->Name, r, "total is not a sum of money");
    }
  }
}

}  // namespace pews::check
