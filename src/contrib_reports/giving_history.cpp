// The pledge/giving history: member by member, the pledges and the giving of up to five earlier
// years from the yearly files "giv" + year + ".dat", the year before the open one leading.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/number_picture.h"
#include "common/print_run.h"
#include "common/screen_kit.h"
#include "contrib_reports/givlog2_steps.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/giving_history.h"
#include "formats/member_files.h"

namespace pews::givlog2 {
namespace {

// The options window. On screen: keep.
constexpr OptionsWindow kHistoryWindow{13, 18, 10, 65, " Pledge/giving history report options "};
constexpr int kOutputRow = 15;
constexpr int kYearsRow = 16;
constexpr int kFileRow = 17;
constexpr std::string_view kHistoryFile = "PLDHIST.TXT";
constexpr int kMostYears = 5;

// The report's columns. On paper: keep.
constexpr std::string_view kAmountPicture = "#####,.##";
constexpr int kNameColumn = 7;
constexpr int kYearColumn = 32;
constexpr int kFrequencyColumn = 42;
constexpr int kDividerColumn = 45;
// The amount of pledge account j (1..3) and, at j = accounts + 1, the giving to all others.
constexpr int AmountColumn(int j) { return 11 * j + 35; }

struct HistoryOptions {
  ReportTarget Target;
  int Years = kMostYears;
};

std::optional<HistoryOptions> AskHistoryOptions(Machine& m, const Givlog2Run& run) {
  OpenOptionsWindow(m, run, kHistoryWindow);
  HistoryOptions options;
  for (;;) {
    std::optional<ReportTarget> target = AskOutput(m, run, kOutputRow, kFileRow, kHistoryFile);
    if (!target) return std::nullopt;
    options.Target = *target;
    char years = static_cast<char>('0' + kMostYears);
    const FieldEnd reply = AskLetter(m, run, kYearsRow, "Previous years:", "", "12345", years);
    if (reply == FieldEnd::kAbandoned) return std::nullopt;
    if (reply == FieldEnd::kSteppedBack) continue;
    options.Years = years - '0';
    return options;
  }
}

// One earlier year: its file read whole, where each member's records stand, and the scan
// position of the walk.
struct HistoryYear {
  int Year = 0;
  GivingHistory File;
  int Accounts = 0;  // the codes of value above 0
  std::unordered_map<int, std::vector<size_t>> RecordsOf;  // member number -> indexes in File
  size_t ScanPosition = 0;  // records of File.Members before it are behind the scan
};

int AccountsOf(const GivingHistoryHeader& header) {
  int accounts = 0;
  for (const std::string& code : header.PledgeCodes) accounts += FieldValue(code) > 0 ? 1 : 0;
  return accounts;
}

// Year file `year` (DataPath + "giv" + year + ".dat"); a missing file holds no members and is
// not made.
HistoryYear ReadYear(Machine& m, const FileSet& set, int year) {
  HistoryYear y;
  y.Year = year;
  const std::string name = GivingHistoryName(set, std::to_string(year));
  if (!m.Files.Exists(name)) return y;
  auto file = m.Files.OpenRandom(name, kGivingHistoryRecordLength);
  y.File = ReadGivingHistory(*file);
  y.Accounts = AccountsOf(y.File.Header);
  for (size_t i = 0; i < y.File.Members.size(); ++i) {
    y.RecordsOf[y.File.Members[i].MemberNumber].push_back(i);
  }
  return y;
}

int64_t Cents(float amount) { return std::llround(static_cast<double>(amount)); }

class HistoryReport {
 public:
  HistoryReport(ReportChannel& out, const Givlog2Run& run, std::vector<HistoryYear>& years,
                MemberFiles& members)
      : out_(out), run_(run), years_(years), members_(members) {
    page_length_ = PageLength(out_);
    heading_ = Heading();
  }

  // The whole report; false when it was abandoned at a page pause.
  bool Print() {
    if (!out_.BeginReport({heading_, page_length_})) return false;
    for (const GivingHistoryRecord& record : years_.front().File.Members) {
      const std::optional<MemberRecord> member = FindMember(members_, record.MemberNumber);
      if (!member) continue;
      name_ = TrimField(member->LastName) + ", " + TrimField(member->FirstName);
      number_ = record.MemberNumber;
      if (!YearLines(years_.front(), record, true)) return false;
      for (size_t k = 1; k < years_.size(); ++k) {
        HistoryYear& year = years_[k];
        const auto found = year.RecordsOf.find(record.MemberNumber);
        if (found == year.RecordsOf.end()) continue;
        // Every record of the member after the scan position, in file order; the position
        // moves to the last of them.
        const std::vector<size_t>& at = found->second;
        for (auto i = std::lower_bound(at.begin(), at.end(), year.ScanPosition); i != at.end();
             ++i) {
          if (!YearLines(year, year.File.Members[*i], false)) return false;
          year.ScanPosition = *i + 1;
        }
      }
    }
    return true;
  }

 private:
  // On the display a year of three pledge accounts leaves out the giving to the others.
  int GivingColumns(int accounts) const {
    return out_.OnDisplay() && accounts == 3 ? accounts : accounts + 1;
  }

  PageHeading Heading() const {
    const HistoryYear& first = years_.front();
    std::vector<HeadingItem> codes{{2, "#"}, {kNameColumn, "Name"}, {40, "type"},
                                   {kDividerColumn, "|"}};
    int j = 1;
    for (const std::string& code : first.File.Header.PledgeCodes) {
      if (FieldValue(code) <= 0) continue;
      codes.push_back({AmountColumn(j) + 2, "200.8" + code});
      ++j;
    }
    if (GivingColumns(first.Accounts) > first.Accounts) {
      codes.push_back({AmountColumn(first.Accounts + 1) - 2, " Non-pledge"});
    }
    return ReportHeading(run_, "Pledge/giving History", 30,
                         {{{1, "Rec"},
                           {kYearColumn, "Year"},
                           {38, "Pledge"},
                           {kDividerColumn, "|"},
                           {47, "Pledge amounts / Giving amounts"}},
                          codes});
  }

  // The two lines of one year of the member; the name line first for the year before the open
  // one and at the top of a page. False when the report was abandoned at a page pause.
  bool YearLines(const HistoryYear& year, const GivingHistoryRecord& record, bool first_year) {
    if (!out_.NewPageIfFull()) return false;
    if (first_year || out_.AtPageTop()) {
      out_.EmptyLine();
      out_.Whole(record_picture_, number_).Tab(kNameColumn).Text(name_).Line();
    }
    out_.Tab(kYearColumn).Whole(year_picture_, year.Year);
    out_.Tab(kFrequencyColumn).Text(record.Frequency);
    for (int j = 1; j <= year.Accounts; ++j) {
      out_.Tab(AmountColumn(j)).Cents(amount_picture_, Cents(record.Pledge[j - 1]));
    }
    out_.Line();
    // The giving to the pledge accounts, then (in the column after the last of them) the giving
    // to all other accounts, which the file keeps in its fourth amount whatever the year had.
    for (int j = 1; j <= GivingColumns(year.Accounts); ++j) {
      const float giving = j > year.Accounts ? record.Giving[3] : record.Giving[j - 1];
      out_.Tab(AmountColumn(j)).Cents(amount_picture_, Cents(giving));
    }
    out_.Line();
    return true;
  }

  ReportChannel& out_;
  const Givlog2Run& run_;
  std::vector<HistoryYear>& years_;
  MemberFiles& members_;
  int page_length_ = kPaperPageLength;
  PageHeading heading_;
  std::string name_;
  int number_ = 0;
  const NumberPicture record_picture_{"#####"};
  const NumberPicture year_picture_{"####"};
  const NumberPicture amount_picture_{kAmountPicture};
};

}  // namespace

void RunGivingHistory(Machine& m, Givlog2Run& run) {
  const std::optional<HistoryOptions> options = AskHistoryOptions(m, run);
  if (!options) return;
  const FileSet set = FileSetOf(run.Common);
  std::vector<HistoryYear> years;
  const int open_year = static_cast<int>(FieldValue(run.Common.ContribYear));
  bool narrow = false;
  for (int k = 1; k <= options->Years; ++k) {
    years.push_back(ReadYear(m, set, open_year - k));
    narrow = narrow || years.back().Accounts == 3;
  }
  // The member of every history record is read: the member files once, not a record at a time.
  MemberFiles members = MemberFiles::Open(m.Files, set).Images();

  PrintRun print{.Target = options->Target, .Style = Givlog2Style()};
  // Three pledge accounts and the giving to the others need the narrow pitch on paper. The pitch
  // goes back after the end mark, and after the aborted mark of [F1] too.
  if (narrow) print.PrinterPrologue = NarrowPitch(run.PrinterEscapes);
  print.PrinterEpilogue = NormalPitch(run.PrinterEscapes);
  print.Style.AfterAbortedMark = NormalPitch(run.PrinterEscapes);
  PrintReport(m, run.Common, print,
              [&](ReportChannel& out) { return HistoryReport(out, run, years, members).Print(); });
}

}  // namespace pews::givlog2
