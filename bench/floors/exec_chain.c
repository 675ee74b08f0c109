/* The floor of a hop between programs: `exec_chain N` replaces itself N - 1 more times, each
   time with N one less, then ends with status 0. Three execs stand for PEWS, CONTRIB and PEWS
   again, without their work. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int left = atoi(argv[1]);
  if (left <= 1) return 0;
  char next[16];
  snprintf(next, sizeof next, "%d", left - 1);
  execl("/proc/self/exe", argv[0], next, (char*)NULL);
  return 1;
}
