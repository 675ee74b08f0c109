/*
 * Loads the members once, then sends one output through a print run: the church directory, the
 * summary count or the sorted member listing. DirectoryFlag is tested first and wins over the
 * sequence; without it the report goes to a default ReportTarget, whatever OutputTarget holds.
 * EndListing follows both a finished output and a run-time error.
 */
#include "listing_display/pewlst2.h"

#include "common/error_handler.h"
#include "common/member_listing.h"
#include "common/print_run.h"
#include "common/program_frame.h"
#include "listing_display/pewlst2_steps.h"

namespace pews {
namespace {

// The church directory's OutputTarget. On the block: keep.
constexpr int kDirectoryPrinter = 3;
constexpr int kDirectoryFile = 4;

// A whole-number code of 3 selects the printer and 4 the data file; any other value leaves the
// default target.
ReportTarget DirectoryTarget(const CommonBlock& common) {
  ReportTarget target;
  const int output = static_cast<int>(common.OutputTarget);
  if (output == kDirectoryPrinter) target.Device = OutputDevice::kPrinter;
  if (output == kDirectoryFile) target = ListingFileTarget(common);
  return target;
}

void ShowListing(Machine& m, const CommonBlock& common) {
  const ListingData data = LoadListing(m, common, pewlst2::kTitle);
  const ListingLayout layout = LayoutOf(common);
  const bool directory = common.DirectoryFlag != 0;
  ReportTarget target = directory ? DirectoryTarget(common) : ReportTarget{};
  PrintReport(m, common, {.Target = target, .Style = ListingStyle()}, [&](ReportChannel& out) {
    if (directory) return pewlst2::PrintDirectory(out, common, data);
    if (layout.Order == Sequence::kSummaryCount) {
      return pewlst2::ShowSummaryCount(out, common, data);
    }
    // A copy of the pointers, since data is const: sorting leaves data.Selected in its own order.
    std::vector<const ListedMember*> members = data.Selected;
    SortMembers(members, layout.Order, common.TodayDate);
    return PrintMemberListing(out, common, data, layout, members);
  });
}

}  // namespace

void RunPewlst2(Machine& m, CommonBlock& common) {
  RunWithErrorHandler(
      m, kScreenRows,
      [&] {
        ShowListing(m, common);
        EndListing(m, common);
      },
      [&] { EndListing(m, common); });
}

}  // namespace pews
