#include "correlation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

// The four quarters a butterfly loop touches never overlap; told so, the compiler vectorizes
// the loop.
#if defined(__GNUC__)
#define KR_RESTRICT __restrict__
#else
#define KR_RESTRICT
#endif

namespace kr::detail {
namespace {

// Real and imaginary parts in arrays of their own, which the compiler vectorizes.
void Assign(SplitComplex& a, std::size_t size) {
  a.re.assign(size, 0);
  a.im.assign(size, 0);
}

// roots[half + j] = exp(-i pi j / half) for every half up to size / 2.
SplitComplex RootTable(std::size_t size) {
  SplitComplex roots;
  Assign(roots, size);
  const std::size_t top = size / 2;
  // Each root of the largest level from its own angle, not by repeated products, which would
  // add up their rounding; the smaller levels take every second, fourth, ... of them.
  for (std::size_t j = 0; j < top; ++j) {
    const double angle = -std::numbers::pi * static_cast<double>(j) / static_cast<double>(top);
    roots.re[top + j] = std::cos(angle);
    roots.im[top + j] = std::sin(angle);
  }
  for (std::size_t half = top / 2; half >= 1; half /= 2)
    for (std::size_t j = 0; j < half; ++j) {
      roots.re[half + j] = roots.re[2 * half + 2 * j];
      roots.im[half + j] = roots.im[2 * half + 2 * j];
    }
  return roots;
}

struct Block {
  double* re;
  double* im;
};

// One level of the forward transform over a block of 2 half values.
void ForwardLevel(Block a, std::size_t half, const SplitComplex& roots) {
  double* KR_RESTRICT ur = a.re;
  double* KR_RESTRICT ui = a.im;
  double* KR_RESTRICT vr = a.re + half;
  double* KR_RESTRICT vi = a.im + half;
  const double* KR_RESTRICT wr = roots.re.data() + half;
  const double* KR_RESTRICT wi = roots.im.data() + half;
  for (std::size_t j = 0; j < half; ++j) {
    const double dr = ur[j] - vr[j], di = ui[j] - vi[j];
    ur[j] += vr[j];
    ui[j] += vi[j];
    vr[j] = dr * wr[j] - di * wi[j];
    vi[j] = dr * wi[j] + di * wr[j];
  }
}

// One level of the inverse transform, by the conjugate roots.
void InverseLevel(Block a, std::size_t half, const SplitComplex& roots) {
  double* KR_RESTRICT ur = a.re;
  double* KR_RESTRICT ui = a.im;
  double* KR_RESTRICT vr = a.re + half;
  double* KR_RESTRICT vi = a.im + half;
  const double* KR_RESTRICT wr = roots.re.data() + half;
  const double* KR_RESTRICT wi = roots.im.data() + half;
  for (std::size_t j = 0; j < half; ++j) {
    const double tr = vr[j] * wr[j] + vi[j] * wi[j], ti = vi[j] * wr[j] - vr[j] * wi[j];
    vr[j] = ur[j] - tr;
    vi[j] = ui[j] - ti;
    ur[j] += tr;
    ui[j] += ti;
  }
}

// The two smallest levels, whose roots are 1 and -i, in one sweep.
void ForwardSmallest(Block a, std::size_t size) {
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    double* r = a.re + i;
    double* m = a.im + i;
    // Level 2: (0, 2) by 1, (1, 3) by -i.
    const double r0 = r[0] + r[2], m0 = m[0] + m[2], r2 = r[0] - r[2], m2 = m[0] - m[2];
    const double r1 = r[1] + r[3], m1 = m[1] + m[3], r3 = m[1] - m[3], m3 = r[3] - r[1];
    // Level 1.
    r[0] = r0 + r1, m[0] = m0 + m1, r[1] = r0 - r1, m[1] = m0 - m1;
    r[2] = r2 + r3, m[2] = m2 + m3, r[3] = r2 - r3, m[3] = m2 - m3;
  }
}

void InverseSmallest(Block a, std::size_t size) {
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    double* r = a.re + i;
    double* m = a.im + i;
    // Level 1.
    const double r0 = r[0] + r[1], m0 = m[0] + m[1], r1 = r[0] - r[1], m1 = m[0] - m[1];
    const double r2 = r[2] + r[3], m2 = m[2] + m[3], r3 = r[2] - r[3], m3 = m[2] - m[3];
    // Level 2: (0, 2) by 1, (1, 3) by +i.
    r[0] = r0 + r2, m[0] = m0 + m2, r[2] = r0 - r2, m[2] = m0 - m2;
    r[1] = r1 - m3, m[1] = m1 + r3, r[3] = r1 + m3, m[3] = m1 - r3;
  }
}

// The two levels of a block of 4 q values, halves 2 q and q, in one sweep over memory.
void ForwardTwoLevels(Block a, std::size_t q, const SplitComplex& roots) {
  double* KR_RESTRICT r0 = a.re;
  double* KR_RESTRICT r1 = a.re + q;
  double* KR_RESTRICT r2 = a.re + 2 * q;
  double* KR_RESTRICT r3 = a.re + 3 * q;
  double* KR_RESTRICT i0 = a.im;
  double* KR_RESTRICT i1 = a.im + q;
  double* KR_RESTRICT i2 = a.im + 2 * q;
  double* KR_RESTRICT i3 = a.im + 3 * q;
  const double* KR_RESTRICT ar = roots.re.data() + 2 * q;  // the upper level's, j and q + j
  const double* KR_RESTRICT ai = roots.im.data() + 2 * q;
  const double* KR_RESTRICT br = roots.re.data() + q;  // the lower level's
  const double* KR_RESTRICT bi = roots.im.data() + q;
  for (std::size_t j = 0; j < q; ++j) {
    const double y0r = r0[j] + r2[j], y0i = i0[j] + i2[j];
    const double d2r = r0[j] - r2[j], d2i = i0[j] - i2[j];
    const double y2r = d2r * ar[j] - d2i * ai[j], y2i = d2r * ai[j] + d2i * ar[j];
    const double y1r = r1[j] + r3[j], y1i = i1[j] + i3[j];
    const double d3r = r1[j] - r3[j], d3i = i1[j] - i3[j];
    const double y3r = d3r * ar[q + j] - d3i * ai[q + j], y3i = d3r * ai[q + j] + d3i * ar[q + j];
    r0[j] = y0r + y1r, i0[j] = y0i + y1i;
    const double e1r = y0r - y1r, e1i = y0i - y1i;
    r1[j] = e1r * br[j] - e1i * bi[j], i1[j] = e1r * bi[j] + e1i * br[j];
    r2[j] = y2r + y3r, i2[j] = y2i + y3i;
    const double e3r = y2r - y3r, e3i = y2i - y3i;
    r3[j] = e3r * br[j] - e3i * bi[j], i3[j] = e3r * bi[j] + e3i * br[j];
  }
}

void InverseTwoLevels(Block a, std::size_t q, const SplitComplex& roots) {
  double* KR_RESTRICT r0 = a.re;
  double* KR_RESTRICT r1 = a.re + q;
  double* KR_RESTRICT r2 = a.re + 2 * q;
  double* KR_RESTRICT r3 = a.re + 3 * q;
  double* KR_RESTRICT i0 = a.im;
  double* KR_RESTRICT i1 = a.im + q;
  double* KR_RESTRICT i2 = a.im + 2 * q;
  double* KR_RESTRICT i3 = a.im + 3 * q;
  const double* KR_RESTRICT ar = roots.re.data() + 2 * q;
  const double* KR_RESTRICT ai = roots.im.data() + 2 * q;
  const double* KR_RESTRICT br = roots.re.data() + q;
  const double* KR_RESTRICT bi = roots.im.data() + q;
  for (std::size_t j = 0; j < q; ++j) {
    // The lower level in both halves, by the conjugate roots.
    const double t1r = r1[j] * br[j] + i1[j] * bi[j], t1i = i1[j] * br[j] - r1[j] * bi[j];
    const double y0r = r0[j] + t1r, y0i = i0[j] + t1i, y1r = r0[j] - t1r, y1i = i0[j] - t1i;
    const double t3r = r3[j] * br[j] + i3[j] * bi[j], t3i = i3[j] * br[j] - r3[j] * bi[j];
    const double y2r = r2[j] + t3r, y2i = i2[j] + t3i, y3r = r2[j] - t3r, y3i = i2[j] - t3i;
    // The upper level.
    const double u2r = y2r * ar[j] + y2i * ai[j], u2i = y2i * ar[j] - y2r * ai[j];
    r0[j] = y0r + u2r, i0[j] = y0i + u2i, r2[j] = y0r - u2r, i2[j] = y0i - u2i;
    const double u3r = y3r * ar[q + j] + y3i * ai[q + j], u3i = y3i * ar[q + j] - y3r * ai[q + j];
    r1[j] = y1r + u3r, i1[j] = y1i + u3i, r3[j] = y1r - u3r, i3[j] = y1i - u3i;
  }
}

// Blocks of this many values (two arrays of 32 KiB) are finished while they are in cache.
constexpr std::size_t kCachedBlock = 2048;

// Natural order in, bit-reversed order out: each block's top level, then its halves, so that
// the lower levels run within the cache.
void Forward(Block a, std::size_t size, const SplitComplex& roots) {
  if (size <= kCachedBlock) {
    for (std::size_t half = size / 2; half >= 4; half /= 2)
      for (std::size_t i = 0; i < size; i += 2 * half)
        ForwardLevel({a.re + i, a.im + i}, half, roots);
    if (size >= 4)
      ForwardSmallest(a, size);
    else if (size == 2)
      ForwardLevel(a, 1, roots);
    return;
  }
  if (size / 2 <= kCachedBlock) {
    ForwardLevel(a, size / 2, roots);
    Forward(a, size / 2, roots);
    Forward({a.re + size / 2, a.im + size / 2}, size / 2, roots);
    return;
  }
  const std::size_t q = size / 4;
  ForwardTwoLevels(a, q, roots);
  for (std::size_t i = 0; i < size; i += q) Forward({a.re + i, a.im + i}, q, roots);
}

// Bit-reversed order in, natural order out, without the division by the size.
void Inverse(Block a, std::size_t size, const SplitComplex& roots) {
  if (size <= kCachedBlock) {
    if (size >= 4)
      InverseSmallest(a, size);
    else if (size == 2)
      InverseLevel(a, 1, roots);
    for (std::size_t half = 4; half < size; half *= 2)
      for (std::size_t i = 0; i < size; i += 2 * half)
        InverseLevel({a.re + i, a.im + i}, half, roots);
    return;
  }
  if (size / 2 <= kCachedBlock) {
    Inverse(a, size / 2, roots);
    Inverse({a.re + size / 2, a.im + size / 2}, size / 2, roots);
    InverseLevel(a, size / 2, roots);
    return;
  }
  const std::size_t q = size / 4;
  for (std::size_t i = 0; i < size; i += q) Inverse({a.re + i, a.im + i}, q, roots);
  InverseTwoLevels(a, q, roots);
}

}  // namespace

Correlator::Correlator(std::size_t n)
    : n_(n), size_(std::bit_ceil(std::max<std::size_t>(2 * n, 2))), roots_(RootTable(size_)) {
  Assign(sum_, size_);
}

void Correlator::Clear(SplitComplex& a) const { Assign(a, size_); }

void Correlator::AddTransformed(int sign) {
  Forward({a_.re.data(), a_.im.data()}, size_, roots_);
  Forward({b_.re.data(), b_.im.data()}, size_, roots_);
  const double factor = sign;
  for (std::size_t i = 0; i < size_; ++i) {
    const double ar = a_.re[i], ai = a_.im[i], br = b_.re[i], bi = b_.im[i];
    sum_.re[i] += factor * (ar * br - ai * bi);
    sum_.im[i] += factor * (ar * bi + ai * br);
  }
}

std::vector<Complex> Correlator::Sums() {
  a_ = {};
  b_ = {};
  Inverse({sum_.re.data(), sum_.im.data()}, size_, roots_);
  const double scale = 1.0 / static_cast<double>(size_);
  std::vector<Complex> sums(n_);
  for (std::size_t s = 0; s < n_; ++s)
    sums[s] = {sum_.re[s + n_ - 1] * scale, sum_.im[s + n_ - 1] * scale};
  return sums;
}

}  // namespace kr::detail
