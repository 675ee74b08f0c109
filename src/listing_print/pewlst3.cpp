#include "listing_print/pewlst3.h"

#include <cmath>

#include "common/error_handler.h"
#include "common/member_listing.h"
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

ReportTarget FileTarget(const CommonBlock& common) {
  ReportTarget target;
  target.Device = OutputDevice::kFile;
  target.FileName =
      common.OutputFile.empty() ? DataFileName(common, "REPORT.TXT") : common.OutputFile;
  return target;
}

void WriteListing(Machine& m, const CommonBlock& common) {
  const ListingData data = LoadListing(m, common, pewlst3::kTitle);
  const ListingLayout layout = LayoutOf(common);
  std::vector<const ListedMember*> members = data.Selected;
  SortMembers(members, layout.Order, common.TodayDate);
  const int output = static_cast<int>(std::lround(common.OutputTarget * 10));
  ReportTarget target;
  target.Device = OutputDevice::kPrinter;
  if (output == kLabelsOnDisplay) target.Device = OutputDevice::kDisplay;
  if (output == kLabelsToMailMerge || output == kLabelsToDataFile || output == kMailMerge ||
      output == kDataFile) {
    target = FileTarget(common);
  }
  ReportChannel out(m, common, target, ListingStyle());
  out.StartPrinting();
  if (output == kLabelsToMailMerge || output == kMailMerge) {
    pewlst3::WriteMailMerge(out, common, data, common.AddressConfiguration == 2, members);
  } else if (output / 10 == 1) {
    pewlst3::PrintLabels(out, common, data, pewlst3::LabelLayoutOf(common), members);
  } else {
    PrintMemberListing(out, common, data, layout, members);
  }
  out.Close();
  out.EndPrinting();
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
