// PEWCLOSE: started by name with the COMMON block from the contribution menu.
#include "common/program_frame.h"
#include "pewsetup/close_year_program.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "PEWCLOSE", pews::RunPewclose);
}
