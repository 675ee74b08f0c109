/*
 * Loads the members once, sorts the selected ones and sends them to one of three writers:
 * mail-merge rows, labels or the member listing. OutputTarget decides both the writer and whether
 * the printer, the display or a file receives the output. PrintReport calls the chosen writer with
 * its channel, and EndListing follows a finished listing as well as an error.
 */
#include "listing_print/pewlst3.h"

#include <cmath>

#include "common/error_handler.h"
#include "common/member_listing.h"
#include "common/print_run.h"
#include "common/program_frame.h"
#include "listing_print/pewlst3_steps.h"

namespace pews {
namespace {

// OutputTarget in tenths. On the block: keep.
constexpr int kLabelsOnDisplay = 12;
constexpr int kLabelsToMailMerge = 14;
constexpr int kLabelsToDataFile = 15;
constexpr int kMailMerge = 50;
constexpr int kDataFile = 60;

void WriteListing(Machine& m, const CommonBlock& common) {
  const ListingData data = LoadListing(m, common, pewlst3::kTitle);
  const ListingLayout layout = LayoutOf(common);
  std::vector<const ListedMember*> members = data.Selected;
  SortMembers(members, layout.Order, common.TodayDate);
  // Rounded, because a fraction such as 1.4 is not exact in binary and cutting it off could give
  // 13 instead of 14.
  const int output = static_cast<int>(std::lround(common.OutputTarget * 10));
  ReportTarget target;
  target.Device = OutputDevice::kPrinter;
  if (output == kLabelsOnDisplay) target.Device = OutputDevice::kDisplay;
  if (output == kLabelsToMailMerge || output == kLabelsToDataFile || output == kMailMerge ||
      output == kDataFile) {
    target = ListingFileTarget(common);
  }
  const bool mail_merge = output == kLabelsToMailMerge || output == kMailMerge;
  // 12, 14 and 15 all divide to 1, so mail merge (14) must be ruled out first.
  const bool labels = !mail_merge && output / 10 == 1;
  PrintRun run{.Target = target, .Style = ListingStyle()};
  // Labels on paper start and end on the stock; a mail-merge file holds its rows alone.
  if (mail_merge || (labels && target.Device != OutputDevice::kDisplay)) {
    run.Ending = ReportEnding::kNone;
  }
  PrintReport(m, common, run, [&](ReportChannel& out) {
    if (mail_merge) {
      pewlst3::WriteMailMerge(out, common, data, common.AddressConfiguration == 2, members);
      return true;
    }
    if (labels) return pewlst3::PrintLabels(out, common, data, pewlst3::LabelLayoutOf(common), members);
    return PrintMemberListing(out, common, data, layout, members);
  });
}

}  // namespace

void RunPewlst3(Machine& m, CommonBlock& common) {
  RunWithErrorHandler(
      m, kScreenRows,
      [&] {
        WriteListing(m, common);
        EndListing(m, common);
      },
      [&] { EndListing(m, common); });
}

}  // namespace pews
