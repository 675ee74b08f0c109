#include "listing_display/pewlst2.h"

#include "common/error_handler.h"
#include "common/member_listing.h"
#include "common/program_frame.h"
#include "listing_display/pewlst2_steps.h"

namespace pews {
namespace {

// The church directory's OutputTarget. On the block: keep.
constexpr int kDirectoryPrinter = 3;
constexpr int kDirectoryFile = 4;

ReportTarget DirectoryTarget(const CommonBlock& common) {
  ReportTarget target;
  const int output = static_cast<int>(common.OutputTarget);
  if (output == kDirectoryPrinter) target.Device = OutputDevice::kPrinter;
  if (output == kDirectoryFile) {
    target.Device = OutputDevice::kFile;
    target.FileName =
        common.OutputFile.empty() ? DataFileName(common, "REPORT.TXT") : common.OutputFile;
  }
  return target;
}

void ShowListing(Machine& m, const CommonBlock& common) {
  const ListingData data = LoadListing(m, common, pewlst2::kTitle);
  const ListingLayout layout = LayoutOf(common);
  const bool directory = common.DirectoryFlag != 0;
  ReportTarget target = directory ? DirectoryTarget(common) : ReportTarget{};
  ReportChannel out(m, common, target, ListingStyle());
  out.StartPrinting();
  if (directory) {
    pewlst2::PrintDirectory(out, common, data);
  } else if (layout.Order == Sequence::kSummaryCount) {
    pewlst2::ShowSummaryCount(out, common, data);
  } else {
    std::vector<const ListedMember*> members = data.Selected;
    SortMembers(members, layout.Order, common.TodayDate);
    PrintMemberListing(out, common, data, layout, members);
  }
  out.Close();
  out.EndPrinting();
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
