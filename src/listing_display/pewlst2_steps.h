#pragma once
// The outputs of PEWLST2, one file each.

#include "common/common_block.h"
#include "common/member_listing.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews::pewlst2 {

// The title of PEWLST2's screens.
inline constexpr std::string_view kTitle = "M E M B E R S H I P   L I S T I N G";

// The summary count on the display: the selection in words, the persons selected, the members
// on file and the households of the selected persons (the print run's end mark waits for
// [ENTER]).
bool ShowSummaryCount(ReportChannel& out, const CommonBlock& common, const ListingData& data);

// The church directory of the selected members, household by household. False when stopped
// at a display pause.
bool PrintDirectory(ReportChannel& out, const CommonBlock& common, const ListingData& data);

}  // namespace pews::pewlst2
