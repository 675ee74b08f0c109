// PEWENV: started by name with the COMMON block.
#include "common/program_frame.h"
#include "envelopes/pewenv.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "PEWENV", pews::RunPewenv); }
