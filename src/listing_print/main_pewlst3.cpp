// PEWLST3: started by name with the COMMON block.
#include "common/program_frame.h"
#include "listing_print/pewlst3.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "PEWLST3", pews::RunPewlst3);
}
