/*
 * Starts the retrieval through ProgramMain, passing kMayBeMissing for the data files.
 */
#include "archive/pewretc.h"
#include "common/program_frame.h"

int main(int argc, char** argv) {
  return pews::ProgramMain(argc, argv, "PEWRETC", pews::RunPewretc,
                           pews::DataFiles::kMayBeMissing);
}
