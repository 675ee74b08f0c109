// The contribution accounts in ACCOUNTS.DAT: the lookup of a code and the posting of an amount.

#include <string>

#include "contrib_entry/pewcon_steps.h"
#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews {
namespace {

// ACCOUNTS.DAT fields, offsets from 0. On disk: keep.
constexpr int kNumberOffset = 0;
constexpr int kNameOffset = 6;
constexpr int kNameWidth = 20;
constexpr int kNextByNumberOffset = 26;
constexpr int kCurrentBalanceOffset = 44;
constexpr int kMonthAmountsOffset = 52;
constexpr int kAmountWidth = 8;
constexpr int kIncomeSectionHead = 3;  // record of account 200000
constexpr int kContributionBase = 200800;
constexpr int kContributionLimit = 201000;

// The rightmost `width` characters of `text`.
std::string Rightmost(const std::string& text, size_t width) {
  return text.size() > width ? text.substr(text.size() - width) : text;
}

}  // namespace

int FindContributionAccount(PewconRun& run, int code) {
  if (code < 1 || code > 99) return 0;
  const std::string wanted = std::to_string(kContributionBase + code);
  RandomFile& accounts = *run.Files.Accounts;
  int record = kIncomeSectionHead;
  for (int steps = 0; record > 0 && steps <= accounts.RecordCount(); ++steps) {
    const std::string r = accounts.Get(record);
    const std::string number = r.substr(kNumberOffset, 6);
    if (number == wanted) return record;
    if (number > wanted || FieldValue(number) >= kContributionLimit) return 0;
    record = static_cast<int>(FieldValue(r.substr(kNextByNumberOffset, 5)));
  }
  return 0;
}

std::optional<std::string> ContributionAccountName(PewconRun& run, int code) {
  const int record = FindContributionAccount(run, code);
  if (record == 0) return std::nullopt;
  return run.Files.Accounts->Get(record).substr(kNameOffset, kNameWidth);
}

void PostToAccount(PewconRun& run, int record, int64_t cents, std::string_view date) {
  RandomFile& accounts = *run.Files.Accounts;
  std::string r = accounts.Get(record);
  const int64_t balance = TextCents(r.substr(kCurrentBalanceOffset, kAmountWidth)) + cents;
  r.replace(kCurrentBalanceOffset, kAmountWidth,
            Fit(Rightmost(IntegerToText(balance), kAmountWidth), kAmountWidth));
  int month = static_cast<int>(FieldValue(date.substr(0, 2)));
  if (month >= 1 && month <= 12) {
    const size_t offset = kMonthAmountsOffset + kAmountWidth * (month - 1);
    const int64_t amount = TextCents(r.substr(offset, kAmountWidth)) + cents;
    std::string text = IntegerToText(amount);
    if (amount > 0) text.erase(0, 1);
    text = Rightmost(text, kAmountWidth);
    r.replace(offset, kAmountWidth, std::string(kAmountWidth - text.size(), ' ') + text);
  }
  accounts.Put(record, r);
}

}  // namespace pews
