#pragma once
// Writing the member and envelope files: one member (its MAS.NDX entry and its record), one
// envelope's entries (ENV.NDX and ENVNY.NDX at the same record), and a whole membership written
// anew (MAS.NDX, the member file in use, NAM.NDX in name-key order, ENV.NDX in envelope order
// with ENVNY.NDX beside it), and a change of envelope number. The member import, the sample
// church and envelope maintenance write through these.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// The record of member `number` (from 1) in the member file in use: 1, 2, 3, ... in MASCON.DAT;
// 1, 3, 5, ... in MASFL.DAT, which takes two records a member.
int MemberRecordOf(int number, bool full_member_file);

// Writes member `number`: its MAS.NDX entry (present or not, at MemberRecordOf) and `record` at
// that record, its MemberNumber set to the five-digit number. Throws RunTimeError on a file error.
void WriteMember(const MemberFiles& files, int number, MemberRecord& record, bool present = true);

// Writes an envelope's entries: `this_year` at ENV.NDX record `record` and `next_year` at
// ENVNY.NDX record `record`, so that record n of both belongs to the same envelope.
void WriteEnvelopeEntries(RandomFile& env_ndx, RandomFile& envny_ndx, int record,
                          const EnvelopeIndexEntry& this_year, const EnvelopeIndexEntry& next_year);

// A change of envelope number as envelope maintenance writes it, in this order: ENV.NDX record
// `record` as `entry` (its envelope and member numbers as changed, every other byte as read),
// ENVNY.NDX record `record` with the same envelope and member numbers and its own bytes 5-49
// unchanged (WriteEnvelopeEntries), then the member record at `member_record` with
// EnvelopeNumber the last four digits of the envelope ("0000" for a free entry, 10000). Nothing
// is compared with other entries: a number given twice stays for contribution entry to report.
// Throws RunTimeError on a file error; what was written before it stays.
void ChangeEnvelope(RandomFile& env_ndx, RandomFile& envny_ndx, const MemberFiles& members,
                    int record, const EnvelopeIndexEntry& entry, int member_record);

// One member of a membership written anew.
struct NewMember {
  MemberRecord Record;  // MemberNumber is set when written; EnvelopeNumber as given
  bool Present = true;  // MAS.NDX MemberPresent
  int Envelope = 0;     // 1..9999; 0: no envelope entry
  // The envelope's entries; EnvelopeNumber and MemberNumber are set when written.
  EnvelopeIndexEntry ThisYear;
  EnvelopeIndexEntry NextYear;

  // The pledges of this year (with `prepaid` and `frequency`) and of next year (nothing prepaid),
  // cents each, as ENV.NDX and ENVNY.NDX hold them. Throws FieldOverflow when one does not fit.
  void SetPledges(const std::array<int64_t, kPledgeCategories>& pledge,
                  const std::array<int64_t, kPledgeCategories>& prepaid,
                  const std::array<int64_t, kPledgeCategories>& next_year_pledge,
                  const std::string& frequency);
};

struct MembersWritten {
  int Members = 0;
  int Names = 0;      // NAM.NDX entries
  int Envelopes = 0;  // ENV.NDX entries, free ones included
  // The envelope number of ENV.NDX record i + 1 (kFreeEnvelope for a free entry).
  std::vector<int> EnvelopeOrder;
};

// A membership written anew one member at a time, for a writer that makes each member as it goes
// and keeps none: Add writes the member (WriteMember) and keeps only its name key and envelope
// entries; Finish writes NAM.NDX and the envelope indexes as WriteMembers does.
class MembershipWriter {
 public:
  MembershipWriter(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx)
      : files_(files), env_ndx_(env_ndx), envny_ndx_(envny_ndx) {}
  // Writes `member` as the next member number (1, 2, ...). Throws RunTimeError on a file error.
  void Add(NewMember member);
  // NAM.NDX in name-key order, ENV.NDX and ENVNY.NDX in envelope order, then `free_entries`
  // free entries; what was written. Throws RunTimeError on a file error.
  MembersWritten Finish(int free_entries = 0);

 private:
  const MemberFiles& files_;
  RandomFile& env_ndx_;
  RandomFile& envny_ndx_;
  int members_ = 0;
  std::vector<std::string> keys_;  // of member k at k - 1
  std::vector<int> envelopes_;     // the envelope number of each entry pair, in member order
  std::string entries_;            // each pair's ENV.NDX and ENVNY.NDX records, encoded
};

// Writes `members` into the open files, member k being members[k - 1]: each member (WriteMember),
// NAM.NDX entries 1, 2, ... in name-key order (equal keys in member order), ENV.NDX and ENVNY.NDX
// entries 1, 2, ... in envelope order (equal envelopes in member order), then `free_entries` free
// entries (envelope 10000) in both. Writes over what the files hold and cuts nothing off.
// Throws RunTimeError on a file error.
MembersWritten WriteMembers(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx,
                            const std::vector<NewMember>& members, int free_entries = 0);

// Gives member k of `keys` (member number -> NameKey) that key in NAM.NDX: its entry's key
// replaced, or a new entry for a member without one; then writes every entry back in key order
// (equal keys in the order they stood, new ones after them in member order). Records whose bytes
// do not change are not written. Throws RunTimeError on a file error.
void SetNameKeys(RandomFile& nam_ndx, const std::map<int, std::string>& keys);

// Adds `members` after the highest member number of MAS.NDX (member k of the list becoming
// number RecordCount() + k): each member (WriteMember), its NAM.NDX entry (SetNameKeys) and its
// envelope's entries after the last ENV.NDX and ENVNY.NDX records. The envelope indexes are then
// out of order until SortEnvelopeIndexes. Returns what was written; EnvelopeOrder is empty.
// Throws RunTimeError on a file error.
MembersWritten AddMembers(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx,
                          const std::vector<NewMember>& members);

// ---- one member's upkeep: the tool's `member --set`, `import-members --add` and the member screen

// `entry` as a member of a membership written anew or added: its record (a blank one of the file
// in use with every field of the entry), envelope and pledges. Throws FieldOverflow when a pledge
// does not fit.
NewMember NewMemberOf(const MemberEntry& entry, bool full_member_file);
// The attendance of `entry` as member `number`'s.
std::vector<Attendance> AttendanceOf(const MemberEntry& entry, int number);

// Members `entries` added after the highest member number, as one unit of work of `files`
// (which should keep a journal): each member record and MAS.NDX entry, its NAM.NDX entry in key
// order, its envelope's entries (ENV.NDX, ENVNY.NDX) and its attendance (ATTEND.DAT, the full
// member file only); then the envelope indexes are put back in envelope order. The caller has
// checked the entries against the members there (ReadExistingMembers). Throws Refusal when the
// member file holds records beyond MAS.NDX's last member, FieldOverflow when a value does not
// fit (nothing written), RunTimeError on a file error.
MembersWritten AddMemberEntries(FileSystem& files, const FileSet& set,
                                const std::vector<MemberEntry>& entries);

// Changes member `number`'s fields named in `names` to those of `entry`, as one unit of work of
// `files`: the member record, its NAM.NDX entry when a name changed, the pledges in the
// envelope's entries, a new envelope number as envelope maintenance takes it, and attendance
// added to ATTEND.DAT. Refused (a Refusal, nothing written): no such member; a name given twice;
// a new envelope while contributions are entered for the old one, or one another member has;
// pledges without an envelope. The envelope indexes are put back in envelope order after a new
// number. Throws RunTimeError on a file error.
void ChangeMemberFields(FileSystem& files, const FileSet& set, int number, const MemberEntry& entry,
                        const std::vector<std::string>& names);

}  // namespace pews
