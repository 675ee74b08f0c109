#pragma once
// The listing selection's fields: a layout text RRCCTKMLLPPPP[tag] read into the shared
// field descriptor, and the answer of one field.

#include <string>
#include <string_view>

#include "common/field_input.h"
#include "listing/pewlst_steps.h"

namespace pews::pewlst {

// One field as its layout text gives it. On screen: keep the texts that make them.
//   1-2 row - 1   3-4 column of the first character - 1   5-7 T.K   8 "1": a date "__/__/__"
//   9-10 characters   11-14 P: fewest characters for [ENTER]; its tenths digit d also takes
//   [ENTER] at position d   15- tag: "AGE", a code category ("OCCU" ...) or nothing
struct FieldLayout {
  int Row = 0;     // of the field
  int Column = 0;  // of its first character
  int T = 0;       // 0 digits, 1 letters, 2 any key
  int K = 0;       // with T 0: 2 date, 7 code range; with T 1: 1 marital, 3 status letters
  bool DateTemplate = false;
  int Length = 0;
  double Minimum = 0;
  std::string Tag;
};
FieldLayout ReadFieldLayout(std::string_view layout);

// How the field ended (kTyped, kAbandoned or kHelp) and what was typed.
struct CodedAnswer {
  FieldEnd End = FieldEnd::kTyped;
  std::string Text;  // what was typed, without the "/" of a date
};

// Reads the field of `layout` at its place (the template is already on the screen).
CodedAnswer EnterCoded(Machine& m, PewlstRun& run, std::string_view layout);

// The count of codes of a category in CodeCounts: "OCCU" 1-2, "GEOG" 3-4, "TALE" 5-6, "INTE"
// 7-8, "TYPE" 11-12, "GROU" 13-14, "MEMB" (membership types) 21-22; 0 for anything else.
int CodeCount(const CommonBlock& common, std::string_view category);

}  // namespace pews::pewlst
