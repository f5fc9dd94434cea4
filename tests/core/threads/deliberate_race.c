/* A data race on purpose, for the ThreadSanitizer build: four OpenMP threads
 * add to one counter without synchronisation.  The test passes only when
 * ThreadSanitizer reports it, which shows that the set-up (clang's OpenMP
 * runtime with the Archer tool) sees races between the threads of a parallel
 * region, so that a race in the library would fail the stage too. */
#include <stdio.h>

int main(void) {
  static volatile int counter = 0;
  int i;
#pragma omp parallel for num_threads(4) schedule(static)
  for (i = 0; i < 4000; ++i) counter = counter + 1;
  printf("%d\n", counter);
  return 0;
}
