// The mail-merge file: one row per member for a word processor's letters and envelopes.

#include <string>
#include <vector>

#include "common/mailing_block.h"
#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "listing_print/pewlst3_steps.h"
#include "platform/cp437.h"

namespace pews::pewlst3 {
namespace {

// The columns of the mail-merge file. In the file: keep.
constexpr const char* kHeader =
    "member,name_line,title,first_name,middle_initial,last_name,street1,street2,city,state,zip,"
    "seasonal,telephone,email,envelope";

// A field as the file has it: trimmed, control characters as blanks, CP437 as UTF-8, in quotes
// when it holds a comma, a quote or a line end (the quotes doubled).
std::string CsvField(std::string_view text) {
  std::string cp437(text);
  for (char& c : cp437) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  const std::string value = Cp437TextToUtf8(TrimField(cp437));
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void WriteMailMerge(ReportChannel& out, const CommonBlock& common, const ListingData& data,
                    bool bypass_address, const std::vector<const ListedMember*>& members) {
  out.WriteLine(kHeader);
  for (const ListedMember* m : members) {
    const MemberRecord& r = m->Record;
    const LinkedPerson linked = LinkedPersonOf(r, [&](int number) {
      const ListedMember* head = data.All.Find(number);
      return head != nullptr ? std::optional<MemberRecord>(head->Record) : std::nullopt;
    });
    const MailingBlock block = ComposeMailingBlock(r, linked, bypass_address, common.TodayDate);
    const MailingAddress address = AddressOn(r, common.TodayDate);
    const std::vector<std::string> fields = {
        std::to_string(m->Number),
        block.NameLine,
        r.Title,
        r.FirstName,
        r.MiddleInitial,
        r.LastName,
        address.Street1,
        address.Street2,
        address.City,
        address.State,
        PrintedZip(address.Zip),
        address.Seasonal ? "Y" : "",
        PrintedTelephone(r.Telephone),
        r.Email,
        r.EnvelopeValue() > 0 ? ZeroPadded(r.EnvelopeValue(), 4) : "",
    };
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) row += ',';
      row += CsvField(fields[i]);
    }
    out.WriteLine(row);
  }
}

}  // namespace pews::pewlst3
