// pewsprint: the PDF printer.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "pewsprint/pewsprint.h"

// In a build with the leak checker: fontconfig keeps its font lists until the process ends.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

int main(int argc, char** argv) {
  // A file past the size the system allows is a failed write, reported as any other.
  ::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pews::print::PewsprintMain(args, std::cin, std::cerr);
}
