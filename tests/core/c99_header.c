/* Compiled as strict C99: the public header must be valid C, and the version
 * record must read through a record declared here independently. */
#include <stdio.h>
#include <string.h>

#include "rvxj.h"

struct MyVersion {
  int major, minor, build, revision;
  char cpu[4];
  const char* name;
  const char* version;
  const char* date;
};

int main(void) {
  const struct MyVersion* v = (const struct MyVersion*)(const void*)rvxjGetLibVersion();
  RvxiRoiSize roi = {8, 8};
  int16_t dst[64];
  uint8_t src[64] = {0};
  int fails = 0;
  if ((const void*)v != (const void*)rvxjGetLibVersion()) fails++;
  if (v->major != 7 || v->minor != 0 || v->build != 205 || v->revision != 982) fails++;
  if (memcmp(v->cpu, "mx\0\0", 4) != 0) fails++;
  if (strcmp(v->name, "rvxjmx-7.0.dll") != 0) fails++;
  if (strcmp(v->version, "7.0 build 205.7") != 0) fails++;
  if (strcmp(v->date, "Jul 11 2010") != 0) fails++;
  if (rvxiSub128_JPEG_8u16s_C1R(src, 8, dst, 16, roi) != rvxStatusOk || dst[63] != -128) fails++;
  if (RVXJ_VERSION_MAJOR != 7 || RVXJ_VERSION_REVISION != 982) fails++;
  printf("%s\n", fails ? "FAILED" : "ok");
  return fails != 0;
}
