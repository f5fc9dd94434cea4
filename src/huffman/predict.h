// Lossless JPEG predictors: the kernels behind the exported functions, with
// no argument checks (the caller has checked pointers, width >= 1, the
// precision 2..16, Pt >= 0 and the predictor 1..7).
#ifndef RVXJ_HUFFMAN_PREDICT_H
#define RVXJ_HUFFMAN_PREDICT_H

#include <stdint.h>

#include "rvxj.h"

RvxStatus ownrj_DiffPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                             int precision, int pointTransform);
RvxStatus ownrj_ReconstructPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                                    int precision, int pointTransform);
RvxStatus ownrj_DiffPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                        int16_t* pDst, int width, int predictor);
RvxStatus ownrj_ReconstructPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                               int16_t* pDst, int width, int predictor);

#endif
