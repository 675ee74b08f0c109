// PEWLST2: started by name with the COMMON block.
#include "common/program_frame.h"
#include "listing_display/pewlst2.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "PEWLST2", pews::RunPewlst2);
}
