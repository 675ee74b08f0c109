/*
 * Loads, sorts and prints the membership listing. LoadListing reads and selects the members,
 * LayoutOf takes order, detail and paging from the common block, SortMembers reorders pointers to
 * the members, and PrintMemberListing prints them in the order it is given, so sorting has to come
 * first. Each member is built as a whole block of lines before any is written, which lets the page
 * break fall between members. The pointers are borrowed: the members they point to must outlive
 * both sorting and printing. EndListing then passes control on.
 */
#include "common/member_listing.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/field_text.h"

namespace pews {
namespace {

// The columns of the listing. On paper: keep.
constexpr int kNumberColumn = 2;
constexpr int kNameColumn = 9;
constexpr int kSecondColumn = 46;  // the telephone; the second item of a level-3 row
constexpr int kKeyColumn = 64;     // the item of the sequence
// The widths depend on the columns above: 36 from column 9 ends at column 44, and 16 from column
// 64 ends at 79. Change them together, or the texts run into each other.
constexpr size_t kNameWidth = 36;
constexpr size_t kKeyWidth = 16;
constexpr size_t kLabelWidth = 14;  // a level-3 label and the blank after it
constexpr size_t kLeftItemWidth = 22;   // a level-3 value from column 23, up to column 44
constexpr size_t kRightItemWidth = 19;  // from column 60, up to column 78
constexpr int kPaperPageLimit = 50;
constexpr int kDisplayPageLimit = 18;  // rows 5-22 under the heading

// Cutting comes before the trailing blanks are dropped, so a blank left at the new end goes too:
// "AB CD" cut to 3 gives "AB".
std::string Cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A date MMDDYYYY as YYYYMMDD, so that dates compare as text.
std::string YearFirst(std::string_view date) {
  // "03151980" becomes "19800315". The callers test IsMemberDate first, as substr throws on text
  // shorter than 4 characters.
  return std::string(date.substr(4, 4)) + std::string(date.substr(0, 4));
}

// The pointer leads into the record and lives no longer than it does. Null means the sequence is
// not by date, and KeyOf and KeyItem rely on that.
const std::string* DateOf(const MemberRecord& r, Sequence s) {
  switch (s) {
    case Sequence::kBirthDate:
    case Sequence::kAge:
      return &r.BirthDate;
    case Sequence::kMembershipDate:
      return &r.MembershipDate;
    case Sequence::kCDate:
      return &r.CDate;
    case Sequence::kBaptismDate:
      return &r.BaptismDate;
    case Sequence::kMarriageDate:
      return &r.MarriageDate;
    case Sequence::kTerminationDate:
      return &r.TerminationDate;
    default:
      return nullptr;
  }
}

// The sort key of a member in a sequence: whether it has the item (members without go last),
// then the item as text.
struct SortKey {
  // false compares below true, which is what puts the members without the item at the end.
  bool Missing = false;
  // Compared character by character, so KeyOf pads numbers with zeros: "0009" stands before
  // "0010", whereas "9" would stand after "10".
  std::string Item;
};

SortKey KeyOf(const ListedMember& m, Sequence s) {
  const MemberRecord& r = m.Record;
  switch (s) {
    case Sequence::kZipCode:
      return {IsBlank(r.Zip), Fit(r.Zip, 9)};
    case Sequence::kEnvelope:
      return {r.EnvelopeValue() <= 0, ZeroPadded(r.EnvelopeValue(), 4)};
    case Sequence::kSchoolGrade:
      // The number leads so that grade 9 stands before 10. The text after it keeps grades of equal
      // number but different text in separate runs, which Print needs because it starts a new
      // grade wherever the text changes.
      return {IsBlank(r.SchoolGrade), ZeroPadded(FieldValue(r.SchoolGrade), 2) + r.SchoolGrade};
    case Sequence::kCarrierRoute:
      // Within one route the members follow by zip code. The fixed width of the route keeps the
      // zip at the same place in every key.
      return {IsBlank(r.CarrierRoute), Fit(r.CarrierRoute, 4) + Fit(r.Zip, 9)};
    case Sequence::kAge: {
      // Youngest first: the latest birth date first.
      if (!IsMemberDate(r.BirthDate)) return {true, ""};
      std::string key = YearFirst(r.BirthDate);
      // Taking each digit from 9 turns the order round: 19800315 becomes 80199684 and 20050101
      // becomes 79949898, which is smaller, so the younger member comes first.
      for (char& c : key) c = static_cast<char>('9' - (c - '0'));
      return {false, key};
    }
    case Sequence::kBirthDate:
      if (!IsMemberDate(r.BirthDate)) return {true, ""};
      // Month and day lead and the year follows, so the list runs through the calendar from
      // January to December; on a shared day the older member comes first.
      return {false, r.BirthDate.substr(0, 4) + r.BirthDate.substr(4, 4)};
    default:
      if (const std::string* date = DateOf(r, s)) {
        if (!IsMemberDate(*date)) return {true, ""};
        return {false, YearFirst(*date)};
      }
      // The same key for everybody, which leaves the order to the name.
      return {false, ""};
  }
}

std::string NameKeyOf(const MemberRecord& r) {
  // Padding each part to a fixed width keeps last names from being compared with first names:
  // "SMITH" filled with blanks stands before "SMITHSON" whatever first names follow.
  return Fit(r.LastName, 30) + Fit(r.FirstName, 12) + Fit(r.MiddleInitial, 1);
}

std::string SequenceTitle(Sequence s, const std::string& c_date_name) {
  switch (s) {
    case Sequence::kZipCode:
      return "ZIP CODE";
    case Sequence::kRecordNumber:
      return "RECORD NUMBER";
    case Sequence::kEnvelope:
      return "ENVELOPE NUMBER";
    case Sequence::kAge:
      return "AGE";
    case Sequence::kSchoolGrade:
      return "YEAR IN SCHOOL";
    case Sequence::kBirthDate:
      return "BIRTH DATE";
    case Sequence::kMembershipDate:
      return "MEMBERSHIP DATE";
    case Sequence::kCDate:
      // An empty name gives "C DATE".
      return UpperCase(c_date_name.empty() ? std::string("C") : c_date_name) + " DATE";
    case Sequence::kBaptismDate:
      return "BAPTISM DATE";
    case Sequence::kMarriageDate:
      return "MARRIAGE DATE";
    case Sequence::kTerminationDate:
      return "TERMINATION DATE";
    case Sequence::kCarrierRoute:
      return "CARRIER ROUTE";
    default:
      return "NAME";
  }
}

// The heading of the sequence's column, and the member's item in it.
std::string KeyHeading(Sequence s, const std::string& c_date_name) {
  // The empty heading for the other sequences tells the Listing constructor to leave the column
  // out, since name and record number already have columns of their own.
  switch (s) {
    case Sequence::kZipCode:
      return "Zip code";
    case Sequence::kEnvelope:
      return "Envelope";
    case Sequence::kAge:
      return "Age";
    case Sequence::kSchoolGrade:
      return "Grade";
    case Sequence::kCarrierRoute:
      return "Route";
    case Sequence::kBirthDate:
      return "Birth date";
    case Sequence::kMembershipDate:
      return "Member since";
    case Sequence::kCDate:
      // 11 characters and " date" make 16, the width of the column.
      return Cut(c_date_name.empty() ? std::string("C") : c_date_name, 11) + " date";
    case Sequence::kBaptismDate:
      return "Baptism";
    case Sequence::kMarriageDate:
      return "Marriage";
    case Sequence::kTerminationDate:
      return "Termination";
    default:
      return "";
  }
}

std::string KeyItem(const ListedMember& m, Sequence s, std::string_view today) {
  const MemberRecord& r = m.Record;
  switch (s) {
    case Sequence::kZipCode:
      return PrintedZip(r.Zip);
    case Sequence::kEnvelope:
      return r.EnvelopeValue() > 0 ? ZeroPadded(r.EnvelopeValue(), 4) : "";
    case Sequence::kAge: {
      // Age 0 is printed; a negative result counts as no age and leaves the column empty.
      const int age = AgeOn(r.BirthDate, today);
      return age >= 0 ? std::to_string(age) : "";
    }
    case Sequence::kSchoolGrade:
      return TrimField(r.SchoolGrade);
    case Sequence::kCarrierRoute:
      return TrimField(r.CarrierRoute);
    default:
      if (const std::string* date = DateOf(r, s)) return SlashedMemberDate(*date);
      return "";
  }
}

const char* StatusWord(const std::string& status) {
  static constexpr std::pair<char, const char*> kWords[] = {
      {'A', "ACTIVE"}, {'I', "INACTIVE"},  {'P', "POTENTIAL"}, {'O', "OTHER"},
      {'H', "HOLD"},   {'S', "ASSOCIATE"}, {'C', "CHILD"}};
  // Only the first character is compared. An empty or unlisted status gives empty text, which lets
  // AllInformation drop the row when its other value is empty too.
  for (const auto& [letter, word] : kWords) {
    if (!status.empty() && status[0] == letter) return word;
  }
  return "";
}

const char* MaritalWord(const std::string& marital) {
  static constexpr std::pair<char, const char*> kWords[] = {
      {'S', "SINGLE"},  {'M', "MARRIED"},   {'D', "DIVORCED"},
      {'W', "WIDOWED"}, {'P', "SEPARATED"}, {'U', "UNKNOWN"}};
  for (const auto& [letter, word] : kWords) {
    if (!marital.empty() && marital[0] == letter) return word;
  }
  return "";
}

std::string Codes(std::string_view list) {
  std::string shown;
  // Codes 3 and 12 show as "03 12"; an empty list gives empty text.
  for (int code : CodeValues(list)) shown += (shown.empty() ? "" : " ") + ZeroPadded(code, 2);
  return shown;
}

std::string WithType(const std::string& date, const std::string& type) {
  std::string shown = SlashedMemberDate(date);
  // The type is shown only beside a date; without one the whole item stays empty.
  if (!shown.empty() && !IsBlank(type)) shown += " TYPE " + TrimField(type);
  return shown;
}

std::string HouseholdText(const Membership& all, const ListedMember& m) {
  // The count covers the whole household, selected for the listing or not. In a household of 4
  // under record 120, the head reads "HEAD OF 4" and the others "IN 120 (4)".
  const size_t persons = all.HouseholdOf(m).size();
  if (m.Household == m.Number) {
    return persons > 1 ? "HEAD OF " + std::to_string(persons) : "HEAD, ALONE";
  }
  return "IN " + std::to_string(m.Household) + " (" + std::to_string(persons) + ")";
}

// The level-3 rows: pairs of label and value, a row left out when both its values are empty.
struct Item {
  // An empty label marks a side without an item, and Block then writes nothing there.
  std::string Label;
  std::string Value;
};
std::vector<std::pair<Item, Item>> AllInformation(const ListingData& data, const ListedMember& m,
                                                  std::string_view today) {
  const MemberRecord& r = m.Record;
  const std::string envelope = r.EnvelopeValue() > 0 ? ZeroPadded(r.EnvelopeValue(), 4) : "";
  std::vector<std::pair<Item, Item>> rows;
  if (!r.FullMemberFile) {
    rows.push_back({{"Envelope:", envelope}, {"", ""}});
    return rows;
  }
  const int age = AgeOn(r.BirthDate, today);
  std::string birth = SlashedMemberDate(r.BirthDate);
  if (age >= 0) birth += " (" + std::to_string(age) + ")";
  // 12 characters and the colon make 13, so at least one blank of the 14 is left before the value.
  const std::string c_label =
      Cut(data.CDateName.empty() ? std::string("C date") : data.CDateName, kLabelWidth - 2) + ":";
  // A shut-in member without a code shows "00"; with an empty value the fact would not appear, and
  // the row could be dropped below.
  rows = {
      {{"Envelope:", envelope}, {"E-mail:", TrimField(r.Email)}},
      {{"Status:", StatusWord(r.Status)}, {"Marital:", MaritalWord(r.MaritalStatus)}},
      {{"Sex:", TrimField(r.Sex)}, {"Household:", HouseholdText(data.All, m)}},
      {{"Born:", birth}, {"Member since:", WithType(r.MembershipDate, r.MembershipType)}},
      {{c_label, SlashedMemberDate(r.CDate)}, {"Baptism:", SlashedMemberDate(r.BaptismDate)}},
      {{"Marriage:", SlashedMemberDate(r.MarriageDate)},
       {"Termination:", WithType(r.TerminationDate, r.TerminationType)}},
      {{"Pastoral:", SlashedMemberDate(r.PastoralDate)},
       {"Last visit:", SlashedMemberDate(r.LastVisitDate)}},
      {{"School grade:", TrimField(r.SchoolGrade)}, {"Route:", TrimField(r.CarrierRoute)}},
      {{"Occupation:", Codes(r.Occupation)}, {"Area:", Codes(r.GeographicArea)}},
      {{"Shut-in type:", r.IsShutIn() ? (Codes(r.ShutIn).empty() ? "00" : Codes(r.ShutIn)) : ""},
       {"Talents:", Codes(r.Talents)}},
      {{"Interests:", Codes(r.Interests)}, {"Groups:", Codes(r.PresentGroups)}},
      {{"Past groups:", Codes(r.PastGroups)}, {"", ""}},
  };
  std::erase_if(rows, [](const auto& row) { return row.first.Value.empty() && row.second.Value.empty(); });
  return rows;
}

// One printed report. The constructor settles heading and page limit, then Print writes the
// members. It holds references only, so channel, block, data and layout must outlive it;
// PrintMemberListing keeps it within a single call.
class Listing {
 public:
  Listing(ReportChannel& out, const CommonBlock& common, const ListingData& data,
          const ListingLayout& layout)
      : out_(out), common_(common), data_(data), layout_(layout) {
    std::vector<HeadingItem> columns = {{kNumberColumn, "Record"}, {kNameColumn, "Name"}};
    // Block makes the same test of PrintLevel for the telephone itself; the two must agree, or
    // heading and rows part company.
    if (layout_.PrintLevel >= 2) columns.push_back({kSecondColumn, "Telephone"});
    const std::string key = KeyHeading(layout_.Order, data_.CDateName);
    if (!key.empty()) columns.push_back({kKeyColumn, key});
    heading_ = ListingHeading(data_, common_,
                              "MEMBERSHIP LISTING BY " + SequenceTitle(layout_.Order, data_.CDateName),
                              columns);
    limit_ = ListingPageLimit(out_);
  }

  bool Print(const std::vector<const ListedMember*>& members) {
    // false from the channel, here or at a new page, stops the printing at once and goes back to
    // the caller.
    if (!out_.BeginReport({heading_, limit_, limit_})) return false;
    std::string grade;
    bool first = true;
    for (const ListedMember* m : members) {
      const std::vector<std::string> block = Block(*m);
      const std::string this_grade = TrimField(m->Record.SchoolGrade);
      const bool new_grade = layout_.PagePerGrade && (first || this_grade != grade);
      // The grade line and the empty line under it are counted with the block, so that a grade
      // heading is not left alone at the foot of a page.
      const int lines = static_cast<int>(block.size()) + (new_grade ? 2 : 0);
      const bool break_here = !first && (layout_.PagePerPerson || new_grade);
      // With a limit of 50, a LineCount of 45 still takes a block of 5, while 46 asks for a new
      // page. At the top of a page the count is not tested, so a block taller than a page does not
      // leave an empty page before it.
      if (break_here || (!out_.AtPageTop() && out_.LineCount + lines > limit_)) {
        if (!out_.NewPage(heading_)) return false;
      }
      if (new_grade) {
        out_.Tab(kNumberColumn)
            .Text("YEAR IN SCHOOL: " + (this_grade.empty() ? std::string("NONE") : this_grade))
            .Line();
        out_.EmptyLine();
        grade = this_grade;
      }
      for (const std::string& line : block) out_.WriteLine(line);
      first = false;
    }
    // The empty line and the count need 2 lines and stay together. With no members the count is
    // still printed, as 0.
    if (!out_.AtPageTop() && out_.LineCount + 2 > limit_) {
      if (!out_.NewPage(heading_)) return false;
    }
    out_.EmptyLine();
    out_.Tab(kNumberColumn)
        .Whole("#####", static_cast<int64_t>(members.size()))
        .Text(members.size() == 1 ? " PERSON LISTED" : " PERSONS LISTED")
        .Line();
    return true;
  }

 private:
  // A line of items at their columns (BASIC's TAB; an item past its column starts no new line
  // here, since the items are cut to the room they have).
  static std::string Columns(std::vector<std::pair<int, std::string>> items) {
    std::string line;
    for (const auto& [column, text] : items) {
      if (text.empty()) continue;
      const size_t at = static_cast<size_t>(column - 1);
      // resize would also shorten, so a line that already reaches past the column must be left
      // alone.
      if (line.size() < at) line.resize(at, ' ');
      line += text;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }

  // Level 1 gives a single line. Level 2 adds telephone, address and a closing empty line, and
  // level 3 puts the pairs of AllInformation before that empty line. Since rows drop out when
  // empty, the height differs between members and Print has to measure it.
  std::vector<std::string> Block(const ListedMember& m) const {
    const MemberRecord& r = m.Record;
    std::vector<std::string> lines;
    std::string number = std::to_string(m.Number);
    // Right-aligned in columns 2 to 6: 42 becomes "   42".
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    std::vector<std::pair<int, std::string>> first = {
        {kNumberColumn, number}, {kNameColumn, Cut(ListingName(r), kNameWidth)}};
    if (layout_.PrintLevel >= 2) first.push_back({kSecondColumn, PrintedTelephone(r.Telephone)});
    first.push_back({kKeyColumn, Cut(KeyItem(m, layout_.Order, common_.TodayDate), kKeyWidth)});
    lines.push_back(Columns(first));
    if (layout_.PrintLevel < 2) return lines;
    lines.push_back(Columns({{kNameColumn, TrimField(r.AddressLine1)}}));
    if (!IsBlank(r.AddressLine2)) lines.push_back(Columns({{kNameColumn, TrimField(r.AddressLine2)}}));
    lines.push_back(Columns({{kNameColumn, HomeCityLine(r)}}));
    if (layout_.PrintLevel >= 3) {
      for (const auto& [left, right] : AllInformation(data_, m, common_.TodayDate)) {
        auto item = [](const Item& i, size_t width) {
          return i.Label.empty() ? std::string() : Fit(i.Label, kLabelWidth) + Cut(i.Value, width);
        };
        lines.push_back(Columns({{kNameColumn, item(left, kLeftItemWidth)},
                                 {kSecondColumn, item(right, kRightItemWidth)}}));
      }
    }
    lines.push_back("");
    return lines;
  }

  ReportChannel& out_;
  const CommonBlock& common_;
  const ListingData& data_;
  const ListingLayout& layout_;
  PageHeading heading_;
  int limit_ = kPaperPageLimit;
};

}  // namespace

Sequence SequenceOf(float code) {
  // A float cannot hold 5.11 exactly, so the product is rounded to 511 rather than cut, which
  // could give 510. The value is in hundredths, whatever the variable is called. Codes not listed
  // below mean order by name.
  const int tenths = static_cast<int>(std::lround(code * 100));
  switch (tenths) {
    case 100:
      return Sequence::kZipCode;
    case 300:
      return Sequence::kRecordNumber;
    case 400:
      return Sequence::kSummaryCount;
    case 600:
      return Sequence::kEnvelope;
    case 511:
      return Sequence::kAge;
    case 521:
      return Sequence::kSchoolGrade;
    case 531:
      return Sequence::kBirthDate;
    case 541:
      return Sequence::kMembershipDate;
    case 551:
      return Sequence::kCDate;
    case 561:
      return Sequence::kBaptismDate;
    case 571:
      return Sequence::kMarriageDate;
    case 581:
      return Sequence::kTerminationDate;
    case 591:
      return Sequence::kCarrierRoute;
    default:
      return Sequence::kName;
  }
}

void SortMembers(std::vector<const ListedMember*>& members, Sequence sequence,
                 std::string_view today) {
  (void)today;
  // The record number needs no sort key, and the summary count takes the same order.
  if (sequence == Sequence::kRecordNumber || sequence == Sequence::kSummaryCount) {
    std::stable_sort(members.begin(), members.end(),
                     [](const ListedMember* a, const ListedMember* b) { return a->Number < b->Number; });
    return;
  }
  // Keys are built once for each member, not anew at each comparison.
  struct Keyed {
    SortKey Key;
    std::string Name;
    const ListedMember* Member;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(members.size());
  for (const ListedMember* m : members) {
    // By name, all members get the same empty key, so the comparison falls through to the name.
    keyed.push_back({sequence == Sequence::kName ? SortKey{} : KeyOf(*m, sequence),
                     NameKeyOf(m->Record), m});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // Members with the item first, then item, name and number. The record number settles the order
    // of people with the same name.
    return std::tie(a.Key.Missing, a.Key.Item, a.Name, a.Member->Number) <
           std::tie(b.Key.Missing, b.Key.Item, b.Name, b.Member->Number);
  });
  for (size_t i = 0; i < keyed.size(); ++i) members[i] = keyed[i].Member;
}

// Gives "SMITH, JOHN A". A blank first name or initial takes its separator with it.
std::string ListingName(const MemberRecord& r) {
  std::string name = TrimField(r.LastName);
  const std::string first = TrimField(r.FirstName);
  const std::string initial = TrimField(r.MiddleInitial);
  if (!first.empty()) name += ", " + first;
  if (!initial.empty()) name += " " + initial;
  return name;
}

// Uses the record's own city even in season, unlike ComposeMailingBlock, but follows the same two
// forms of the line.
std::string HomeCityLine(const MemberRecord& r) {
  if (!r.FullMemberFile) return TrimField(r.City) + ", " + r.State + " " + PrintedZip(r.Zip);
  return TrimField(r.City) + " " + r.State + "  " + PrintedZip(r.Zip);
}

ListingData LoadListing(Machine& m, const CommonBlock& common, std::string_view title) {
  ListingData data;
  const StartUp start = StartProgramFrame(m, common, common.DataPath + kChurchDat);
  data.ChurchName = start.ChurchName;
  data.CDateName = ReadCDateName(m, common);
  data.Chosen = SelectionOf(common);
  const FileSet set = FileSetOf(common);
  // All members are kept beside the selected ones, because HouseholdText counts households over
  // all of them.
  data.All = ReadMembership(m.Files, set, static_cast<int>(common.EnvelopeIndexCount));
  data.Selected = SelectMembers(data.Chosen, data.All);
  // Criteria that the member file in use has no data for are listed on the screen. This only
  // informs: after the key the data is returned as it was selected.
  const std::vector<std::string> why = CriteriaWithoutData(data.Chosen, set.FullMemberFile);
  if (!why.empty()) {
    DrawMenuHeading(m, common, start.ChurchName, title);
    const int fg = common.Colour(kSchemeMenu, kRoleText);
    const int bg = common.Colour(kSchemeMenu, kRoleBackground);
    int row = 6;
    PutText(m, row++, 3, "THE CONTRIBUTION MEMBER FILE IS IN USE: NOBODY IS SELECTED BY", fg, bg);
    for (const std::string& line : why) {
      // The reasons fill rows 7 to 20, at most 14 lines, and so stay clear of the prompt on row
      // 22.
      if (row > 20) break;
      // 74 characters from column 5 end at column 78.
      PutText(m, row++, 5, line.substr(0, 74), fg, bg);
    }
    PutText(m, 22, 3, "PRESS ANY KEY TO GO ON", common.Colour(kSchemeMenu, kRoleHighlight), bg);
    m.Screen.Locate(22, 26);
    m.ReadKey();
  }
  return data;
}

ReportStyle ListingStyle() {
  ReportStyle style;
  style.HintRow = 25;
  style.ClearFromRow = 1;  // the heading is written anew on every screen
  return style;
}

ReportTarget ListingFileTarget(const CommonBlock& common) {
  ReportTarget target;
  target.Device = OutputDevice::kFile;
  // A file name in the common block goes before the default REPORT.TXT.
  target.FileName =
      common.OutputFile.empty() ? DataFileName(common, "REPORT.TXT") : common.OutputFile;
  return target;
}

PageHeading ListingHeading(const ListingData& data, const CommonBlock& common,
                           std::string_view title, std::vector<HeadingItem> columns) {
  PageHeading heading;
  heading.ChurchName = data.ChurchName;
  heading.TitleLine = {{2, SlashedDate(common.TodayDate)},
                       {CentredColumn(title), std::string(title)}};
  heading.PageColumn = 72;
  // columns is emptied by the move, so the next line has to ask ColumnLines whether there are any.
  // Without columns the rule is left out too.
  if (!columns.empty()) heading.ColumnLines = {std::move(columns)};
  heading.RuleAfterColumns = !heading.ColumnLines.empty();
  heading.EmptyLineAfter = false;
  return heading;
}

int ListingPageLimit(const ReportChannel& out) {
  return out.OnDisplay() ? kDisplayPageLimit : kPaperPageLimit;
}

ListingLayout LayoutOf(const CommonBlock& common) {
  ListingLayout layout;
  layout.Order = SequenceOf(common.SequenceCode);
  // Values outside the range go to the nearer end: 0 prints as level 1, 7 as level 3.
  layout.PrintLevel = std::clamp(static_cast<int>(common.PrintLevel), 1, 3);
  // The choice travels in the first decimal of RangeFrom: 120.1 asks for a page for each person,
  // 120 does not. Rounding absorbs the small error of the stored fraction.
  layout.PagePerPerson =
      std::lround((common.RangeFrom - std::floor(common.RangeFrom)) * 10) != 0;
  // Only in grade order do members of a grade stand together; in another order Print would start a
  // page at nearly each change of grade.
  layout.PagePerGrade = common.SchoolGradeUsed == 2 && layout.Order == Sequence::kSchoolGrade;
  return layout;
}

bool PrintMemberListing(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                        const ListingLayout& layout,
                        const std::vector<const ListedMember*>& members) {
  Listing listing(out, common, data, layout);
  return listing.Print(members);
}

void EndListing(Machine& m, const CommonBlock& common) {
  // A menu choice other than 0 leads on to CONTRIB with the common block. ShutDown has no else
  // before it, so it would also run if StartProgram came back.
  if (common.MenuChoice != 0) StartProgram(m, "CONTRIB", common);
  ShutDown(m, common, "PEWS", 25);
}

}  // namespace pews
