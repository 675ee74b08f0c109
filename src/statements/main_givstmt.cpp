/*
 * Starts GIVSTMT by handing the process arguments and RunGivstmt to ProgramMain.
 */
#include "common/program_frame.h"
#include "statements/givstmt.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "GIVSTMT", pews::RunGivstmt);
}
