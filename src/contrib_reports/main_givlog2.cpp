/*
 * Process entry point: hands the command line and RunGivlog2 to ProgramMain, whose result becomes
 * the exit code.
 */
#include "common/program_frame.h"
#include "contrib_reports/givlog2.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "GIVLOG2", pews::RunGivlog2);
}
