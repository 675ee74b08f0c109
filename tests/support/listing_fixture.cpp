/*
 * Writes listing members through the member writer and leaves the common block ready for a listing
 * program. WriteListingMembers comes first, because it resets the selection to its base entry;
 * SetChain then puts criteria behind that entry. ListingPerson makes records of the full layout,
 * which are cut down when the plain member file is wanted.
 */
#include "support/listing_fixture.h"

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_writer.h"

namespace pews {

MemberRecord ListingPerson(const std::string& last, const std::string& first,
                           const std::string& sex, int household_head) {
  MemberRecord r = MemberRecord::Blank(true);
  // Any sex but "M", a blank one included, gets MRS.
  r.Title = sex == "M" ? "MR" : "MRS";
  r.LastName = last;
  r.FirstName = first;
  r.AddressLine1 = "1 CHURCH ST";
  r.City = "SPRINGFIELD";
  r.State = "IL";
  r.Zip = "62701";
  r.Sex = sex;
  r.RelationCode = "01";
  r.HouseholdLinks = ZeroPadded(household_head, 5);
  r.EnvelopeNumber = "0000";
  return r;
}

void WriteListingMembers(FileSystem& files, CommonBlock& common,
                         const std::vector<MemberRecord>& members, bool full_member_file) {
  // Set before FileSetOf reads the block, so that the files opened below match the layout asked
  // for.
  common.InstallOptions = full_member_file ? "10" : "00";
  const FileSet set = FileSetOf(common);
  const MemberFiles member_files = MemberFiles::Open(files, set);
  auto env_ndx = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny_ndx = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  std::vector<NewMember> written;
  for (const MemberRecord& r : members) {
    NewMember m;
    m.Record = r;
    if (!full_member_file) {
      // The plain layout gets a fresh record with the copied fields only; sex, relation and
      // household links are left behind.
      MemberRecord plain = MemberRecord::Blank(false);
      plain.Title = r.Title;
      plain.LastName = r.LastName;
      plain.FirstName = r.FirstName;
      plain.MiddleInitial = r.MiddleInitial;
      plain.AddressLine1 = r.AddressLine1;
      plain.AddressLine2 = r.AddressLine2;
      plain.City = r.City;
      plain.State = r.State;
      plain.Zip = r.Zip;
      plain.EnvelopeNumber = r.EnvelopeNumber;
      m.Record = plain;
    }
    // The index entry follows the record's own text: "0012" gives envelope 12.
    m.Envelope = static_cast<int>(FieldValue(r.EnvelopeNumber));
    written.push_back(std::move(m));
  }
  const MembersWritten counts = WriteMembers(member_files, *env_ndx, *envny_ndx, written);
  common.NameIndexCount = static_cast<float>(counts.Names);
  common.EnvelopeIndexCount = static_cast<float>(counts.Envelopes);
  common.SelectionCode[1] = 29;
  common.SelectionLast = 1;
  common.StatusLimit = 0;
  common.RangeFrom = 1;
  common.RangeTo = static_cast<float>(counts.Members);
  common.SequenceCode = 2;
  common.PrintLevel = 1;
  common.LabelsAcross = 3;
  common.LabelGap = 2;
  common.LabelColumn2 = 28;
  common.LabelColumn3 = 56;
  common.AddressConfiguration = 1;
  common.DataFileOption = "1";
}

void SetChain(CommonBlock& common, const std::vector<ChainCriterion>& chain) {
  // Entry 1 keeps the base selection, so the chain starts at 2. Two criteria fill 2 and 3 and
  // leave i at 4, hence SelectionLast 3; an empty chain gives 1. The chain must fit the block's
  // arrays.
  int i = 2;
  for (const ChainCriterion& c : chain) {
    common.SelectionCode[static_cast<size_t>(i)] = c.Code;
    common.SelectionValue[static_cast<size_t>(i)] = c.Value;
    common.SelectionText[static_cast<size_t>(i)] = c.Text;
    ++i;
  }
  common.SelectionLast = static_cast<float>(i - 1);
}

}  // namespace pews
