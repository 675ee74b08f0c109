// The contribution log: every entry of the open year within the ranges of transaction number,
// envelope, account and date, envelope by envelope in ENV.NDX order, with the total and the
// ranges at the end.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/field_input.h"
#include "common/number_picture.h"
#include "common/print_run.h"
#include "common/screen_kit.h"
#include "contrib_reports/givlog2_steps.h"
#include "formats/contribution_walk.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "platform/file_image.h"

namespace pews::givlog2 {
namespace {

// The options window. On screen: keep.
constexpr OptionsWindow kLogWindow{14, 22, 10, 70, " Contribution log report options "};
constexpr int kOutputRow = 16;
constexpr int kFileRow = 21;
constexpr std::string_view kLogFile = "CONLOG.TXT";

// The four ranges, each a pair of fields on one row of the window: the question, and the columns
// of the two ends' templates.
struct RangeRow {
  int Row;
  std::string_view Question;
  FieldKind Kind;
  int Width;
  int FromColumn;
  int ThruColumn;
  std::string_view FromDefault;
  std::string_view ThruDefault;
};
// clang-format off
constexpr std::array<RangeRow, 4> kRanges{{
    {17, "Transaction numbers:       thru",     FieldKind::kDigits, 5, 36, 47, "00001", "99999"},
    {18, "Envelope numbers:      thru",         FieldKind::kDigits, 4, 33, 43, "0001",  "9999"},
    {19, "Account numbers: 200.8   thru 200.8", FieldKind::kDigits, 2, 37, 50, "01",    "99"},
    {20, "Date occurred:          thru",        FieldKind::kDate,   4, 30, 44, "0101",  "1231"},
}};
// clang-format on
constexpr int kTransactionRange = 0;
constexpr int kEnvelopeRange = 1;
constexpr int kAccountRange = 2;
constexpr int kDateRange = 3;

// The report's columns. On paper: keep.
constexpr int kEnvelopeColumn = 10;
constexpr int kTransactionColumn = 19;
constexpr int kDateColumn = 29;
constexpr int kAccountColumn = 42;
constexpr int kAmountColumn = 54;
constexpr int kTotalColumn = 46;
constexpr int kRangeColumn = 10;
constexpr std::string_view kAmountPicture = "$$######,.##";
// An entry's line from kDateColumn to kAmountColumn: "MM/DD/YY", blanks, "200.8" and the code at
// kCodeAt, blanks.
constexpr std::string_view kEntryTail = "MM/DD/YY     200.8cc     ";
constexpr size_t kCodeAt = 18;
static_assert(kEntryTail.find("200.8") == kAccountColumn - kDateColumn);
static_assert(kEntryTail.size() == kAmountColumn - kDateColumn && kCodeAt == 18);
constexpr int kSummaryLines = 7;  // an empty line, the total, an empty line, the four ranges

// The ranges as texts of their widths, zero-padded: the dates as MMDD of the open year.
struct LogOptions {
  ReportTarget Target;
  std::array<std::string, 4> From;
  std::array<std::string, 4> Thru;
};

// The template of a range end: underscores, a date's "__/__/__".
std::string_view Template(const RangeRow& range) {
  return range.Kind == FieldKind::kDate ? std::string_view("__/__/__")
                                        : std::string_view("_____").substr(0, range.Width);
}

// The last two digits of ContribYear: the year of the dates in the ranges.
std::string YearDigits(const CommonBlock& common) {
  std::string year = common.ContribYear;
  year.resize(4, ' ');
  return year.substr(2, 2);
}

void ShowRangeQuestions(Machine& m, const Givlog2Run& run) {
  for (const RangeRow& range : kRanges) {
    PrintAt(m, run.Common, kSchemeWindow, range.Row, kPromptColumn, range.Question);
    PrintAt(m, run.Common, kSchemeWindow, range.Row, range.FromColumn, Template(range), kRoleInput);
    PrintAt(m, run.Common, kSchemeWindow, range.Row, range.ThruColumn, Template(range), kRoleInput);
  }
}

// One end of a range, typed into its template: digits (or MMDD) of at most its width, [ENTER] on
// the empty field for the default. The value, zero-padded to the width, is shown in the template
// (a date with the open year's two digits after it). Nothing on [ESC] or backspace at the start
// (`field` tells which).
std::optional<std::string> AskRangeEnd(Machine& m, const Givlog2Run& run, const RangeRow& range,
                                       bool thru, FieldInput& field) {
  FieldDescriptor d;
  d.Kind = range.Kind;
  d.Row = range.Row;
  d.Column = thru ? range.ThruColumn : range.FromColumn;
  d.FieldWidth = range.Width;
  d.MinimumLength = range.Kind == FieldKind::kDate ? range.Width : 1;
  d.EnterAllowedEmpty = true;
  d.Default = std::string(thru ? range.ThruDefault : range.FromDefault);
  d.Refusal = RefusedKey::kBell;  // row 21, the message row, lies inside the window
  d.Scheme = kSchemeWindow;
  PrintAt(m, run.Common, kSchemeWindow, d.Row, d.Column, Template(range), kRoleInput);
  EnterField(m, run.Common, d, field);
  if (field.Abandoned() || field.SteppedBack()) return std::nullopt;
  std::string value = field.FieldBuffer;
  if (value.size() < static_cast<size_t>(range.Width)) {
    value.insert(0, static_cast<size_t>(range.Width) - value.size(), '0');
  }
  PrintAt(m, run.Common, kSchemeWindow, d.Row, d.Column,
          range.Kind == FieldKind::kDate ? SlashedDate(value + YearDigits(run.Common)) : value,
          kRoleInput);
  return value;
}

// The options window: the output, then the eight range ends in turn; backspace at the start of a
// field goes back one field (from the first to the output question). Nothing on [ESC].
std::optional<LogOptions> AskLogOptions(Machine& m, const Givlog2Run& run) {
  OpenOptionsWindow(m, run, kLogWindow);
  LogOptions options;
  FieldInput field;
  int step = 0;  // 0 the output; 1..8 the range ends, "from" before "thru"
  while (step <= 2 * static_cast<int>(kRanges.size())) {
    if (step == 0) {
      std::optional<ReportTarget> target = AskOutput(m, run, kOutputRow, kFileRow, kLogFile);
      if (!target) return std::nullopt;
      options.Target = *target;
      ShowRangeQuestions(m, run);
      ++step;
      continue;
    }
    const size_t range = static_cast<size_t>((step - 1) / 2);
    const bool thru = (step - 1) % 2 == 1;
    std::optional<std::string> value = AskRangeEnd(m, run, kRanges[range], thru, field);
    if (!value) {
      if (field.Abandoned()) return std::nullopt;
      --step;
      continue;
    }
    (thru ? options.Thru : options.From)[range] = *value;
    ++step;
  }
  return options;
}

// The value of a slot's number field (the transaction number, the amount): digits only, as the
// filing writes them, read at once (eight at a time); anything else as FieldValue reads it.
int64_t SlotNumber(std::string_view field) {
  if (field.size() != 8) {
    if (field.size() > 18) return FieldValue(field);
    int64_t value = 0;
    for (const char c : field) {
      const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
      if (digit > 9) return FieldValue(field);
      value = value * 10 + digit;
    }
    return value;
  }
  uint64_t bytes = 0;
  std::memcpy(&bytes, field.data(), sizeof bytes);
  if (bytes == 0x2020202020202020u) return 0;  // an empty slot's blanks
  if constexpr (std::endian::native == std::endian::little) {
    // Each byte less '0' must be 0..9: no byte below '0', none above '9'.
    const uint64_t digits = bytes - 0x3030303030303030u;
    const uint64_t above = bytes + 0x4646464646464646u;  // a byte above '9' sets its top bit
    if (((bytes | digits | above) & 0x8080808080808080u) == 0) {
      // Pairs, then fours, then the eight digits; the first character is the lowest byte.
      uint64_t v = digits;
      v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
      v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
      v = (v * 10000 + (v >> 32)) & 0x00000000ffffffffu;
      return static_cast<int64_t>(v);
    }
  }
  return FieldValue(field);
}

// The texts from `from` thru `thru` of a field, in the order of texts (character by character).
// Texts of one width up to eight characters are compared as numbers whose order is theirs: a
// slot is looked at for every entry of the year.
class TextRange {
 public:
  TextRange() = default;
  TextRange(std::string from, std::string thru)
      : from_(std::move(from)),
        thru_(std::move(thru)),
        packed_(from_.size() == thru_.size() && from_.size() <= 8),
        low_(Packed(from_)),
        high_(Packed(thru_)) {}

  bool Holds(std::string_view value) const {
    if (packed_ && value.size() == from_.size()) {
      const uint64_t v = Packed(value);
      return v >= low_ && v <= high_;
    }
    return value >= from_ && value <= thru_;
  }

 private:
  // The first eight characters, the first in the highest byte.
  static uint64_t Packed(std::string_view text) {
    uint64_t v = 0;
    for (char c : text.substr(0, 8)) v = v << 8 | static_cast<unsigned char>(c);
    return v;
  }

  std::string from_, thru_;
  bool packed_ = false;
  uint64_t low_ = 0, high_ = 0;
};

class LogReport {
 public:
  LogReport(ReportChannel& out, const Givlog2Run& run, const LogOptions& options,
            FileImage& env_ndx, FileImage& memcon)
      : out_(out), run_(run), options_(options), env_ndx_(env_ndx), memcon_(memcon) {
    page_length_ = PageLength(out_);
    heading_ = ReportHeading(run_, "CONTRIBUTION LOG REPORT", 25,
                             {{{8, "Envelope"}, {20, "Trans"}, {31, "Date"}, {42, "Account"}},
                              {{9, "number"},
                               {19, "number"},
                               {29, "occurred"},
                               {42, "number"},
                               {57, "Amount"}}});
    const std::string year = YearDigits(run_.Common);
    dates_ = TextRange(year + options_.From[kDateRange], year + options_.Thru[kDateRange]);
    envelope_from_ = FieldValue(options_.From[kEnvelopeRange]);
    envelope_thru_ = FieldValue(options_.Thru[kEnvelopeRange]);
  }

  // The whole report; false when it was abandoned at a page pause.
  bool Print() {
    if (!out_.BeginReport({heading_, page_length_})) return false;
    const int envelopes = static_cast<int>(run_.Common.EnvelopeIndexCount);
    for (int r = 1; r <= envelopes; ++r) {
      // The entry where the image holds it; a record past the file's end as GET gives it.
      std::string_view bytes = env_ndx_.Held(r);
      if (bytes.size() != static_cast<size_t>(kEnvNdxRecordLength)) {
        env_ndx_.GetInto(r, record_);
        bytes = record_;
      }
      const EnvelopeIndexView index{bytes};
      const int envelope = index.EnvelopeNumber();
      const int first_block = index.FirstContribution();
      if (first_block <= 0) continue;
      if (envelope < envelope_from_ || envelope > envelope_thru_) continue;
      // Every slot of every block of the chain, read where it stands in the block's bytes.
      BlockWalk blocks(memcon_, first_block);
      while (blocks.Next()) {
        for (int i = 0; i < kSlotsPerBlock; ++i) {
          const Slot slot(blocks.Bytes().substr(static_cast<size_t>(kSlotLength * i), kSlotLength));
          if (!Listed(slot)) continue;
          if (!Entry(envelope, slot)) return false;
        }
      }
    }
    return Summary();
  }

 private:
  // A slot's fields as they stand in its 21 bytes (kSlotFields), and its amount read once for
  // the test and the line.
  struct Slot {
    explicit Slot(std::string_view bytes)
        : TransactionNumber(bytes.substr(0, 5)),
          AccountCode(bytes.substr(5, 2)),
          Date(bytes.substr(15, 6)),
          Cents(SlotNumber(bytes.substr(7, 8))) {}
    std::string_view TransactionNumber;
    std::string_view AccountCode;
    std::string_view Date;  // MMDDYY
    int64_t Cents;
  };

  bool Listed(const Slot& slot) const {
    if (slot.Cents <= 0) return false;
    if (!transactions_.Holds(slot.TransactionNumber)) return false;
    if (!accounts_.Holds(slot.AccountCode)) return false;
    // The date MMDDYY compared as YYMMDD.
    const std::string_view d = slot.Date;
    const char yymmdd[] = {d[4], d[5], d[0], d[1], d[2], d[3]};
    return dates_.Holds(std::string_view(yymmdd, sizeof yymmdd));
  }

  // The transaction number in "#####" at its column. Five digits, as the filing writes them,
  // are the field already: their leading zeros blanked (the last digit kept), which is where
  // the tab to the digits after them leaves the line.
  void ShowTransaction(std::string_view number) {
    bool digits = number.size() == 5;
    for (size_t i = 0; digits && i < number.size(); ++i) {
      digits = number[i] >= '0' && number[i] <= '9';
    }
    if (!digits) {
      out_.Tab(kTransactionColumn).Whole(transaction_picture_, SlotNumber(number));
      return;
    }
    size_t zeros = 0;
    while (zeros + 1 < number.size() && number[zeros] == '0') ++zeros;
    out_.Tab(kTransactionColumn + static_cast<int>(zeros)).Text(number.substr(zeros));
  }

  // One listed entry; false when the report was abandoned at a page pause.
  bool Entry(int envelope, const Slot& slot) {
    if (!out_.NewPageIfFull()) return false;
    if (out_.AtPageTop()) {
      // A page begins with the envelope and the transaction it is in.
      previous_envelope_ = -1;
      transaction_shown_ = false;
    }
    if (envelope != previous_envelope_) {
      out_.EmptyLine();
      out_.Tab(kEnvelopeColumn).Whole(envelope_picture_, envelope);
      transaction_shown_ = false;  // every envelope's first line names its transaction
    }
    if (!transaction_shown_ ||
        std::memcmp(previous_transaction_.data(), slot.TransactionNumber.data(),
                    previous_transaction_.size()) != 0) {
      ShowTransaction(slot.TransactionNumber);
    }
    // From the date's column on, the line is made in one piece: the date MM/DD/YY, the account
    // and the amount, with the blanks between them that tabbing to their columns gives.
    const std::string_view d = slot.Date;
    tail_.assign(kEntryTail);
    tail_[0] = d[0];
    tail_[1] = d[1];
    tail_[3] = d[2];
    tail_[4] = d[3];
    tail_[6] = d[4];
    tail_[7] = d[5];
    tail_[kCodeAt] = slot.AccountCode[0];
    tail_[kCodeAt + 1] = slot.AccountCode[1];
    amount_picture_.AppendCents(tail_, slot.Cents);
    out_.Tab(kDateColumn).Text(tail_).Line();
    total_ += slot.Cents;
    previous_envelope_ = envelope;
    std::memcpy(previous_transaction_.data(), slot.TransactionNumber.data(),
                previous_transaction_.size());
    transaction_shown_ = true;
    return true;
  }

  // The total and the ranges, kept together on the screen; false when the report was abandoned
  // at the pause before them.
  bool Summary() {
    if (!out_.NewPageUnlessRoom(kSummaryLines)) return false;
    const std::string year = YearDigits(run_.Common);
    auto date = [&year](const std::string& mmdd) { return SlashedDate(mmdd + year); };
    out_.EmptyLine();
    out_.Tab(kTotalColumn).Text(" TOTAL: ").Cents("$$######,.## ", total_).Line();
    out_.EmptyLine();
    out_.Tab(kRangeColumn)
        .Text("Transaction range: ")
        .Text(options_.From[kTransactionRange])
        .Text(" thru ")
        .Text(options_.Thru[kTransactionRange])
        .Line();
    out_.Tab(kRangeColumn)
        .Text("Envelope range: ")
        .Text(options_.From[kEnvelopeRange])
        .Text(" thru ")
        .Text(options_.Thru[kEnvelopeRange])
        .Line();
    out_.Tab(kRangeColumn)
        .Text("Account range: 200.8")
        .Text(options_.From[kAccountRange])
        .Text(" thru 200.8")
        .Text(options_.Thru[kAccountRange])
        .Line();
    out_.Tab(kRangeColumn)
        .Text("Date range: ")
        .Text(date(options_.From[kDateRange]))
        .Text(" thru ")
        .Text(date(options_.Thru[kDateRange]))
        .Line();
    return true;
  }

  ReportChannel& out_;
  const Givlog2Run& run_;
  const LogOptions& options_;
  FileImage& env_ndx_;
  FileImage& memcon_;
  int page_length_ = kPaperPageLength;
  PageHeading heading_;
  const TextRange transactions_{options_.From[kTransactionRange], options_.Thru[kTransactionRange]};
  const TextRange accounts_{options_.From[kAccountRange], options_.Thru[kAccountRange]};
  TextRange dates_;  // YYMMDD
  int64_t envelope_from_ = 0, envelope_thru_ = 0;
  std::string record_;  // the ENV.NDX record in hand
  int previous_envelope_ = -1;
  // The transaction number of the line before; none shown yet on the page or for the envelope.
  std::array<char, 5> previous_transaction_{};
  bool transaction_shown_ = false;
  std::string tail_;  // the entry's line from the date's column on
  int64_t total_ = 0;
  const NumberPicture envelope_picture_{"####"};
  const NumberPicture transaction_picture_{"#####"};
  const NumberPicture amount_picture_{kAmountPicture};
};

}  // namespace

void RunContributionLog(Machine& m, Givlog2Run& run) {
  const std::optional<LogOptions> options = AskLogOptions(m, run);
  if (!options) return;
  const FileSet set = FileSetOf(run.Common);
  auto env_ndx = m.Files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto memcon = m.Files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  // The envelopes and their chains read once, not a block at a time.
  FileImage env_image(*env_ndx);
  FileImage memcon_image(*memcon);
  PrintReport(m, run.Common, {.Target = options->Target, .Style = Givlog2Style()},
              [&](ReportChannel& out) {
                return LogReport(out, run, *options, env_image, memcon_image).Print();
              });
}

}  // namespace pews::givlog2
