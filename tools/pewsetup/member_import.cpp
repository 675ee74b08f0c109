// The member and envelope files of an installation written anew from a list of members.

#include <algorithm>

#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"
#include "pewsetup/import_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/run_time_error.h"

namespace pews {

// Gathers from the installation's settings what the checks of a member's fields need. The
// contribution year becomes a number, and of the attendance kinds just their count is handed on.
FieldRules InstallationRules(const SetupInstallation& installation) {
  FieldRules rules;
  rules.FullMemberFile = installation.Set.FullMemberFile;
  rules.CodeCounts = installation.Settings.CodeCounts;
  rules.ContribYear = static_cast<int>(FieldValue(installation.Settings.ContribYear));
  rules.AttendanceKinds = static_cast<int>(installation.Settings.AttendanceKinds.size());
  return rules;
}

MemberFilesWritten AddMemberFiles(FileSystem& files, const FileSet& set,
                                  const std::vector<SetupMember>& members) {
  const MembersWritten written = AddMemberEntries(files, set, members);
  return MemberFilesWritten{written.Members, written.Envelopes};
}

MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries) {
  // The list is wrapped as a source that hands out one pointer at a time, so the overload below
  // does the work for both. The pointers lead into `members`, which outlives the call, and an
  // empty list gives null at once.
  size_t next = 0;
  return WriteMemberFiles(
      files, set,
      [&]() -> const SetupMember* { return next < members.size() ? &members[next++] : nullptr; },
      free_entries);
}

MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::function<const SetupMember*()>& next,
                                    int free_entries) {
  const bool full = set.FullMemberFile;
  FileReplacement replacement(files);
  MemberFiles m;
  m.FullMemberFile = full;
  m.MasNdx = replacement.Open(set.System(kMasNdx), kMasNdxRecordLength);
  m.NamNdx = replacement.Open(set.System(kNamNdx), kNamNdxRecordLength);
  m.MemberFile = replacement.Open(set.Data(full ? kMasflDat : kMasconDat),
                                  full ? kMasflRecordLength : kMasconRecordLength);
  auto env = replacement.Open(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny = replacement.Open(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  // Each member made as it is written; one that does not fit (FieldOverflow) leaves the files in
  // use as they were. The attendance goes with the members it belongs to.
  MembershipWriter writer(m, *env, *envny);
  std::vector<Attendance> attended;
  int number = 0;
  for (const SetupMember* s = next(); s != nullptr; s = next()) {
    writer.Add(NewMemberOf(*s, full));
    // Numbers count from 1 in the order given, so the first member's attendance is marked under 1.
    ++number;
    if (!full) continue;
    // The attendance must be taken before next() runs again, because `s` need not be valid after
    // that.
    for (const Attendance& a : AttendanceOf(*s, number)) attended.push_back(a);
  }
  const MembersWritten written = writer.Finish(free_entries);
  // With the full member file, an attendance file already there is replaced even when nobody
  // attended, or its old days would stand against the new member numbers. With no days and no such
  // file, none is made.
  if (full && (!attended.empty() || files.Exists(set.Data(kAttendDat)))) {
    // A file of the members' days, or none.
    auto attend = replacement.Open(set.Data(kAttendDat), kAttendRecordLength);
    MarkAttendance(*attend, attended);
  }
  // The open files are let go before Commit puts them in place under their real names. The writer
  // was given these same files, so it must not be used from here on.
  m = MemberFiles{};
  env.reset();
  envny.reset();
  replacement.Commit();
  return MemberFilesWritten{written.Members, written.Envelopes};
}

}  // namespace pews
