#pragma once
// GIVSTMT's run and its steps, one group of what the user sees per file: the option box
// (option_box.cpp), the printed statements (statement_run.cpp), the screen display
// (screen_display.cpp).

#include <memory>

#include "common/common_block.h"
#include "formats/member_files.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "statements/statement_settings.h"

namespace pews::givstmt {

inline constexpr int kHintRow = 25;  // [F1] hint, abort question, printer-fault line

// The data files, open for reading.
struct GivstmtFiles {
  std::unique_ptr<RandomFile> Accounts;
  std::unique_ptr<RandomFile> Memcon;
  std::unique_ptr<RandomFile> EnvNdx;
  MemberFiles Members;
};

struct GivstmtRun {
  CommonBlock& Common;
  StatementSettings Settings;
  GivstmtFiles Files;
};

// Paints the option box and runs its dialogue into run.settings (StatementOptions, the target,
// the address style, the message). False on [ESC].
bool RunOptionBox(Machine& m, GivstmtRun& run);
// Derives the selection, opens the output, arms [F1], prints the statement of every envelope of
// the range that is not skipped, and a form feed after the last.
void PrintStatements(Machine& m, GivstmtRun& run);
// One envelope after another on the screen until [ESC] at the envelope prompt.
void RunScreenDisplay(Machine& m, GivstmtRun& run);

}  // namespace pews::givstmt
