// The bounds within which our decoding of a stream (one back end) lies
// beside the peer's with the same chroma up-sampling, for the end-to-end
// tests.
#ifndef RVXJ_TESTS_E2E_CLOSE_TO_PEER_H
#define RVXJ_TESTS_E2E_CLOSE_TO_PEER_H

#include <gtest/gtest.h>

#include "e2e/peer.h"

namespace e2e {

// Decodes jpg with our back end and the peer; expects our status, the same
// geometry, every sample within 2 (grey) or 3 (plane back end) or 4 (MCU back
// end, which replicates chroma), few samples more than 2 apart and a PSNR
// of at least 45 dB between the two.
inline void expectCloseToPeer(const std::vector<uint8_t>& jpg, int back, int expectedStatus = JC_OK) {
  SCOPED_TRACE(back == JC_BACK_MCU ? "MCU back end" : "plane back end");
  int st = -100;
  Img ours = ourDecode(jpg, back, &st);
  ASSERT_EQ(st, expectedStatus);
  Img theirs = peerDecode(jpg, back == JC_BACK_PLANE);
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  ASSERT_EQ(ours.channels, theirs.channels);
  EXPECT_LE(maxDiff(ours, theirs), ours.channels == 1 ? 2 : back == JC_BACK_PLANE ? 3 : 4);
  EXPECT_LE(double(countAbove(ours, theirs, 2)), (back == JC_BACK_PLANE ? 1e-3 : 3e-3) * double(ours.px.size()));
  EXPECT_GE(psnr(ours, theirs), 45.0);
}

}  // namespace e2e

#endif
