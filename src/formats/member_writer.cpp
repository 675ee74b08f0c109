/*
 * Writes members and their envelopes into the fixed-record files, either as a membership written
 * anew or as changes to one that is there. Both paths put each member down through WriteMember.
 * They part over the indexes: MembershipWriter gathers name keys and encoded envelope entries and
 * writes them already sorted in Finish, while AddMembers merges names through SetNameKeys and
 * appends envelopes unsorted. AddMemberEntries and ChangeMemberFields wrap such changes in a
 * UnitOfWork: they make their refusals first, write, commit, and then sort the envelope indexes if
 * envelope numbers were added or changed. Throughout, ENV.NDX and ENVNY.NDX are kept in step by
 * record number.
 */
#include "formats/member_writer.h"

#include <algorithm>
#include <numeric>

#include "formats/envelope_sort.h"
#include "formats/field_text.h"

namespace pews {

int MemberRecordOf(int number, bool full_member_file) {
  return 1 + (number - 1) * (full_member_file ? 2 : 1);
}

// The same computed position goes into the MAS.NDX entry and is used for the write, so the index
// points at the record just written. The caller's `record` is modified: its MemberNumber becomes
// the padded number, such as "00012" for 12.
void WriteMember(const MemberFiles& files, int number, MemberRecord& record, bool present) {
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
  // Next year's entry is read back so that its own pledges survive; only the two numbers are taken
  // from `entry`.
  EnvelopeIndexEntry next_year = EnvelopeIndexEntry::Decode(envny_ndx.Get(record));
  next_year.EnvelopeNumber = entry.EnvelopeNumber;
  next_year.MemberNumber = entry.MemberNumber;
  WriteEnvelopeEntries(env_ndx, envny_ndx, record, entry, next_year);
  WriteMemberEnvelope(members, member_record, entry.EnvelopeNumber);
}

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
    // Next year's prepaid amounts are written as zero rather than left as they were, so a reused
    // NewMember carries none over.
    NextYear.Prepaid[k] = PledgeText(0);
  }
}

void SetNameKeys(RandomFile& nam_ndx, const std::map<int, std::string>& keys) {
  // Taken before anything is written, since it later tells records that can be compared from those
  // still to be appended.
  const int count = nam_ndx.RecordCount();
  std::vector<NameIndexEntry> entries;
  // Shrinks as members are found, so what remains after the loop are the members without an entry.
  // If a member has two entries, only the first gets the new key.
  std::map<int, std::string> left = keys;
  for (int r = 1; r <= count; ++r) {
    NameIndexEntry e = NameIndexEntry::Decode(nam_ndx.Get(r));
    if (const auto key = left.find(e.MemberNumber); key != left.end()) {
      e.NameKey = key->second;
      left.erase(key);
    }
    entries.push_back(e);
  }
  for (const auto& [member, key] : left) entries.push_back(NameIndexEntry{key, member});
  // Stability is what keeps equal keys in their earlier order. The new entries were appended in
  // map order, that is by member number, so they follow the old ones with the same key.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NameIndexEntry& a, const NameIndexEntry& b) {
                     return a.NameKey < b.NameKey;
                   });
  // With keys A, C, D on file and B added, record 1 is unchanged and skipped, records 2 and 3 are
  // rewritten as B and C, and record 4 is appended without being read first.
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
  // Read once before the first write, because each member added lengthens MAS.NDX. With 40 entries
  // there, the list becomes members 41, 42 and so on.
  const int first = files.MasNdx->RecordCount() + 1;
  int envelope_record = env_ndx.RecordCount();
  std::map<int, std::string> keys;
  for (const NewMember& member : members) {
    const int number = first + written.Members++;
    // A copy, because WriteMember sets MemberNumber in the record it is given and the caller's
    // list is const.
    MemberRecord record = member.Record;
    WriteMember(files, number, record, member.Present);
    keys[number] = NameKey(member.Record.LastName, member.Record.FirstName);
    // Such a member still has its record, MAS.NDX entry and name key, but takes up no envelope
    // record.
    if (member.Envelope == 0) continue;
    EnvelopeIndexEntry this_year = member.ThisYear;
    EnvelopeIndexEntry next_year = member.NextYear;
    for (EnvelopeIndexEntry* entry : {&this_year, &next_year}) {
      entry->EnvelopeNumber = member.Envelope;
      entry->MemberNumber = number;
    }
    // One counter, started from the length of ENV.NDX, numbers the records of both files, which
    // keeps each pair on the same record.
    WriteEnvelopeEntries(env_ndx, envny_ndx, ++envelope_record, this_year, next_year);
    ++written.Envelopes;
  }
  // Done once for the whole list, so NAM.NDX is read and sorted a single time however many members
  // are added.
  SetNameKeys(*files.NamNdx, keys);
  written.Names = static_cast<int>(keys.size());
  return written;
}

// The member is taken by value, so the numbers set in its record and entries stay in this copy.
void MembershipWriter::Add(NewMember member) {
  keys_.push_back(NameKey(member.Record.LastName, member.Record.FirstName));
  WriteMember(files_, ++members_, member.Record, member.Present);
  if (member.Envelope > 0) {
    // This year's entry is appended first and next year's directly after it. Finish finds them by
    // that order and by the fixed record length, so both must hold.
    for (EnvelopeIndexEntry* entry : {&member.ThisYear, &member.NextYear}) {
      entry->EnvelopeNumber = member.Envelope;
      entry->MemberNumber = members_;
      entries_ += entry->Encode();
    }
    // Grows only together with a pair in `entries_`, so its positions count envelopes, not
    // members: if members 1 and 3 have envelopes, member 3's is at position 1.
    envelopes_.push_back(member.Envelope);
  }
}

MembersWritten MembershipWriter::Finish(int free_entries) {
  MembersWritten written;
  written.Members = members_;
  std::vector<int> by_name(keys_.size());
  // Positions are sorted instead of the keys themselves, because position i also gives the member
  // number, i + 1. Keys SMITH, ADAMS sort to positions 1, 0, so NAM.NDX record 1 names member 2
  // and record 2 names member 1.
  std::iota(by_name.begin(), by_name.end(), 0);
  std::stable_sort(by_name.begin(), by_name.end(),
                   [this](int a, int b) { return keys_[a] < keys_[b]; });
  for (const int i : by_name) {
    files_.NamNdx->Put(++written.Names, NameIndexEntry{keys_[i], i + 1}.Encode());
  }

  std::vector<int> by_envelope(envelopes_.size());
  std::iota(by_envelope.begin(), by_envelope.end(), 0);
  std::stable_sort(by_envelope.begin(), by_envelope.end(),
                   [this](int a, int b) { return envelopes_[a] < envelopes_[b]; });
  const std::string_view entries(entries_);
  for (const int i : by_envelope) {
    // As WriteEnvelopeEntries writes them: record n of both indexes for the same envelope.
    const size_t at = 2 * kEnvNdxRecordLength * static_cast<size_t>(i);
    ++written.Envelopes;
    env_ndx_.Put(written.Envelopes, entries.substr(at, kEnvNdxRecordLength));
    envny_ndx_.Put(written.Envelopes,
                   entries.substr(at + kEnvNdxRecordLength, kEnvNdxRecordLength));
    written.EnvelopeOrder.push_back(envelopes_[i]);
  }
  // Free entries need no sorting: their number, 10000, lies above the highest envelope number,
  // 9999, so at the end they are already in order.
  for (int i = 0; i < free_entries; ++i) {
    WriteEnvelopeEntries(env_ndx_, envny_ndx_, ++written.Envelopes, EnvelopeIndexEntry{},
                         EnvelopeIndexEntry{});
    written.EnvelopeOrder.push_back(kFreeEnvelope);
  }
  return written;
}

MembersWritten WriteMembers(const MemberFiles& files, RandomFile& env_ndx, RandomFile& envny_ndx,
                            const std::vector<NewMember>& members, int free_entries) {
  MembershipWriter writer(files, env_ndx, envny_ndx);
  for (const NewMember& member : members) writer.Add(member);
  return writer.Finish(free_entries);
}

namespace {

bool Given(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The given pledge fields of `s` written over this year's and next year's entries.
void StorePledges(const MemberEntry& s, const std::vector<std::string>& names,
                  EnvelopeIndexEntry& this_year, EnvelopeIndexEntry& next_year) {
  // The names count from 1 and the arrays from 0, so "pledge1" is Pledge[0]. A field that is not
  // named keeps the text already in the entry, even where `s` holds a zero for it.
  for (int k = 0; k < kPledgeCategories; ++k) {
    const std::string n = std::to_string(k + 1);
    if (Given(names, "pledge" + n)) this_year.Pledge[k] = PledgeText(s.Pledge[k]);
    if (Given(names, "prepaid" + n)) this_year.Prepaid[k] = PledgeText(s.Prepaid[k]);
    if (Given(names, "next_pledge" + n)) next_year.Pledge[k] = PledgeText(s.NextYearPledge[k]);
  }
  if (Given(names, "frequency")) {
    // An empty frequency is stored as one blank, and both years share the one value.
    this_year.Frequency = s.Frequency.empty() ? " " : s.Frequency;
    next_year.Frequency = this_year.Frequency;
  }
}

}  // namespace

std::vector<Attendance> AttendanceOf(const MemberEntry& entry, int number) {
  std::vector<Attendance> attended = entry.Attended;
  for (Attendance& a : attended) a.MemberNumber = number;
  return attended;
}

NewMember NewMemberOf(const MemberEntry& s, bool full) {
  NewMember n{MemberRecord::Blank(full), true, 0, {}, {}};
  // The null list selects every field of the entry; ChangeMemberFields passes a list of names
  // instead.
  StoreMemberFields(s, n.Record, nullptr);
  n.Envelope = s.Envelope;
  n.SetPledges(s.Pledge, s.Prepaid, s.NextYearPledge, s.Frequency.empty() ? " " : s.Frequency);
  return n;
}

MembersWritten AddMemberEntries(FileSystem& files, const FileSet& set,
                                const std::vector<MemberEntry>& entries) {
  std::vector<NewMember> members;
  bool with_envelopes = false;
  // All members are built before a file is opened, so a pledge that does not fit throws while
  // nothing has been written.
  for (const MemberEntry& s : entries) {
    members.push_back(NewMemberOf(s, set.FullMemberFile));
    with_envelopes = with_envelopes || s.Envelope > 0;
  }
  MembersWritten written;
  int envelope_count = 0;
  {
    const MemberFiles m = MemberFiles::Open(files, set);
    auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    auto envny = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
    const int first = m.MasNdx->RecordCount() + 1;
    // The last record the known members may occupy is one before the next member's. With 40
    // members in the two-record file the next starts at 81, so more than 80 records is refused;
    // adding would write over the extra ones.
    if (m.MemberFile->RecordCount() > MemberRecordOf(first, set.FullMemberFile) - 1) {
      throw Refusal{m.MemberFile->Name() + " holds records beyond member " +
                    std::to_string(first - 1) + " of MAS.NDX; run pewsetup check"};
    }
    std::vector<Attendance> attended;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Uses the numbering AddMembers will repeat, first plus position; the two agree because
      // nothing is added to MAS.NDX in between.
      for (const Attendance& a : AttendanceOf(entries[i], first + static_cast<int>(i))) {
        attended.push_back(a);
      }
    }
    // New envelopes stand at the end of ENV.NDX until the sort after the unit.
    if (with_envelopes) MarkEnvelopeSortDue(files, set);
    UnitOfWork unit(files);
    written = AddMembers(m, *env, *envny, members);
    if (set.FullMemberFile && !attended.empty()) {
      MarkAttendance(*files.OpenRandom(set.Data(kAttendDat), kAttendRecordLength), attended);
    }
    unit.Commit();
    // Counted after the additions and carried out of the block, whose end releases the open index
    // files before the sort.
    envelope_count = env->RecordCount();
  }
  if (with_envelopes) SortEnvelopeIndexes(files, set, envelope_count);
  return written;
}

void ChangeMemberFields(FileSystem& files, const FileSet& set, int number, const MemberEntry& s,
                        const std::vector<std::string>& names) {
  const ExistingMembers existing = ReadExistingMembers(files, set);
  const MemberFiles members = MemberFiles::Open(files, set);
  const std::optional<MemberIndexEntry> index = ReadMemberEntry(*members.MasNdx, number);
  if (!index) {
    throw Refusal{"there is no member " + std::to_string(number) + " (members 1 to " +
                  std::to_string(existing.Highest) + ")"};
  }
  // Each name is compared only with those before it, so the second of a pair is the one reported.
  for (size_t i = 0; i < names.size(); ++i) {
    if (std::count(names.begin(), names.begin() + static_cast<long>(i), names[i]) != 0) {
      throw Refusal{names[i] + ": given twice"};
    }
  }
  MemberRecord record = ReadMemberRecord(members, index->MemberRecord);
  const int old_envelope = record.EnvelopeValue();
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  int env_record = 0;  // the ENV.NDX record of the member's envelope
  EnvelopeIndexEntry entry;
  // Both numbers must match, since one envelope number can stand in more than one entry. The scan
  // does not rely on the index being sorted, and reads nothing for a member without an envelope.
  for (int r = 1; r <= env->RecordCount() && old_envelope > 0 && env_record == 0; ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    if (e.EnvelopeNumber == old_envelope && e.MemberNumber == number) {
      env_record = r;
      entry = e;
    }
  }
  if (old_envelope > 0 && env_record == 0) {
    throw Refusal{"member " + std::to_string(number) + "'s envelope " +
                  std::to_string(old_envelope) + " has no ENV.NDX entry; run pewsetup check"};
  }
  const bool envelope_given = Given(names, "envelope");
  // Without "envelope" among the names the old number stands, whatever `s` holds. A named envelope
  // of 0 means the member gives it up.
  const int new_envelope = envelope_given ? s.Envelope : old_envelope;
  const bool pledges_given = std::any_of(names.begin(), names.end(), PledgeField);
  if (new_envelope != old_envelope) {
    // Entered contributions block only a change of number; pledges can still be changed under the
    // same envelope.
    if (env_record > 0 && entry.FirstContribution != 0) {
      throw Refusal{"contributions are entered for envelope " + std::to_string(old_envelope) +
                    (new_envelope == 0 ? " (cannot delete)" : " (cannot change)")};
    }
    if (new_envelope > 0 && existing.Envelopes.count(new_envelope) != 0) {
      throw Refusal{"envelope " + std::to_string(new_envelope) + " is member " +
                    std::to_string(existing.Envelopes.at(new_envelope)) + "'s"};
    }
  }
  // Tests the envelope as it will be, so pledges given together with envelope 0 are refused as
  // well.
  if (pledges_given && new_envelope == 0) {
    throw Refusal{"member " + std::to_string(number) +
                  " has no envelope: pledges are kept with the envelope (give envelope= too)"};
  }

  std::vector<std::string> record_names;
  // The envelope and pledges are held back from the record's fields because they are written
  // below, with the envelope's entries.
  for (const std::string& c : names) {
    if (c != "envelope" && !PledgeField(c)) record_names.push_back(c);
  }
  // A new envelope number puts ENV.NDX out of order until the sort after the unit.
  if (new_envelope != old_envelope) MarkEnvelopeSortDue(files, set);
  UnitOfWork unit(files);
  StoreMemberFields(s, record, &record_names);
  // Has to come before the envelope is written: `record` still carries the old envelope number and
  // would put it back over the new one.
  WriteMemberRecord(members, index->MemberRecord, record);
  if (Given(names, "last_name") || Given(names, "first_name")) {
    // The key is made from the updated record, not from `s`, so changing just the first name keeps
    // the last name on file.
    SetNameKeys(*members.NamNdx, {{number, NameKey(record.LastName, record.FirstName)}});
  }
  if (env_record > 0) {
    // The envelope's entries: pledges as given, then a new number as envelope maintenance
    // writes it (ENV.NDX, ENVNY.NDX, the member record).
    EnvelopeIndexEntry next_year = EnvelopeIndexEntry::Decode(envny->Get(env_record));
    StorePledges(s, names, entry, next_year);
    // Written before any change of number, because ChangeEnvelope reads next year's entry back
    // from the file and would otherwise lose the new pledges.
    WriteEnvelopeEntries(*env, *envny, env_record, entry, next_year);
    if (new_envelope != old_envelope) {
      // Giving up an envelope removes no record: the entry stays in place, marked with the free
      // number.
      entry.EnvelopeNumber = new_envelope == 0 ? kFreeEnvelope : new_envelope;
      ChangeEnvelope(*env, *envny, members, env_record, entry, index->MemberRecord);
    }
  } else if (new_envelope > 0) {
    // A member without an envelope gets new entries, as the import gives them.
    NewMember n;
    // There is no earlier entry to preserve, so all amounts come from `s`, named or not.
    n.SetPledges(s.Pledge, s.Prepaid, s.NextYearPledge, s.Frequency.empty() ? " " : s.Frequency);
    for (EnvelopeIndexEntry* e : {&n.ThisYear, &n.NextYear}) {
      e->EnvelopeNumber = new_envelope;
      e->MemberNumber = number;
    }
    WriteEnvelopeEntries(*env, *envny, env->RecordCount() + 1, n.ThisYear, n.NextYear);
    WriteMemberEnvelope(members, index->MemberRecord, new_envelope);
  }
  if (set.FullMemberFile && Given(names, "attendance") && !s.Attended.empty()) {
    MarkAttendance(*files.OpenRandom(set.Data(kAttendDat), kAttendRecordLength),
                   AttendanceOf(s, number));
  }
  unit.Commit();
  // Counted while the file is still open and after a possible append; both indexes are then
  // released before the sort.
  const int envelope_count = env->RecordCount();
  env.reset();
  envny.reset();
  if (new_envelope != old_envelope) SortEnvelopeIndexes(files, set, envelope_count);
}

}  // namespace pews
