// The version record: constant data, one instance, never written.
#include "core/own.h"

namespace {
constexpr RvxLibVersion kVersion = {
    7, 0, 205, 982, {'m', 'x', '\0', '\0'}, "rvxjmx-7.0.dll", "7.0 build 205.7", "Jul 11 2010",
};
}  // namespace

RVXJ_EXPORT const RvxLibVersion* rvxjGetLibVersion(void) { return &kVersion; }
