/*
 * Starts the shared program frame with RunPewcon as its body.
 */
#include "common/program_frame.h"
#include "contrib_entry/pewcon.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "PEWCON", pews::RunPewcon); }
