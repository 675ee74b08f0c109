/*
 * Hands RunPewcht to ProgramMain, whose result becomes the exit code.
 */
#include "accounts/pewcht.h"
#include "common/program_frame.h"

int main(int argc, char** argv) { return pews::ProgramMain(argc, argv, "PEWCHT", pews::RunPewcht); }
