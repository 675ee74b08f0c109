// GIVLOG: started by name with the COMMON block.
#include "common/program_frame.h"
#include "selection_giving/givlog.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "GIVLOG", pews::RunGivlog); }
