/* Prints the library's version record. */
#include <stdio.h>

#include "rvxj.h"

/* The values come from the library's own record at run time, not from constants in the header. */
int main(void) {
  const RvxLibVersion* v = rvxjGetLibVersion();
  printf("%s %d.%d.%d.%d (%s, cpu code \"%s\", built %s)\n", v->libraryName, v->versionMajor,
         v->versionMinor, v->buildNumber, v->buildRevision, v->versionText, v->cpuCode,
         v->buildDateText);
  return 0;
}
