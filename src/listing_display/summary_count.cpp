// The summary count: how many persons the selection picks, without listing them.

#include <set>
#include <string>

#include "common/member_selection.h"
#include "common/screen_kit.h"
#include "listing_display/pewlst2_steps.h"

namespace pews::pewlst2 {
namespace {

// On the display: keep.
constexpr int kTitleColumn = 4;
constexpr int kLineColumn = 7;
constexpr std::string_view kCountPicture = "######";

}  // namespace

// Works on members already loaded, so counting reads nothing more. The result is false only when
// BeginReport returns false.
bool ShowSummaryCount(ReportChannel& out, const CommonBlock& common, const ListingData& data) {
  if (!out.BeginReport({ListingHeading(data, common, "SUMMARY COUNT", {}), 0})) return false;
  out.EmptyLine();
  out.Tab(kTitleColumn).Text(TrimField(SelectionTitle(common))).Line();
  const int last = static_cast<int>(common.SelectionLast);
  // Criterion 1 holds the base choice and gets no line: with SelectionLast 3, criteria 2 and 3 are
  // written. The second bound keeps i inside SelectionCode however large SelectionLast is.
  for (int i = 2; i <= last && i < static_cast<int>(common.SelectionCode.size()); ++i) {
    out.Tab(kLineColumn).Text(SummaryLine(common, i)).Line();
  }
  // The set holds a household number once, however many of its persons are selected: persons from
  // households 12, 12 and 40 count as 3 persons in 2 households.
  std::set<int> households;
  for (const ListedMember* m : data.Selected) households.insert(m->Household);
  const size_t selected = data.Selected.size();
  out.EmptyLine();
  out.Tab(kTitleColumn)
      .Whole(kCountPicture, static_cast<int64_t>(selected))
      .Text(selected == 1 ? " PERSON SELECTED" : " PERSONS SELECTED")
      .Line();
  out.Tab(kTitleColumn)
      .Whole(kCountPicture, static_cast<int64_t>(households.size()))
      .Text(households.size() == 1 ? " HOUSEHOLD" : " HOUSEHOLDS")
      .Line();
  // Counts everyone loaded, whether selected or not.
  out.Tab(kTitleColumn)
      .Whole(kCountPicture, static_cast<int64_t>(data.All.Members.size()))
      .Text(" PERSONS ON FILE")
      .Line();
  return true;
}

}  // namespace pews::pewlst2
