// pewsetup member N --set column=value ...: one member's fields changed by the column names of
// the import. The name index follows a changed name; a changed envelope goes as envelope
// maintenance takes it: refused while contributions hang on the envelope, the envelope
// indexes put back in envelope order after it.

#include <algorithm>
#include <ostream>

#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"
#include "pewsetup/import_command.h"
#include "pewsetup/member_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr const char* kUsage =
    "usage: pewsetup member N --set COLUMN=VALUE [COLUMN=VALUE ...] [--keep-case]\n";

bool Given(const std::vector<std::string>& columns, std::string_view name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// The columns kept in the envelope's entries rather than in the member record.
bool PledgeColumn(std::string_view name) {
  return name.starts_with("pledge") || name.starts_with("prepaid") ||
         name.starts_with("next_pledge") || name == "frequency";
}

// The given pledge columns of `s` written over this year's and next year's entries.
void StorePledges(const SetupMember& s, const std::vector<std::string>& columns,
                  EnvelopeIndexEntry& this_year, EnvelopeIndexEntry& next_year) {
  for (int k = 0; k < kPledgeCategories; ++k) {
    const std::string n = std::to_string(k + 1);
    if (Given(columns, "pledge" + n)) this_year.Pledge[k] = PledgeText(s.Pledge[k]);
    if (Given(columns, "prepaid" + n)) this_year.Prepaid[k] = PledgeText(s.Prepaid[k]);
    if (Given(columns, "next_pledge" + n)) next_year.Pledge[k] = PledgeText(s.NextYearPledge[k]);
  }
  if (Given(columns, "frequency")) {
    this_year.Frequency = s.Frequency.empty() ? " " : s.Frequency;
    next_year.Frequency = this_year.Frequency;
  }
}

struct Change {
  int Number = 0;
  std::vector<std::string> Columns;
  std::vector<std::string> Values;
  bool KeepCase = false;
};

// Checks and writes the change; the refusal as a Refusal, nothing written then.
void ChangeMember(FileSystem& files, const FileSet& set, const Change& change) {
  const ExistingMembers existing = ReadExistingMembers(files, set);
  const MemberFiles members = MemberFiles::Open(files, set);
  const std::optional<MemberIndexEntry> index = ReadMemberEntry(*members.MasNdx, change.Number);
  if (!index) {
    throw Refusal{"there is no member " + std::to_string(change.Number) + " (members 1 to " +
                  std::to_string(existing.Highest) + ")"};
  }
  SetupMember s;
  std::string refused;
  for (size_t i = 0; i < change.Columns.size(); ++i) {
    const std::string& column = change.Columns[i];
    std::optional<std::string> message;
    if (std::count(change.Columns.begin(), change.Columns.begin() + static_cast<long>(i), column)) {
      message = "given twice";
    } else {
      message = SetMemberColumn(s, column, change.Values[i], set.full_member_file,
                                change.KeepCase, existing.Highest);
    }
    if (message) refused += (refused.empty() ? "" : "; ") + column + ": " + *message;
  }
  if (!refused.empty()) throw Refusal{refused};

  MemberRecord record = ReadMemberRecord(members, index->MemberRecord);
  const int old_envelope = record.EnvelopeValue();
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  int env_record = 0;  // the ENV.NDX record of the member's envelope
  EnvelopeIndexEntry entry;
  for (int r = 1; r <= env->RecordCount() && old_envelope > 0 && env_record == 0; ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    if (e.EnvelopeNumber == old_envelope && e.MemberNumber == change.Number) {
      env_record = r;
      entry = e;
    }
  }
  if (old_envelope > 0 && env_record == 0) {
    throw Refusal{"member " + std::to_string(change.Number) + "'s envelope " +
                  std::to_string(old_envelope) + " has no ENV.NDX entry; run pewsetup check"};
  }
  const bool envelope_given = Given(change.Columns, "envelope");
  const int new_envelope = envelope_given ? s.Envelope : old_envelope;
  const bool pledges_given =
      std::any_of(change.Columns.begin(), change.Columns.end(), PledgeColumn);
  if (new_envelope != old_envelope) {
    if (env_record > 0 && entry.FirstContribution != 0) {
      throw Refusal{"contributions are entered for envelope " + std::to_string(old_envelope) +
                    (new_envelope == 0 ? " (cannot delete)" : " (cannot change)")};
    }
    if (new_envelope > 0 && existing.Envelopes.count(new_envelope) != 0) {
      throw Refusal{"envelope " + std::to_string(new_envelope) + " is member " +
                    std::to_string(existing.Envelopes.at(new_envelope)) + "'s"};
    }
  }
  if (pledges_given && new_envelope == 0) {
    throw Refusal{"member " + std::to_string(change.Number) +
                  " has no envelope: pledges are kept with the envelope (give envelope= too)"};
  }

  std::vector<std::string> record_columns;
  for (const std::string& c : change.Columns) {
    if (c != "envelope" && !PledgeColumn(c)) record_columns.push_back(c);
  }
  if (new_envelope != old_envelope) MarkEnvelopeSortDue(files, set);
  UnitOfWork unit(files);
  StoreMemberFields(s, record, &record_columns);
  WriteMemberRecord(members, index->MemberRecord, record);
  if (Given(change.Columns, "last_name") || Given(change.Columns, "first_name")) {
    SetNameKeys(*members.NamNdx, {{change.Number, NameKey(record.LastName, record.FirstName)}});
  }
  if (env_record > 0) {
    // The envelope's entries: pledges as given, then a new number as envelope maintenance
    // writes it (ENV.NDX, ENVNY.NDX, the member record).
    EnvelopeIndexEntry next_year = EnvelopeIndexEntry::Decode(envny->Get(env_record));
    StorePledges(s, change.Columns, entry, next_year);
    WriteEnvelopeEntries(*env, *envny, env_record, entry, next_year);
    if (new_envelope != old_envelope) {
      entry.EnvelopeNumber = new_envelope == 0 ? kFreeEnvelope : new_envelope;
      ChangeEnvelope(*env, *envny, members, env_record, entry, index->MemberRecord);
    }
  } else if (new_envelope > 0) {
    // A member without an envelope gets new entries, as the import gives them.
    NewMember n;
    n.SetPledges(s.Pledge, s.Prepaid, s.NextYearPledge, s.Frequency.empty() ? " " : s.Frequency);
    for (EnvelopeIndexEntry* e : {&n.ThisYear, &n.NextYear}) {
      e->EnvelopeNumber = new_envelope;
      e->MemberNumber = change.Number;
    }
    WriteEnvelopeEntries(*env, *envny, env->RecordCount() + 1, n.ThisYear, n.NextYear);
    WriteMemberEnvelope(members, index->MemberRecord, new_envelope);
  }
  unit.Commit();
  const int envelope_count = env->RecordCount();
  env.reset();
  envny.reset();
  if (new_envelope != old_envelope) SortEnvelopeIndexes(files, set, envelope_count);
}

}  // namespace

int RunMemberCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
  Change change;
  bool set_seen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i == 0) {
      if (a.empty() || a.size() > 5 || a.find_first_not_of("0123456789") != std::string::npos) {
        err << kUsage;
        return 2;
      }
      change.Number = std::stoi(a);
    } else if (a == "--set") {
      set_seen = true;
    } else if (a == "--keep-case") {
      change.KeepCase = true;
    } else if (const size_t equals = a.find('='); set_seen && equals != std::string::npos &&
                                                  equals > 0) {
      std::string column = a.substr(0, equals);
      std::transform(column.begin(), column.end(), column.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      change.Columns.push_back(column);
      change.Values.push_back(a.substr(equals + 1));
    } else {
      err << kUsage;
      return 2;
    }
  }
  if (change.Number == 0 || change.Columns.empty()) {
    err << kUsage;
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup member: " << error << "\n";
    return 1;
  }
  const std::unique_ptr<FileSystem> files = JournaledFiles(*installation);
  try {
    ChangeMember(*files, installation->Set, change);
  } catch (const Refusal& r) {
    err << "pewsetup member: " << r.message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup member: file error " << e.number << "\n";
    return 1;
  }
  out << "Member " << change.Number << ":";
  for (size_t i = 0; i < change.Columns.size(); ++i) {
    out << (i == 0 ? " " : ", ") << change.Columns[i];
  }
  out << " changed\n";
  return 0;
}

}  // namespace pews
