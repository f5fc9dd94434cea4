// Constants of the irreversible 9/7 lifting (ISO/IEC 15444-1 Table F.4):
// alpha, beta, gamma, delta and the scale K, in the three arithmetics of the
// library's 9/7 code.
#ifndef RVXJ_JPEG2000_WT97_CONSTS_H
#define RVXJ_JPEG2000_WT97_CONSTS_H

#include <stdint.h>

namespace rvxj_wt {

// Single precision; each value is the float nearest to the decimal given.
// 1/K and delta/K are constants of their own: nothing is divided at run time.
namespace flt {
constexpr float kAlpha = -1.5861343f;
constexpr float kBeta = -0.052980117f;
constexpr float kGamma = 0.8829111f;
constexpr float kDelta = 0.44350687f;
constexpr float kK = 1.2301741f;
constexpr float kInvK = 0.8128931f;
constexpr float kDeltaOverK = 0.36052364f;
}  // namespace flt

// 14-bit fractions (the float constants times 16384, rounded): 2-D 16s tiles.
namespace fix14 {
constexpr int32_t kAlpha = -25987;
constexpr int32_t kBeta = -868;
constexpr int32_t kGamma = 14466;
constexpr int32_t kDelta = 7266;
constexpr int32_t kK = 20155;
constexpr int32_t kInvK = 13318;
}  // namespace fix14

// 16-bit fractions: the 1-D integer filters and the integer column steps.
namespace fix16 {
constexpr int64_t kAlpha = -103949;
constexpr int64_t kBeta = -3472;
constexpr int64_t kGamma = 57862;
constexpr int64_t kDelta = 29066;
constexpr int64_t kK = 80621;
constexpr int64_t kInvK = 53274;
constexpr int64_t kDeltaOverK = 23627;
}  // namespace fix16

}  // namespace rvxj_wt

#endif
