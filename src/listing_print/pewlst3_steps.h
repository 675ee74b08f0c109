#pragma once
// The outputs of PEWLST3, one file each: the mailing labels and the mail-merge file.

#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/member_listing.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews::pewlst3 {

inline constexpr std::string_view kTitle = "M E M B E R S H I P   L I S T I N G";

// The label layout handed over: LabelsAcross (whole part), its tenth (the extra field),
// LabelGap, LabelColumn2 and 3, AddressConfiguration.
enum class ExtraField { kNone, kTelephone, kEnvelope, kNewEnvelope, kToTheParents, kRoute };
struct LabelLayout {
  int Across = 3;
  ExtraField Extra = ExtraField::kNone;
  int Gap = 2;
  int Column2 = 28;
  int Column3 = 56;
  bool BypassAddress = false;
};
LabelLayout LabelLayoutOf(const CommonBlock& common);

// The lines of one label: the extra field (when there is one), the name line, the street lines
// (the second only when not blank) and the city line, as the statements compose them (the
// household name rules unless bypassed, the seasonal address in its season).
std::vector<std::string> LabelLines(const LabelLayout& layout, const ListingData& data,
                                    const ListedMember& member, const std::string& today);

// The labels of `members`, in their order, `Across` to a row: each label 4 + Gap lines high,
// the labels of a row starting at columns 1, Column2 and Column3, each cut to the room before
// the next. On the display a screen at a time under a heading (the print run adds the end mark
// there); on the printer and in a data file the labels alone. False when stopped at a display
// pause.
bool PrintLabels(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                 const LabelLayout& layout, const std::vector<const ListedMember*>& members);

// The mail-merge file: a header row, then one row per member in their order, UTF-8, CSV with
// CR LF line ends (fields with a comma, a quote or a line end in quotes, quotes doubled).
void WriteMailMerge(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                    bool bypass_address, const std::vector<const ListedMember*>& members);

}  // namespace pews::pewlst3
