// pewsetup: the installation tool.
#include <iostream>
#include <string>
#include <vector>

#include "pewsetup/commands.h"

// Passes the words after the program name to PewsetupMain and returns its result as the exit
// status.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pews::PewsetupMain(args, std::cout, std::cerr);
}
