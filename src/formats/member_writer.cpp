/*
 * Turns members in memory into fixed records of the member file and its index files. WriteMember
 * and WriteEnvelopeEntries do the single writes, and the batch functions decide the record
 * numbers. WriteMembers numbers from 1 and sorts in memory before writing the indexes, while
 * AddMembers continues after the existing records and leaves NAM.NDX to SetNameKeys. A member
 * number is a position in MAS.NDX, so the number in each index entry must agree with the order in
 * which members are written.
 */
#include "formats/member_writer.h"

#include <algorithm>
#include <numeric>

#include "formats/field_text.h"

namespace pews {

// Member 4 is at record 1 + 3 * 2 = 7 in the two-record file and at record 4 in the other. Numbers
// start at 1; 0 would give a record before the first.
int MemberRecordOf(int number, bool full_member_file) {
  return 1 + (number - 1) * (full_member_file ? 2 : 1);
}

// `record` is taken by value, so the number set here does not reach the caller's copy. Member 12
// is stored as "00012", whatever MemberNumber held before.
void WriteMember(const MemberFiles& files, int number, MemberRecord record, bool present) {
  const int at = MemberRecordOf(number, files.FullMemberFile);
  files.MasNdx->Put(number, MemberIndexEntry{present ? 1 : 0, at, "    0"}.Encode());
  record.MemberNumber = ZeroPadded(number, 5);
  WriteMemberRecord(files, at, record);
}

void WriteEnvelopeEntries(RandomFile& env_ndx, RandomFile& envny_ndx, int record,
                          const EnvelopeIndexEntry& this_year,
                          const EnvelopeIndexEntry& next_year) {
  env_ndx.Put(record, this_year.Encode());
  envny_ndx.Put(record, next_year.Encode());
}

void ChangeEnvelope(RandomFile& env_ndx, RandomFile& envny_ndx, const MemberFiles& members,
                    int record, const EnvelopeIndexEntry& entry, int member_record) {
  // Next year's entry is read before anything is written, so a failed read leaves all the files as
  // they were. Only the two numbers are carried over from `entry`; next year's pledges stay its
  // own.
  EnvelopeIndexEntry next_year = EnvelopeIndexEntry::Decode(envny_ndx.Get(record));
  next_year.EnvelopeNumber = entry.EnvelopeNumber;
  next_year.MemberNumber = entry.MemberNumber;
  WriteEnvelopeEntries(env_ndx, envny_ndx, record, entry, next_year);
  WriteMemberEnvelope(members, member_record, entry.EnvelopeNumber);
}

// The amounts are converted one category at a time, so when FieldOverflow is thrown the categories
// before it have already been replaced.
void NewMember::SetPledges(const std::array<int64_t, kPledgeCategories>& pledge,
                           const std::array<int64_t, kPledgeCategories>& prepaid,
                           const std::array<int64_t, kPledgeCategories>& next_year_pledge,
                           const std::string& frequency) {
  ThisYear.Frequency = frequency;
  NextYear.Frequency = frequency;
  for (int k = 0; k < kPledgeCategories; ++k) {
    ThisYear.Pledge[k] = PledgeText(pledge[k]);
    ThisYear.Prepaid[k] = PledgeText(prepaid[k]);
    NextYear.Pledge[k] = PledgeText(next_year_pledge[k]);
    NextYear.Prepaid[k] = PledgeText(0);
  }
}

void SetNameKeys(RandomFile& nam_ndx, const std::map<int, std::string>& keys) {
  const int count = nam_ndx.RecordCount();
  std::vector<NameIndexEntry> entries;
  // Keys are erased from this copy as entries take them, so what is left after the loop belongs to
  // members without an entry. If a member had two entries, only the first would get the new key.
  std::map<int, std::string> left = keys;
  for (int r = 1; r <= count; ++r) {
    NameIndexEntry e = NameIndexEntry::Decode(nam_ndx.Get(r));
    if (const auto key = left.find(e.MemberNumber); key != left.end()) {
      e.NameKey = key->second;
      left.erase(key);
    }
    entries.push_back(e);
  }
  // The map runs in member order and the sort is stable, so new entries with equal keys stay in
  // member order, behind the older ones.
  for (const auto& [member, key] : left) entries.push_back(NameIndexEntry{key, member});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NameIndexEntry& a, const NameIndexEntry& b) {
                     return a.NameKey < b.NameKey;
                   });
  // `entries` never has fewer items than the file has records, so no old record is left over at
  // the end. With three entries and a new one sorting second, record 1 is skipped and records 2 to
  // 4 are written where their bytes differ.
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string bytes = entries[i].Encode();
    const int record = static_cast<int>(i) + 1;
    // Records before `record` may be written already; this one still holds what it held.
    if (record > count || nam_ndx.Get(record) != bytes) nam_ndx.Put(record, bytes);
  }
}

MembersWritten AddMembers(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx,
                          const std::vector<NewMember>& members) {
  MembersWritten written;
  // Taken before the loop, because each WriteMember can lengthen MAS.NDX. With 40 records there,
  // the first new member is number 41.
  const int first = files.MasNdx->RecordCount() + 1;
  int envelope_record = env_ndx.RecordCount();
  std::map<int, std::string> keys;
  for (const NewMember& member : members) {
    const int number = first + written.Members++;
    WriteMember(files, number, member.Record, member.Present);
    keys[number] = NameKey(member.Record.LastName, member.Record.FirstName);
    // The name key is already noted above, so a member without an envelope still gets a NAM.NDX
    // entry.
    if (member.Envelope == 0) continue;
    EnvelopeIndexEntry this_year = member.ThisYear;
    EnvelopeIndexEntry next_year = member.NextYear;
    for (EnvelopeIndexEntry* entry : {&this_year, &next_year}) {
      entry->EnvelopeNumber = member.Envelope;
      entry->MemberNumber = number;
    }
    WriteEnvelopeEntries(env_ndx, envny_ndx, ++envelope_record, this_year, next_year);
    ++written.Envelopes;
  }
  // Called once for the whole batch, so NAM.NDX is read and sorted one time instead of once a
  // member.
  SetNameKeys(*files.NamNdx, keys);
  written.Names = static_cast<int>(keys.size());
  return written;
}

MembersWritten WriteMembers(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx,
                            const std::vector<NewMember>& members, int free_entries) {
  MembersWritten written;
  for (const NewMember& member : members) {
    ++written.Members;
    WriteMember(files, written.Members, member.Record, member.Present);
  }

  std::vector<std::string> keys;
  for (const NewMember& member : members) {
    keys.push_back(NameKey(member.Record.LastName, member.Record.FirstName));
  }
  // Sorts positions instead of members, since position i also gives member number i + 1. Keys C,
  // A, B give positions 1, 2, 0, so the entries name members 2, 3, 1.
  std::vector<int> by_name(members.size());
  std::iota(by_name.begin(), by_name.end(), 0);
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&keys](int a, int b) { return keys[a] < keys[b]; });
  for (const int i : by_name) {
    files.NamNdx->Put(++written.Names, NameIndexEntry{keys[i], i + 1}.Encode());
  }

  // Envelopes 7, 0, 3 give positions 2, 0: record 1 is envelope 3 of member 3 and record 2 is
  // envelope 7 of member 1.
  std::vector<int> by_envelope;
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].Envelope > 0) by_envelope.push_back(static_cast<int>(i));
  }
  std::stable_sort(by_envelope.begin(), by_envelope.end(),
                   [&members](int a, int b) { return members[a].Envelope < members[b].Envelope; });
  for (const int i : by_envelope) {
    EnvelopeIndexEntry this_year = members[i].ThisYear;
    EnvelopeIndexEntry next_year = members[i].NextYear;
    for (EnvelopeIndexEntry* entry : {&this_year, &next_year}) {
      entry->EnvelopeNumber = members[i].Envelope;
      entry->MemberNumber = i + 1;
    }
    WriteEnvelopeEntries(env_ndx, envny_ndx, ++written.Envelopes, this_year, next_year);
    written.EnvelopeOrder.push_back(members[i].Envelope);
  }
  // Free entries carry 10000, above the highest real envelope 9999, so writing them last keeps the
  // index in envelope order.
  for (int i = 0; i < free_entries; ++i) {
    WriteEnvelopeEntries(env_ndx, envny_ndx, ++written.Envelopes, EnvelopeIndexEntry{},
                         EnvelopeIndexEntry{});
    written.EnvelopeOrder.push_back(kFreeEnvelope);
  }
  return written;
}

}  // namespace pews
