// The pledge comparison report: for every envelope this year's pledges (ENV.NDX) beside next
// year's (ENVNY.NDX, the record of the same number), account by account, with the change in
// percent, in envelope or name order; at the end the totals of both years made annual by each
// envelope's pledge frequency.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/field_input.h"
#include "common/number_picture.h"
#include "common/print_run.h"
#include "common/screen_kit.h"
#include "contrib_reports/givlog2_steps.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/cp437.h"
#include "platform/file_image.h"

namespace pews::givlog2 {
namespace {

// The options window. On screen: keep.
constexpr OptionsWindow kComparisonWindow{13, 20, 10, 65, " Pledge comparison report options "};
constexpr int kOutputRow = 15;
constexpr int kSummaryRow = 16;
constexpr int kSequenceRow = 17;
constexpr int kAccountRow = 18;
constexpr int kFileRow = 19;
constexpr int kAccountFieldColumn = 57;  // the "__" of the account question
constexpr std::string_view kAccountQuestion = "Pledge account number ";
constexpr std::string_view kAccountPrompt = "( [ENTER] for all): __";
constexpr std::string_view kComparisonFile = "PLDCOMP.TXT";

// The report's columns. On paper: keep.
constexpr std::string_view kAmountPicture = " #####,.##";
constexpr std::string_view kTotalPicture = "######,.##";
constexpr std::string_view kChangePicture = "+###";
constexpr int kThisYearColumn = 54;
constexpr int kNextYearColumn = 64;
constexpr int kChangeColumn = 75;
constexpr int kNameEndColumn = 51;
constexpr int kTotalWordColumn = 47;
constexpr int kSummaryNameColumn = 32;
constexpr int kSummaryRuleColumn = 49;
constexpr int kSummaryRuleWidth = 30;

struct ComparisonOptions {
  ReportTarget Target;
  char SummaryOnly = 'N';
  char Sequence = 'E';
  int Account = 0;  // the pledge category listed alone (1..n), 0 for all
};

// The account question: two digits that must be the code of a pledge account, or [ENTER] for
// all. Sets `options.Account`; false on [ESC] or backspace (`*back`).
bool AskAccount(Machine& m, const Givlog2Run& run, ComparisonOptions& options, bool* back) {
  TextScreen& screen = m.Screen;
  screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
  screen.Locate(kAccountRow, kPromptColumn);
  screen.Print(kAccountQuestion);
  ShowPrompt(m, run.Common, kSchemeWindow, kAccountPrompt);
  for (;;) {
    ShowAnswer(m, run, kAccountRow, kAccountFieldColumn, "__");
    FieldInput field;
    if (EnterField(
            m, run.Common,
            AnswerField(FieldKind::kDigits, kAccountRow, kAccountFieldColumn, 2, kSchemeWindow),
            field) != FieldEnd::kTyped) {
      *back = field.SteppedBack();
      return false;
    }
    if (field.FieldBuffer.empty()) {
      options.Account = 0;
      return true;
    }
    const int64_t code = FieldValue(field.FieldBuffer);
    for (int j = 0; j < run.PledgeAccounts(); ++j) {
      if (run.PledgeCodes[static_cast<size_t>(j)] == code) {
        options.Account = j + 1;
        return true;
      }
    }
    m.Bell();
  }
}

// The options window, question by question; backspace goes back one question. Nothing on [ESC].
std::optional<ComparisonOptions> AskComparisonOptions(Machine& m, const Givlog2Run& run) {
  OpenOptionsWindow(m, run, kComparisonWindow);
  ComparisonOptions options;
  int step = 0;
  for (;;) {
    switch (step) {
      case 0: {
        std::optional<ReportTarget> target =
            AskOutput(m, run, kOutputRow, kFileRow, kComparisonFile);
        if (!target) return std::nullopt;
        options.Target = *target;
        ++step;
        break;
      }
      case 1:
      case 2: {
        const FieldEnd reply =
            step == 1 ? AskLetter(m, run, kSummaryRow, "Summary only? ", "[Y/N]:", "YN",
                                  options.SummaryOnly)
                      : AskLetter(m, run, kSequenceRow, "Sequence: ", "Env. # or Name:", "EN",
                                  options.Sequence);
        if (reply == FieldEnd::kAbandoned) return std::nullopt;
        step += reply == FieldEnd::kSteppedBack ? -1 : 1;
        break;
      }
      default: {
        bool back = false;
        if (AskAccount(m, run, options, &back)) return options;
        if (!back) return std::nullopt;
        --step;
        break;
      }
    }
  }
}

// The change in percent of `next` against `now` (not 0): (next / now) x 100 - 100, the fraction
// dropped towards zero, in whole numbers so that no rounding of a division shows.
int64_t Change(int64_t now, int64_t next) { return (next - now) * 100 / now; }

// `text` at `column`, or further right as far as it takes to keep one blank after the last
// character printed on the line so far.
void AfterABlank(ReportChannel& out, int column, std::string_view text) {
  const int leading = static_cast<int>(std::min(text.find_first_not_of(' '), text.size()));
  const int at = std::max(column, out.Column() + 1 - leading);
  out.Tab(at).Text(text);
}

struct ComparisonFiles {
  std::unique_ptr<RandomFile> EnvNdx;
  std::unique_ptr<RandomFile> EnvnyNdx;
  MemberFiles Members;
};

class ComparisonReport {
 public:
  ComparisonReport(ReportChannel& out, const Givlog2Run& run, const ComparisonOptions& options,
                   ComparisonFiles& files)
      : out_(out), run_(run), options_(options), files_(files), n_(run.PledgeAccounts()) {
    const bool all_of_three = n_ == 3 && options_.Account == 0;
    page_length_ = PageLength(out_, all_of_three);
    heading_ = ReportHeading(run_, "PLEDGE COMPARISON REPORT", 28,
                             {{{2, "Env"}, {28, "Pledge"}, {58, "Pledge amounts"}, {75, "Diff"}},
                              {{3, "#"},
                               {12, "Name"},
                               {29, "type"},
                               {40, "Account"},
                               {58, run_.Common.ContribYear},
                               {68, NextYear()},
                               {77, "%"}}});
  }

  // The whole report; false when it was abandoned at a page pause.
  bool Print() {
    if (!out_.BeginReport({heading_, page_length_})) return false;
    const int envelopes = static_cast<int>(run_.Common.EnvelopeIndexCount);
    if (options_.Sequence == 'N') {
      // The first ENV.NDX entry of each member number, found once instead of a search from
      // record 1 for every name.
      std::unordered_map<int, int> first_entry;
      for (int r = 1; r <= envelopes; ++r) {
        first_entry.emplace(EnvelopeIndexEntry::Decode(files_.EnvNdx->Get(r)).MemberNumber, r);
      }
      const int names = static_cast<int>(run_.Common.NameIndexCount);
      for (int i = 1; i <= names; ++i) {
        const NameIndexEntry name = NameIndexEntry::Decode(files_.Members.NamNdx->Get(i));
        const auto found = first_entry.find(name.MemberNumber);
        if (found == first_entry.end()) continue;
        if (!Envelope(found->second)) return false;
      }
    } else {
      for (int r = 1; r <= envelopes; ++r) {
        if (!Envelope(r)) return false;
      }
    }
    return Totals();
  }

 private:
  std::string NextYear() const { return std::to_string(FieldValue(run_.Common.ContribYear) + 1); }

  bool Envelope(int record) {
    const EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(files_.EnvNdx->Get(record));
    if (entry.EnvelopeNumber == kFreeEnvelope) return true;
    const int member_number = entry.MemberNumber;
    if (member_number < 1 || member_number > static_cast<int>(run_.Common.NameIndexCount)) {
      return true;
    }
    const std::optional<MemberRecord> member = FindMember(files_.Members, member_number);
    if (!member) return true;
    const EnvelopeIndexEntry next = EnvelopeIndexEntry::Decode(files_.EnvnyNdx->Get(record));

    std::array<int64_t, kPledgeCategories> now{}, later{};
    int64_t sum_now = 0, sum_later = 0;
    const int payments = PaymentsPerYear(entry.Frequency);
    for (int j = 0; j < n_; ++j) {
      now[j] = entry.PledgeCents(j + 1);
      later[j] = next.PledgeCents(j + 1);
      sum_now += now[j];
      sum_later += later[j];
      total_now_[j] += now[j] * payments;
      total_later_[j] += later[j] * payments;
    }

    if (!out_.NewPageIfFull()) return false;
    if (options_.SummaryOnly != 'Y') {
      out_.Tab(1).Text(member->EnvelopeNumber);
      out_.Tab(6).Text(TrimField(member->LastName) + ", " + TrimField(member->FirstName));
      out_.Tab(30).Text(entry.Frequency);
      const bool several = options_.Account == 0 && n_ > 1;
      for (int j = 0; j < n_; ++j) {
        if (options_.Account != 0 && options_.Account != j + 1) continue;
        const std::string& name = run_.PledgeNames[static_cast<size_t>(j)];
        out_.Tab(kNameEndColumn + 1 - static_cast<int>(name.size())).Text(name);
        if (several) out_.Text(":");
        AmountColumns(amount_picture_, now[j], later[j]);
        out_.Line();
      }
      if (several) {
        out_.Tab(kTotalWordColumn).Text("Total:");
        AmountColumns(amount_picture_, sum_now, sum_later);
        out_.Line();
        out_.EmptyLine();
      }
    }
    ++persons_;
    return true;
  }

  // The rule, a line per pledge account and the count of persons, kept together on the
  // screen; false when the report was abandoned at the pause before them.
  bool Totals() {
    if (!out_.NewPageUnlessRoom(n_ + 2)) return false;
    out_.Tab(kSummaryRuleColumn)
        .Repeat(out_.OnDisplay() ? kSingleLine : '-', kSummaryRuleWidth)
        .Line();
    for (int j = 0; j < n_; ++j) {
      out_.Tab(kSummaryNameColumn).Text(run_.PledgeNames[static_cast<size_t>(j)] + ":");
      // The change of the totals shows whenever there was a pledge this year, +0 too.
      out_.Tab(kThisYearColumn).Text(Figure(total_picture_, total_now_[j]));
      AfterABlank(out_, kNextYearColumn, Figure(total_picture_, total_later_[j]));
      if (total_now_[j] != 0) {
        AfterABlank(out_, kChangeColumn, ChangeFigure(total_now_[j], total_later_[j]));
      }
      out_.Line();
    }
    out_.Tab(kSummaryNameColumn).Text("Number of persons: ").Text(std::to_string(persons_));
    out_.Line();
    return true;
  }

  // `cents` in `picture`, widened by as many places as a figure larger than the picture needs.
  std::string_view Figure(const NumberPicture& picture, int64_t cents) {
    figure_.clear();
    picture.AppendCents(figure_, cents);
    if (figure_.empty() || figure_.front() != '%') return figure_;
    std::string widened(picture.Text());
    while (!figure_.empty() && figure_.front() == '%') {
      widened.insert(0, 1, '#');
      figure_ = FormatPicture(widened, cents);
    }
    return figure_;
  }

  // The change of `next` against `now` in percent.
  std::string_view ChangeFigure(int64_t now, int64_t next) {
    figure_.clear();
    change_picture_.AppendWhole(figure_, Change(now, next));
    return figure_;
  }

  // This year's and next year's amounts in `picture` and the change: "  ++" when only next
  // year has a pledge, the change when this year's differs, else nothing. Each figure stands in
  // its column; one larger than its column moves what follows to the right, so a blank always
  // stands between two figures.
  void AmountColumns(const NumberPicture& picture, int64_t now, int64_t next) {
    out_.Tab(kThisYearColumn).Text(Figure(picture, now));
    AfterABlank(out_, kNextYearColumn, Figure(picture, next));
    if (next > 0 && now == 0) {
      AfterABlank(out_, kChangeColumn, "  ++");
    } else if (now > 0 && now != next) {
      AfterABlank(out_, kChangeColumn, ChangeFigure(now, next));
    }
  }

  ReportChannel& out_;
  const Givlog2Run& run_;
  const ComparisonOptions& options_;
  ComparisonFiles& files_;
  const int n_;
  int page_length_ = kPaperPageLength;
  PageHeading heading_;
  std::array<int64_t, kPledgeCategories> total_now_{}, total_later_{};
  int persons_ = 0;
  const NumberPicture amount_picture_{kAmountPicture};
  const NumberPicture total_picture_{kTotalPicture};
  const NumberPicture change_picture_{kChangePicture};
  std::string figure_;  // the figure in hand, reused
};

}  // namespace

void RunPledgeComparison(Machine& m, Givlog2Run& run) {
  if (run.PledgeAccounts() == 0) {
    // Nothing to compare: said on the screen, then back to the menu.
    FrameScreen(m, run.Common.Colour(kSchemeReport, kRoleText),
                run.Common.Colour(kSchemeReport, kRoleBackground), 1, kScreenRows - 1);
    m.Bell();
    m.Screen.Locate(12, 14);
    m.Screen.Print("No pledge accounts are set up: no pledge comparison.");
    m.Screen.Locate(14, 30);
    PauseForEnter(m, run.Common, kSchemeReport, 14);
    return;
  }
  const std::optional<ComparisonOptions> options = AskComparisonOptions(m, run);
  if (!options) return;

  const FileSet set = FileSetOf(run.Common);
  ComparisonFiles files;
  // Every envelope and member is read: each file once, not a record at a time.
  files.EnvNdx = std::make_unique<FileImage>(
      *m.Files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength));
  files.EnvnyNdx = std::make_unique<FileImage>(
      *m.Files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength));
  files.Members = MemberFiles::Open(m.Files, set).Images();

  PrintReport(m, run.Common, {.Target = options->Target, .Style = Givlog2Style()},
              [&](ReportChannel& out) { return ComparisonReport(out, run, *options, files).Print(); });
}

}  // namespace pews::givlog2
