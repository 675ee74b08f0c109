#pragma once
// PEWMBR's run: the person on the form and the state of one run.

#include <map>
#include <string>

#include "common/common_block.h"
#include "common/field_input.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "members/pewmbr.h"

namespace pews {

namespace pewmbr {

// The person on the form: the member as read, with the envelope's pledges shown beside it.
struct ShownMember {
  int Number = 0;  // 0: a person being added
  MemberRecord Record;
  // The pledge fields' texts as the form shows them (pledge1 .. prepaid3, frequency).
  std::map<std::string, std::string> Pledges;
};

// The state of one run of PEWMBR.
struct PewmbrRun {
  explicit PewmbrRun(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  std::string CDateName;  // the church's own kind of date
  FileSet Set;
  FieldInput Field;

  bool Full() const { return Set.FullMemberFile; }
  int Colour(int role) const { return Common.Colour(kSchemeEntry, role); }
};

}  // namespace pewmbr

}  // namespace pews
