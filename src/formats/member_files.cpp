/*
 * Turns the fixed-length records of the member files and their two indexes into structs and back,
 * and finds members by number or by name. A lookup by number reads the MAS.NDX record of that
 * number, takes the member's record number from it and decodes the member there; a lookup by name
 * searches NAM.NDX first and then goes through MAS.NDX. FullMemberFile in MemberFiles picks the
 * layout for reading and writing, so it has to agree with the file that is open. The remaining
 * functions work on decoded text: code lists, dates, seasonal addresses, telephones and ZIP codes.
 */
#include "formats/member_files.h"

#include <algorithm>
#include <cctype>

#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/file_image.h"

namespace pews {
namespace {

// Does not check the length; the Decode functions call FitRecord first so that both bytes exist.
int Int16At(const std::string& bytes, size_t offset) { return DecodeInt16(bytes.data() + offset); }

void PutInt16At(std::string& bytes, size_t offset, int value) {
  // The value has to fit in 16 signed bits, -32768..32767; the cast does not keep a larger one.
  EncodeInt16(bytes.data() + offset, static_cast<int16_t>(value));
}

// The first LEN(key) characters of an index key compared with the key, by character code.
int CompareHead(const NameIndexEntry& entry, std::string_view key) {
  // A key longer than the stored NameKey never compares equal, because the head is then shorter
  // than the key.
  std::string head = entry.NameKey.substr(0, key.size());
  return std::string_view(head).compare(key);
}

}  // namespace

MemberIndexEntry MemberIndexEntry::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kMasNdxRecordLength);
  return {Int16At(r, 0), Int16At(r, 2), r.substr(4, 5)};
}

std::string MemberIndexEntry::Encode() const {
  std::string r(kMasNdxRecordLength, ' ');
  PutInt16At(r, 0, MemberPresent);
  PutInt16At(r, 2, MemberRecord);
  // Rest is fitted to exactly 5 characters, since a replacement of another length would change the
  // record length.
  r.replace(4, 5, FitRecord(Rest, 5));
  return r;
}

NameIndexEntry NameIndexEntry::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kNamNdxRecordLength);
  return {r.substr(0, kNameKeyLength), Int16At(r, kNameKeyLength)};
}

std::string NameIndexEntry::Encode() const {
  std::string r = Fit(NameKey, kNameKeyLength);
  // Adds two bytes after the 7-character key, which the member number then fills.
  r.resize(kNamNdxRecordLength);
  PutInt16At(r, kNameKeyLength, MemberNumber);
  return r;
}

MemberRecord MemberRecord::DecodeMascon(std::string_view record) {
  MemberRecord m;
  m.Main = FitRecord(record, kMasconRecordLength);
  // Main is not in the field table, so decoding into m leaves the bytes being read untouched.
  DecodeFields(m.Main, kMasconFields, m);
  return m;
}

MemberRecord MemberRecord::DecodeMasfl(std::string_view main, std::string_view continuation) {
  MemberRecord m;
  m.FullMemberFile = true;
  m.Main = FitRecord(main, kMasflRecordLength);
  m.Continuation = FitRecord(continuation, kMasflRecordLength);
  DecodeFields(m.Main, kMasflMainFields, m);
  // The two tables name different fields, so this second pass overwrites nothing from the first.
  DecodeFields(m.Continuation, kMasflContinuationFields, m);
  return m;
}

MemberRecord MemberRecord::Blank(bool full_member_file) {
  // Decoded once, copied for each new member.
  static const MemberRecord masfl =
      DecodeMasfl(std::string(kMasflRecordLength, ' '), std::string(kMasflRecordLength, ' '));
  // Both blanks are built on the first call, whichever one is asked for; the caller gets a copy it
  // may change.
  static const MemberRecord mascon = DecodeMascon(std::string(kMasconRecordLength, ' '));
  return full_member_file ? masfl : mascon;
}

std::string MemberRecord::EncodeMascon() const {
  // A record that was not decoded from this file, such as one with an empty Main, is brought to
  // full length before the fields are laid over it.
  std::string r = Main.size() == kMasconRecordLength ? Main : Fit(Main, kMasconRecordLength);
  EncodeFields(*this, kMasconFields, r);
  return r;
}

std::string MemberRecord::EncodeMasflMain() const {
  std::string r = Main.size() == kMasflRecordLength ? Main : Fit(Main, kMasflRecordLength);
  EncodeFields(*this, kMasflMainFields, r);
  return r;
}

std::string MemberRecord::EncodeMasflContinuation() const {
  std::string r = Continuation.size() == kMasflRecordLength ? Continuation
                                                            : Fit(Continuation, kMasflRecordLength);
  EncodeFields(*this, kMasflContinuationFields, r);
  return r;
}

int MemberRecord::MemberNumberValue() const { return static_cast<int>(FieldValue(MemberNumber)); }
int MemberRecord::EnvelopeValue() const { return static_cast<int>(FieldValue(EnvelopeNumber)); }
int MemberRecord::HouseholdHead() const {
  return static_cast<int>(FieldValue(kHouseholdHeadField.In(HouseholdLinks)));
}
int MemberRecord::Relation() const {
  const int code = static_cast<int>(FieldValue(RelationCode));
  // Code 15 gives 1 and 20 gives 6, while 14 itself stays 14. UsesPreferredName must keep the same
  // limit, as the one code carries both facts.
  return code > 14 ? code - 14 : code;
}
bool MemberRecord::UsesPreferredName() const { return FieldValue(RelationCode) > 14; }
std::string MemberRecord::AddressFirstName() const {
  return UsesPreferredName() ? PreferredName : FirstName;
}

bool MemberRecord::IsShutIn() const { return !IsBlank(ShutIn); }

std::vector<int> CodeValues(std::string_view codes) {
  std::vector<int> values;
  // Steps by whole places, so a blank place does not shift the codes after it: "07  12" gives 7
  // and 12. A lone last character is dropped, and "00" counts as the value 0.
  for (size_t at = 0; at < codes.size(); at += 2) {
    const std::string_view code = codes.substr(at, 2);
    if (code.size() == 2 && std::isdigit(static_cast<unsigned char>(code[0])) &&
        std::isdigit(static_cast<unsigned char>(code[1]))) {
      values.push_back((code[0] - '0') * 10 + (code[1] - '0'));
    }
  }
  return values;
}

std::string CodeList(const std::vector<int>& codes) {
  std::string list;
  for (const int code : codes) list += ZeroPadded(code, 2);
  // Codes 7 and 12 give "0712" followed by eight blanks.
  return Fit(list, 2 * kCodesPerList);
}

bool IsMemberDate(std::string_view text) {
  if (text.size() != kDateLength) return false;
  // The arithmetic below relies on this check, as it takes digits apart by subtracting '0'.
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  const int month = (text[0] - '0') * 10 + (text[1] - '0');
  const int day = (text[2] - '0') * 10 + (text[3] - '0');
  const int year = static_cast<int>(FieldValue(text.substr(4, 4)));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it indexes kDays. Year 0000 is refused.
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 02292000 passes, because 2000 divides by 400 and February gets 29 days; 02291900 fails,
  // because 1900 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string SlashedMemberDate(std::string_view date) {
  if (!IsMemberDate(date)) return "";
  return std::string(date.substr(0, 2)) + "/" + std::string(date.substr(2, 2)) + "/" +
         std::string(date.substr(4, 4));
}

std::string PrintedTelephone(std::string_view telephone) {
  std::string t(telephone);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  // Text with any other character, such as "555-0134" already holding its dash, is returned
  // without new punctuation.
  const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  if (digits && t.size() == 10)
    return "(" + t.substr(0, 3) + ") " + t.substr(3, 3) + "-" + t.substr(6);
  if (digits && t.size() == 7) return t.substr(0, 3) + "-" + t.substr(3);
  return t;
}

bool InSeason(const MemberRecord& member, std::string_view today) {
  // MASCON.DAT has no seasonal fields, and a SeasonalTo of "0000" turns the season off whatever
  // SeasonalFrom holds.
  if (!member.FullMemberFile || FieldValue(member.SeasonalTo) <= 0) return false;
  // All three values are four characters of MMDD, so comparing them as text follows the calendar.
  // A blank SeasonalFrom sorts before any digit, which starts the season at the beginning of the
  // year.
  const std::string day = Fit(today.substr(0, std::min<size_t>(4, today.size())), 4);
  const std::string from = Fit(member.SeasonalFrom, 4);
  const std::string to = Fit(member.SeasonalTo, 4);
  if (from <= to) return from <= day && day <= to;
  // From 1101 to 0331, day 0115 is in season because it is not after 0331, while 0704 meets
  // neither test.
  return day >= from || day <= to;
}

MailingAddress AddressOn(const MemberRecord& member, std::string_view today) {
  if (InSeason(member, today)) {
    // The values must follow the member order of MailingAddress. There is no second seasonal
    // street line, so Street2 gets 25 blanks, the width of AddressLine2.
    return {true,
            member.SeasonalStreet,
            std::string(25, ' '),
            member.SeasonalCity,
            member.SeasonalState,
            member.SeasonalZip};
  }
  return {false, member.AddressLine1, member.AddressLine2, member.City, member.State, member.Zip};
}

std::string PrintedZip(std::string_view zip) {
  // Fitting to nine characters keeps both substr calls in range for a short or empty ZIP.
  // "123450000" prints as "12345" and "123456789" as "12345-6789".
  const std::string z = Fit(zip, 9);
  std::string out = z.substr(0, 5);
  if (FieldValue(z.substr(5, 4)) != 0) out += "-" + z.substr(5, 4);
  return out;
}

MemberFiles MemberFiles::Open(FileSystem& files, const FileSet& set) {
  MemberFiles m;
  m.FullMemberFile = set.FullMemberFile;
  m.MasNdx = files.OpenRandom(set.System(kMasNdx), kMasNdxRecordLength);
  m.NamNdx = files.OpenRandom(set.System(kNamNdx), kNamNdxRecordLength);
  m.MemberFile = set.FullMemberFile ? files.OpenRandom(set.Data(kMasflDat), kMasflRecordLength)
                                    : files.OpenRandom(set.Data(kMasconDat), kMasconRecordLength);
  return m;
}

MemberFiles MemberFiles::Images(bool name_index) const {
  MemberFiles m;
  m.FullMemberFile = FullMemberFile;
  auto image = [](const std::unique_ptr<RandomFile>& file) -> std::unique_ptr<RandomFile> {
    if (!file) return nullptr;
    return std::make_unique<FileImage>(*file);
  };
  m.MasNdx = image(MasNdx);
  // Without the name index NamNdx stays null, and FindMembersByName must not be called on such
  // images, since it dereferences the pointer unchecked.
  if (name_index) m.NamNdx = image(NamNdx);
  m.MemberFile = image(MemberFile);
  return m;
}

std::optional<MemberIndexEntry> ReadMemberEntry(RandomFile& mas_ndx, int member_number) {
  // Tested before the read because the member number is used directly as the record number, and
  // records count from 1.
  if (member_number < 1) return std::nullopt;
  MemberIndexEntry entry = MemberIndexEntry::Decode(mas_ndx.Get(member_number));
  if (!entry.Present()) return std::nullopt;
  return entry;
}

MemberRecord ReadMemberRecord(const MemberFiles& files, int member_record) {
  // A member file read whole is decoded where its image holds the record.
  if (const auto* image = dynamic_cast<const FileImage*>(files.MemberFile.get())) {
    const std::string_view held = image->Held(member_record);
    if (!files.FullMemberFile) {
      if (!held.empty()) return MemberRecord::DecodeMascon(held);
    } else {
      const std::string_view continuation = image->Held(member_record + 1);
      // Both halves must be held; otherwise control falls through to the ordinary Get calls below.
      // Decoding copies the bytes, so the member does not depend on the image afterwards.
      if (!held.empty() && !continuation.empty()) {
        return MemberRecord::DecodeMasfl(held, continuation);
      }
    }
  }
  if (files.FullMemberFile) {
    // R + 1 is copied into a string of its own before R is read, so both halves are at hand for
    // the decode.
    std::string continuation = files.MemberFile->Get(member_record + 1);
    return MemberRecord::DecodeMasfl(files.MemberFile->Get(member_record), continuation);
  }
  return MemberRecord::DecodeMascon(files.MemberFile->Get(member_record));
}

void WriteMemberRecord(const MemberFiles& files, int member_record, const MemberRecord& member) {
  // The layout follows the open files, not member.FullMemberFile, so the member should have been
  // decoded from, or made blank for, the same kind of file.
  if (files.FullMemberFile) {
    files.MemberFile->Put(member_record, member.EncodeMasflMain());
    files.MemberFile->Put(member_record + 1, member.EncodeMasflContinuation());
  } else {
    files.MemberFile->Put(member_record, member.EncodeMascon());
  }
}

std::optional<MemberRecord> FindMember(const MemberFiles& files, int member_number) {
  std::optional<MemberIndexEntry> entry = ReadMemberEntry(*files.MasNdx, member_number);
  if (!entry) return std::nullopt;
  return ReadMemberRecord(files, entry->MemberRecord);
}

void WriteMemberEnvelope(const MemberFiles& files, int member_record, int envelope) {
  // Only the record that holds the envelope number is read and written back.
  std::string bytes = files.MemberFile->Get(member_record);
  // These offsets must match EnvelopeNumber in kMasflMainFields and kMasconFields. With MASFL.DAT
  // the field lies in the first record, so R + 1 is not touched.
  const size_t offset = files.FullMemberFile ? 150 : 139;
  // 7 becomes "0007", 12345 becomes "2345" and a negative number becomes "0000", so the
  // replacement is four characters and the record keeps its length.
  const std::string digits = ZeroPadded(envelope < 0 ? 0 : envelope % 10000, 4);
  bytes.replace(offset, 4, digits);
  files.MemberFile->Put(member_record, bytes);
}

NameSearchKeyText SearchKeyOf(std::string_view last_name, std::string_view first_name) {
  NameSearchKeyText key;
  // Works by position: SMITH, JOHN gives "SMITJH". A first name "AL" adds only "A", whether it
  // ends there or is padded with blanks. At most six characters are written, which is the size of
  // Text.
  for (size_t i = 0; i < 4; ++i) key.Text[i] = i < last_name.size() ? last_name[i] : ' ';
  key.Size = 4;
  if (!first_name.empty() && first_name[0] != ' ') key.Text[key.Size++] = first_name[0];
  if (first_name.size() > 2 && first_name[2] != ' ') key.Text[key.Size++] = first_name[2];
  return key;
}

std::string NameSearchKey(std::string_view last_name, std::string_view first_name) {
  // View points into a temporary buffer, so the characters are copied into a string before that
  // buffer goes away.
  return std::string(SearchKeyOf(last_name, first_name).View());
}

std::string NameKey(std::string_view last_name, std::string_view first_name) {
  return Fit(NameSearchKey(last_name, first_name), kNameKeyLength);
}

std::vector<NameMatch> FindMembersByName(const MemberFiles& files, int name_index_count,
                                         std::string_view search_key) {
  std::vector<NameMatch> matches;
  // An empty key would compare equal to every entry, so it is answered with no matches instead.
  if (name_index_count < 1 || search_key.empty()) return matches;
  RandomFile& nam = *files.NamNdx;
  auto entry = [&nam](int record) { return NameIndexEntry::Decode(nam.Get(record)); };
  int low = 1;
  int high = name_index_count;
  int mid = (low + high) / 2;
  int match = 0;
  // Entry 1 needs no step back, so the scan can start there at once.
  if (CompareHead(entry(1), search_key) == 0) {
    match = 1;
  } else {
    // The last entry is tested separately because the halving rounds down and never lands on high
    // while low is below it.
    if (CompareHead(entry(high), search_key) == 0) {
      mid = high;
    } else {
      // Entries low and high do not begin with the key; each turn narrows the range, so the
      // search ends even over an index out of order.
      while (true) {
        const int order = CompareHead(entry(mid), search_key);
        if (order == 0) break;
        if (order < 0) low = mid;
        if (order > 0) high = mid;
        mid = (low + high) / 2;
        // Reaching an end again means nothing is left between low and high. With 10 entries and a
        // key falling between 7 and 8, mid goes 5, 7, 8 and back to 7, which is now low, so there
        // is no match.
        if (mid == low || mid == high) return matches;
      }
    }
    while (mid > 1 && CompareHead(entry(mid - 1), search_key) == 0) --mid;
    match = mid;
  }
  for (int record = match; record <= name_index_count; ++record) {
    const NameIndexEntry e = entry(record);
    // The index is in key order, so matching entries stand together and the first that differs
    // ends the run.
    if (CompareHead(e, search_key) != 0) break;
    std::optional<MemberIndexEntry> member = ReadMemberEntry(*files.MasNdx, e.MemberNumber);
    // An absent member is passed over without ending the scan, since later entries may still
    // match.
    if (!member) continue;
    matches.push_back(
        {record, e.MemberNumber, *member, ReadMemberRecord(files, member->MemberRecord)});
  }
  return matches;
}

}  // namespace pews
