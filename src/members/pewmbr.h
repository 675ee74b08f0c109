#pragma once
// PEWMBR, member upkeep (master menu item 6): a person found by member number or by name, shown
// on the member form; a person added (the next member number, the name and envelope indexes in
// order), changed on the form, moved to another household, or marked gone (status H with the
// termination date and type, the record and the contributions kept). Each save is one unit of
// work through the member writer, refused as `pewsetup member --set` refuses.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/field_input.h"
#include "formats/file_set.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "platform/machine.h"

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
  std::string CDateName;         // the church's own kind of date
  FileSet Set;
  FieldInput Field;

  bool Full() const { return Set.FullMemberFile; }
  int Colour(int role) const { return Common.Colour(kSchemeEntry, role); }
};

}  // namespace pewmbr

// The whole program: the find, the member form and its actions, until [ESC] at the find goes
// back to PEWS. No handler of its own: a run-time error goes on to the caller; a save is whole
// or not written (its unit of work).
void RunPewmbr(Machine& m, CommonBlock& common);

}  // namespace pews
