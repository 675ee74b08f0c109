// pewsprint: the PDF printer.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "pewsprint/pewsprint.h"

int main(int argc, char** argv) {
  // A file past the size the system allows is a failed write, reported as any other.
  ::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pews::print::PewsprintMain(args, std::cin, std::cerr);
}
