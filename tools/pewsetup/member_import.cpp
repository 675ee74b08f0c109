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
  // Each member made as it is written, so that the membership is not held twice; one that does
  // not fit (FieldOverflow) leaves the files in use as they were.
  MembershipWriter writer(m, *env, *envny);
  for (const SetupMember& s : members) writer.Add(NewMemberOf(s, full));
  const MembersWritten written = writer.Finish(free_entries);
  if (full) {
    // The attendance goes with the members it belongs to: a file of their days, or none.
    std::vector<Attendance> attended;
    for (size_t i = 0; i < members.size(); ++i) {
      for (const Attendance& a : AttendanceOf(members[i], static_cast<int>(i) + 1)) {
        attended.push_back(a);
      }
    }
    if (!attended.empty() || files.Exists(set.Data(kAttendDat))) {
      auto attend = replacement.Open(set.Data(kAttendDat), kAttendRecordLength);
      MarkAttendance(*attend, attended);
    }
  }
  m = MemberFiles{};
  env.reset();
  envny.reset();
  replacement.Commit();
  return MemberFilesWritten{written.Members, written.Envelopes};
}

}  // namespace pews
