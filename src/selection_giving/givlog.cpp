/*
 * Lists the contributions of a selection of members, person by person, with a total for each and
 * one for them all. The members are loaded first and the output is asked for next; the two data
 * files are opened only once a target is chosen. For each person the chain of entries is gathered
 * and sorted in memory, then printed, so a page break can be decided before a line goes out. A
 * report stopped at a pause comes back as false through each level of the printing.
 */
#include "selection_giving/givlog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/error_handler.h"
#include "common/member_listing.h"
#include "common/menu_screen.h"
#include "common/print_run.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "formats/accounts.h"
#include "formats/contribution_walk.h"
#include "formats/contributions.h"
#include "formats/field_text.h"

namespace pews {
namespace {

constexpr std::string_view kTitle = "C O N T R I B U T I O N   R E P O R T";
constexpr std::string_view kDefaultFile = "GIVLOG.TXT";
// The output question's box. On screen: keep.
constexpr int kBoxTop = 9;
constexpr int kBoxBottom = 15;
constexpr int kBoxLeft = 10;
constexpr int kBoxRight = 70;
constexpr int kQuestionRow = 11;
constexpr int kFileRow = 13;
constexpr int kQuestionColumn = 14;

// The report's columns. On paper: keep.
constexpr int kEnvelopeColumn = 2;
constexpr int kNameColumn = 8;
constexpr int kDateColumn = 10;
constexpr int kAccountColumn = 21;
constexpr int kTransactionColumn = 43;
constexpr int kAmountColumn = 52;
constexpr int kTotalColumn = 40;
constexpr std::string_view kAmountPicture = "$$######,.##";

// The box is drawn before the question, whose rows and columns have to lie inside it: the file row
// 13 is between the edges 9 and 15. An empty result makes ReportGiving return without printing.
std::optional<ReportTarget> AskTarget(Machine& m, const CommonBlock& common,
                                      const std::string& church) {
  DrawMenuHeading(m, common, church, kTitle);
  DrawDoubleBox(m, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, common.Colour(kSchemeMenu, kRoleText),
                common.Colour(kSchemeMenu, kRoleBackground));
  OutputQuestion q;
  q.Row = kQuestionRow;
  q.Column = kQuestionColumn;
  q.Scheme = kSchemeMenu;
  q.AnswerColumn = kQuestionColumn + 40;
  q.FileRow = kFileRow;
  q.FileColumn = kQuestionColumn;
  q.DefaultFile = kDefaultFile;
  return ChooseOutput(m, common, q);
}

// One entry of a person's giving, as the chain holds it.
struct Gift {
  // Year first, so that comparing the strings as text compares the dates.
  std::string YearMonthDay;  // for the order
  ContributionSlot Slot;
};

// Each gift holds its own copy of the slot, so the list stays good after the walk has moved on or
// ended.
std::vector<Gift> GiftsOf(RandomFile& memcon, const ListedMember& m) {
  std::vector<Gift> gifts;
  ContributionWalk walk(memcon, m.Envelope.FirstContribution);
  while (walk.Next()) {
    const ContributionSlot& slot = walk.Slot();
    // Tested before the amount: a slot without a transaction number ends the walk, while a
    // numbered one with a zero amount is only passed over.
    if (slot.Transaction() == 0) break;  // the entries of the chain end here
    if (slot.Cents() == 0) continue;     // a cancelled entry
    const std::string& d = slot.Date;
    // The last two of the six digits go to the front: "031592" becomes "920315".
    gifts.push_back({d.substr(4, 2) + d.substr(0, 4), slot});
  }
  // Stable, so gifts of the same day keep the order of the chain.
  std::stable_sort(gifts.begin(), gifts.end(), [](const Gift& a, const Gift& b) {
    return a.YearMonthDay < b.YearMonthDay;
  });
  return gifts;
}

// The report; false when it was stopped at a display pause.
bool PrintGiving(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                 RandomFile& memcon, ContributionAccountNames& names) {
  // "Amount" starts six columns into its field to end flush with the figures: the picture is 12
  // wide, columns 52 to 63, and the word fills 58 to 63.
  const PageHeading heading = ListingHeading(
      data, common, "CONTRIBUTIONS " + common.ContribYear + " OF THE SELECTED PERSONS",
      {{kEnvelopeColumn, "Env"},
       {kDateColumn, "Date"},
       {kAccountColumn, "Account"},
       {kTransactionColumn, "Trans"},
       {kAmountColumn + 6, "Amount"}});
  const int limit = ListingPageLimit(out);
  if (!out.BeginReport({heading, limit, limit})) return false;
  // A copy of the pointers, so sorting by name leaves the order in `data` alone.
  std::vector<const ListedMember*> members = data.Selected;
  SortMembers(members, Sequence::kName, common.TodayDate);
  int64_t total = 0;
  int persons = 0;
  int without_envelope = 0;
  // Makes sure that `lines` more lines fit, starting a new page if not; false when the report was
  // stopped there. With a limit of 60 and 59 lines used, one line still fits but two start a page.
  // At the top of a page it never breaks, which would only leave an empty page.
  auto room = [&](int lines) {
    if (!out.AtPageTop() && out.LineCount + lines > limit) return out.NewPage(heading);
    return true;
  };
  for (const ListedMember* m : members) {
    // Counted for the closing line only; such a person has no chain to follow and is not among
    // `persons`.
    if (m->EnvelopeRecord == 0) {
      ++without_envelope;
      continue;
    }
    ++persons;
    const std::vector<Gift> gifts = GiftsOf(memcon, *m);
    // Keeps the name from standing alone at the foot of a page: it needs its first gift below it,
    // or, without gifts, the total and the empty line.
    if (!room(gifts.empty() ? 3 : 2)) return false;
    out.Tab(kEnvelopeColumn).Text(ZeroPadded(m->Envelope.EnvelopeNumber, 4));
    out.Tab(kNameColumn).Text(ListingName(m->Record)).Line();
    int64_t given = 0;
    for (const Gift& gift : gifts) {
      if (!room(1)) return false;
      const ContributionSlot& slot = gift.Slot;
      out.Tab(kDateColumn).Text(SlashedDate(slot.Date));
      out.Tab(kAccountColumn).Text(names.Name(slot.Code()));
      out.Tab(kTransactionColumn).Whole("#####", slot.Transaction());
      out.Tab(kAmountColumn).Cents(kAmountPicture, slot.Cents()).Line();
      given += slot.Cents();
    }
    // The total and the empty line after it stay together.
    if (!room(2)) return false;
    out.Tab(kTotalColumn).Text("TOTAL").Tab(kAmountColumn).Cents(kAmountPicture, given).Line();
    out.EmptyLine();
    total += given;
  }
  if (!room(4)) return false;
  out.Tab(kNameColumn)
      .Text("TOTAL OF")
      .Whole("######", persons)
      .Text(persons == 1 ? " PERSON" : " PERSONS")
      .Tab(kAmountColumn)
      .Cents(kAmountPicture, total)
      .Line();
  if (without_envelope > 0) {
    out.Tab(kNameColumn)
        .Whole("#####", without_envelope)
        .Text(without_envelope == 1 ? " SELECTED PERSON HAS NO ENVELOPE"
                                    : " SELECTED PERSONS HAVE NO ENVELOPE")
        .Line();
  }
  return true;
}

void ReportGiving(Machine& m, const CommonBlock& common) {
  const ListingData data = LoadListing(m, common, kTitle);
  const std::optional<ReportTarget> target = AskTarget(m, common, data.ChurchName);
  if (!target) return;
  const FileSet set = FileSetOf(common);
  auto memcon = m.Files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  auto accounts = m.Files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  ContributionAccountNames names(*accounts);
  PrintReport(m, common, {.Target = *target, .Style = ListingStyle()},
              [&](ReportChannel& out) { return PrintGiving(out, common, data, *memcon, names); });
}

}  // namespace

// Leaving the output question without a choice is a normal return, so it reaches EndListing just
// as a finished report does.
void RunGivlog(Machine& m, CommonBlock& common) {
  RunWithErrorHandler(
      m, kScreenRows,
      [&] {
        ReportGiving(m, common);
        EndListing(m, common);
      },
      [&] { EndListing(m, common); });
}

}  // namespace pews
