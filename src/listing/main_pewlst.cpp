// PEWLST: started by name with the COMMON block.
#include "common/program_frame.h"
#include "listing/pewlst.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "PEWLST", pews::RunPewlst); }
