// Principal-axis solver: the Golub-Reinsch singular value decomposition of a
// small single-precision matrix (Householder bidiagonalisation, accumulation
// of the right-hand transformations, implicit-shift QR on the bidiagonal
// matrix).  Only the singular values and the right singular vectors are
// formed.  Stored elements are single precision; scales, norms, dot
// products, reciprocals, the shift and the rotation coefficients are formed
// in double.
#include <math.h>

#include "texture/texture.h"

namespace {

constexpr int kMaxCols = 4;
constexpr int kMaxRows = 16;

// sqrt(a^2 + b^2) without overflow.
inline double hyp(double a, double b) {
  const double p = fabs(a), q = fabs(b);
  if (p > q) return p * sqrt(1.0 + (q / p) * (q / p));
  if (q != 0.0) return q * sqrt(1.0 + (p / q) * (p / q));
  return 0.0;
}

// Householder vector of the len values of x, in place: x is scaled by
// 1 / sum|x_k|, then x_0 -= g with g = -sign(x_0) |x|.  Returns false (the
// reflection is the identity) when x is all zero; otherwise gives the new
// diagonal value scale * g and 1 / h, h = x_0 g - |x|^2.
bool householder(float* x, int len, double& diag, double& invH) {
  double scale = 0.0;
  for (int k = 0; k < len; ++k) scale += fabs((double)x[k]);
  if (scale == 0.0) return false;
  const double inv = 1.0 / scale;
  double s = 0.0;
  for (int k = 0; k < len; ++k) {
    x[k] = (float)(x[k] * inv);
    s += (double)x[k] * x[k];
  }
  const double f = x[0];
  const double g = f >= 0.0 ? -sqrt(s) : sqrt(s);
  const double h = f * g - s;
  x[0] = (float)(f - g);
  invH = 1.0 / h;
  diag = scale * g;
  return true;
}

}  // namespace

// n columns (at most 4), m rows (at most 16) of `a`, rows `lda` floats apart
// (overwritten); w receives the n singular values in descending order and,
// when v is given, row i of v (rows `ldv` floats apart) the right singular
// vector of w[i].
void ownrj_PrincipalAxis_32f(int n, int m, float* a, int lda, float* w, float* v, int ldv) {
  if (n < 1 || n > kMaxCols || m < 1 || m > kMaxRows || !a || !w) return;
  float e[kMaxCols];
  ownrj_Zero_32f(w, n);
  ownrj_Zero_32f(e, n);
  auto A = [&](int r, int c) -> float& { return a[(ptrdiff_t)r * lda + c]; };

  // Householder vectors of the right reflections, kept for the accumulation.
  float rowVec[kMaxCols][kMaxCols] = {};
  double rowInvH[kMaxCols] = {};
  bool rowRefl[kMaxCols] = {};

  for (int i = 0; i < n && i < m; ++i) {
    // Left reflection of column i over rows i..m-1.
    {
      float x[kMaxRows];
      const int len = m - i;
      for (int k = 0; k < len; ++k) x[k] = A(i + k, i);
      double diag, invH;
      if (householder(x, len, diag, invH)) {
        // All dot products in one pass over the rows, then the update.
        double t[kMaxCols] = {};
        for (int k = 0; k < len; ++k)
          for (int j = i + 1; j < n; ++j) t[j] += (double)A(i + k, j) * x[k];
        for (int j = i + 1; j < n; ++j) t[j] *= invH;
        for (int k = 0; k < len; ++k)
          for (int j = i + 1; j < n; ++j) A(i + k, j) = (float)(A(i + k, j) + t[j] * x[k]);
        w[i] = (float)diag;
      }
    }
    // Right reflection of row i over columns i+1..n-1.
    if (i + 1 < n) {
      float* y = rowVec[i];
      const int len = n - i - 1;
      for (int k = 0; k < len; ++k) y[k] = A(i, i + 1 + k);
      double diag, invH;
      if (householder(y, len, diag, invH)) {
        for (int j = i + 1; j < m; ++j) {
          double t = 0.0;
          for (int k = 0; k < len; ++k) t += (double)A(j, i + 1 + k) * y[k];
          t *= invH;
          for (int k = 0; k < len; ++k) A(j, i + 1 + k) = (float)(A(j, i + 1 + k) + t * y[k]);
        }
        e[i + 1] = (float)diag;
        rowInvH[i] = invH;
        rowRefl[i] = true;
      }
    }
  }

  // Accumulation: work(k, j) becomes, column by column, the right singular vectors.
  float work[kMaxCols][kMaxCols];
  if (v) {
    for (int i = n - 1; i >= 0; --i) {
      if (rowRefl[i]) {
        const float* y = rowVec[i];
        for (int j = i + 1; j < n; ++j) {
          double s = 0.0;
          for (int k = i + 1; k < n; ++k) s += (double)y[k - i - 1] * work[k][j];
          s *= rowInvH[i];
          for (int k = i + 1; k < n; ++k) work[k][j] = (float)(work[k][j] + s * y[k - i - 1]);
        }
      }
      for (int j = i + 1; j < n; ++j) work[i][j] = work[j][i] = 0.0f;
      work[i][i] = 1.0f;
    }
    for (int i = 0; i < n; ++i) {
      ownrj_Zero_32f(v + (ptrdiff_t)i * ldv, n);
      for (int k = 0; k < n; ++k) v[(ptrdiff_t)i * ldv + k] = work[k][i];
    }
  }
  auto V = [&](int r, int c) -> float& { return v[(ptrdiff_t)r * ldv + c]; };

  // Diagonalisation of the bidiagonal matrix (w on the diagonal, e above it).
  double anorm = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = fabs((double)w[i]) + fabs((double)e[i]);
    anorm = t > anorm ? t : anorm;
  }
  const double tol = anorm * 1.1920928955078125e-07;  // 2^-23
  bool stopped = false;
  for (int k = n - 1; k >= 0 && !stopped; --k) {
    for (int its = 0;; ++its) {
      int l = k;
      bool cancel = false;
      for (; l >= 0; --l) {
        // e[0] is always 0, so the scan ends by l = 0; the test on l keeps
        // w[l - 1] inside the array whatever the values.
        if (l == 0 || fabs((double)e[l]) <= tol) break;
        if (fabs((double)w[l - 1]) <= tol) {
          cancel = true;
          break;
        }
      }
      if (cancel) {
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * e[i];
          e[i] = (float)(c * e[i]);
          if (tol + fabs(f) == tol) break;
          const double g = w[i];
          const double h = hyp(f, g);
          w[i] = (float)h;
          c = g / h;
          s = -f / h;
        }
      }
      const double z0 = w[k];
      if (l == k) {
        if (z0 < 0.0) {
          w[k] = (float)-z0;
          if (v)
            for (int j = 0; j < n; ++j) V(k, j) = -V(k, j);
        }
        break;
      }
      if (its == 30) {
        stopped = true;  // no convergence: the values stand as they are
        break;
      }
      // Shift from the bottom 2x2 minor.
      double x = w[l], y = w[k - 1], g = e[k - 1], h = e[k], z = z0;
      double f = ((((z + g) / h) * ((g - z) / y) + y / h) - h / y) * 0.5;
      g = hyp(f, 1.0);
      f = (x - z * (z / x)) + (h / x) * (y / (f + (f >= 0.0 ? g : -g)) - h);
      // QR sweep.
      double c = 1.0, s = 1.0;
      for (int j = l; j < k; ++j) {
        const int i = j + 1;
        g = e[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = hyp(f, h);
        e[j] = (float)z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y = y * c;
        if (v)
          for (int t = 0; t < n; ++t) {
            const double vj = V(j, t), vi = V(i, t);
            V(j, t) = (float)(c * vj + s * vi);
            V(i, t) = (float)(c * vi - s * vj);
          }
        z = hyp(f, h);
        w[j] = (float)z;
        if (z != 0.0) {
          c = f / z;
          s = h / z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
      }
      e[l] = 0.0f;
      e[k] = (float)f;
      w[k] = (float)x;
    }
  }

  // Descending order, the vectors alongside.
  for (int i = 0; i < n; ++i) {
    int best = i;
    for (int j = i + 1; j < n; ++j)
      if (w[j] > w[best]) best = j;
    if (best != i) {
      const float t = w[i];
      w[i] = w[best];
      w[best] = t;
      if (v)
        for (int c = 0; c < n; ++c) {
          const float u = V(i, c);
          V(i, c) = V(best, c);
          V(best, c) = u;
        }
    }
  }
}
