// Mailing labels: one to three across on the stock PEWLST chose, each with the name line and
// address as the statements compose them and, on the large stocks, an extra field.

#include <algorithm>
#include <cmath>

#include "common/mailing_block.h"
#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "listing_print/pewlst3_steps.h"

namespace pews::pewlst3 {
namespace {

// The label defaults of PEWLST: three across, 2-3/4 by 15/16 inches. On the block: keep.
constexpr int kDefaultGap = 2;
constexpr int kDefaultColumn2 = 28;
constexpr int kDefaultColumn3 = 56;
constexpr int kAddressLines = 4;  // a label's lines besides the gap
constexpr size_t kDisplayWidth = 79;

// Cuts blanks and NULs from the end only; leading blanks stay, and a text of nothing else becomes
// empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Gives an empty string when the member has no such value. LabelLines still adds that line, so the
// name stands on the second line of every label with an extra field.
std::string ExtraLine(ExtraField extra, const ListedMember& m) {
  switch (extra) {
    case ExtraField::kTelephone:
      return PrintedTelephone(m.Record.Telephone);
    case ExtraField::kEnvelope:
      return m.Record.EnvelopeValue() > 0 ? "ENVELOPE " + ZeroPadded(m.Record.EnvelopeValue(), 4)
                                          : "";
    case ExtraField::kNewEnvelope:
      return m.NextYearEnvelope > 0 ? "NEW ENVELOPE " + ZeroPadded(m.NextYearEnvelope, 4) : "";
    case ExtraField::kToTheParents:
      return "To the parents of:";
    case ExtraField::kRoute:
      return IsBlank(m.Record.CarrierRoute) ? "" : "ROUTE " + TrimField(m.Record.CarrierRoute);
    case ExtraField::kNone:
      break;
  }
  return "";
}

// A heading with nothing in it: labels on paper start at the first line of the stock.
PageHeading NoHeading() {
  PageHeading heading;
  heading.ChurchLine = false;
  heading.PageColumn = 0;
  heading.RuleAfterTitle = false;
  heading.RuleAfterColumns = false;
  heading.EmptyLineAfter = false;
  return heading;
}

}  // namespace

// LabelsAcross packs two settings: the whole part is the number of labels across, the first
// decimal the extra field. 3.2 means three across with the envelope number.
LabelLayout LabelLayoutOf(const CommonBlock& c) {
  LabelLayout layout;
  const float whole = std::floor(c.LabelsAcross);
  // The clamp keeps the label index within the three start columns PrintLabels holds.
  layout.Across = std::clamp(static_cast<int>(whole), 1, 3);
  // Rounded, not truncated: 2.3 is stored slightly below its value, so truncating the product
  // could give 2 in place of 3.
  const int tenth = static_cast<int>(std::lround((c.LabelsAcross - whole) * 10));
  switch (tenth) {
    case 1:
      layout.Extra = ExtraField::kTelephone;
      break;
    case 2:
      layout.Extra = ExtraField::kEnvelope;
      break;
    case 3:
      layout.Extra = ExtraField::kNewEnvelope;
      break;
    case 4:
      layout.Extra = ExtraField::kToTheParents;
      break;
    case 5:  // "NONE", or the large labels sorted by carrier route, which carry the route
      layout.Extra = SequenceOf(c.SequenceCode) == Sequence::kCarrierRoute ? ExtraField::kRoute
                                                                          : ExtraField::kNone;
      break;
    default:
      break;
  }
  layout.Gap = c.LabelGap > 0 ? static_cast<int>(c.LabelGap) : kDefaultGap;
  layout.Column2 = c.LabelColumn2 > 1 ? static_cast<int>(c.LabelColumn2) : kDefaultColumn2;
  // The third column must lie to the right of the second; otherwise the first label's pitch is
  // repeated. With Column2 at 30 the pitch is 29, so the third label starts at 59.
  layout.Column3 = c.LabelColumn3 > layout.Column2 ? static_cast<int>(c.LabelColumn3)
                                                   : layout.Column2 + layout.Column2 - 1;
  layout.BypassAddress = c.AddressConfiguration == 2;
  return layout;
}

// Builds one label from top to bottom: the extra field if the layout has one, name, street, second
// street line and city. A blank second street line is left out and the city moves up, so a label
// has three to five lines.
std::vector<std::string> LabelLines(const LabelLayout& layout, const ListingData& data,
                                    const ListedMember& member, const std::string& today) {
  // Looks in data.All, not in Selected, so a linked person is found even when the selection leaves
  // that person out; nullopt means the number is not on file.
  const LinkedPerson linked = LinkedPersonOf(member.Record, [&](int number) {
    const ListedMember* head = data.All.Find(number);
    return head != nullptr ? std::optional<MemberRecord>(head->Record) : std::nullopt;
  });
  const MailingBlock block = ComposeMailingBlock(member.Record, linked, layout.BypassAddress, today);
  std::vector<std::string> lines;
  if (layout.Extra != ExtraField::kNone) lines.push_back(ExtraLine(layout.Extra, member));
  lines.push_back(Trimmed(block.NameLine));
  lines.push_back(Trimmed(block.StreetLine1));
  if (!IsBlank(block.StreetLine2)) lines.push_back(Trimmed(block.StreetLine2));
  lines.push_back(Trimmed(block.CityLine));
  return lines;
}

// Prints the members in the order given, left to right and then down. False comes only from
// BeginReport or, on the display, from NewPage.
bool PrintLabels(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                 const LabelLayout& layout, const std::vector<const ListedMember*>& members) {
  // The line count from one row of labels to the next: 4 + 2 = 6 with the default gap.
  const int height = kAddressLines + layout.Gap;
  const int limit = ListingPageLimit(out);
  const PageHeading heading =
      out.OnDisplay() ? ListingHeading(data, common, "MAILING LABELS", {}) : NoHeading();
  if (!out.BeginReport({heading, 0, limit})) return false;
  const int starts[3] = {1, layout.Column2, layout.Column3};
  const size_t first_width = static_cast<size_t>(layout.Column2 - 1);
  // Each pass takes one row of labels; the last may hold fewer than Across.
  for (size_t at = 0; at < members.size(); at += static_cast<size_t>(layout.Across)) {
    std::vector<std::vector<std::string>> row;
    for (size_t k = at; k < members.size() && k < at + static_cast<size_t>(layout.Across); ++k) {
      row.push_back(LabelLines(layout, data, *members[k], common.TodayDate));
    }
    size_t lines = static_cast<size_t>(height);
    // A row grows when needed to leave a blank line under its longest label: with a gap of 1 the
    // height is 5, but a five-line label makes it 6.
    for (const auto& label : row) lines = std::max(lines, label.size() + 1);
    // Only the display breaks pages here, and always between rows, so no label is split; elsewhere
    // the rows simply follow one another.
    if (out.OnDisplay() && !out.AtPageTop() &&
        out.LineCount + static_cast<int>(lines) > limit) {
      if (!out.NewPage(heading)) return false;
    }
    for (size_t line = 0; line < lines; ++line) {
      std::string text;
      for (size_t k = 0; k < row.size(); ++k) {
        if (line >= row[k].size()) continue;
        const size_t start = static_cast<size_t>(starts[k] - 1);
        // A label may reach up to the next one's start; the last in the row has no neighbour and
        // takes the first label's width.
        const size_t width =
            k + 1 < row.size() ? static_cast<size_t>(starts[k + 1]) - 1 - start : first_width;
        std::string item = row[k][line];
        // Keeps one column free between neighbours: with Column2 at 28 the width is 27, and text
        // is cut to 26 characters.
        if (item.size() + 1 > width) item.resize(width > 0 ? width - 1 : 0);
        // Pads to the label's own start column, so a short or missing line on the left doesn't
        // shift the labels beside it.
        if (text.size() < start) text.resize(start, ' ');
        text += item;
      }
      text = Trimmed(text);
      if (out.OnDisplay() && text.size() > kDisplayWidth) text.resize(kDisplayWidth);
      // Lines left empty are written too; they make up the gap and keep the next row at its
      // distance.
      out.WriteLine(text);
    }
  }
  return true;
}

}  // namespace pews::pewlst3
