// PEWMBR: started by name with the COMMON block.
#include "common/program_frame.h"
#include "members/pewmbr.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "PEWMBR", pews::RunPewmbr); }
