#pragma once

// Correlations of long complex sequences in O(n log n), through fast Fourier transforms in
// double precision: the rounding error of a sum stays below about 1e-15 * n * log2(n) times
// the largest magnitudes of the two sequences.

#include <complex>
#include <cstddef>
#include <vector>

namespace kr::detail {

using Complex = std::complex<double>;

struct SplitComplex {
  std::vector<double> re, im;
};

// Sums, over every pair added, of sum_k pattern[k] * text[k + s] for each shift s in 0..n-1
// (terms with k + s >= n left out), with neither sequence conjugated.
class Correlator {
 public:
  explicit Correlator(std::size_t n);

  // Both of length n; `sign` -1 subtracts the pair's correlation.
  void Add(const std::vector<Complex>& pattern, const std::vector<Complex>& text, int sign = 1) {
    Add([&](std::size_t k) { return pattern[k]; }, [&](std::size_t k) { return text[k]; }, sign);
  }
  // The same with the values given by position, so that no copy of n values is needed.
  template <class Pattern, class Text>
  void Add(Pattern pattern, Text text, int sign = 1) {
    Clear(a_);
    Clear(b_);
    // The pattern reversed: entry s + n - 1 of the convolution is the correlation at shift s.
    for (std::size_t k = 0; k < n_; ++k) {
      const Complex p = pattern(k), t = text(k);
      a_.re[n_ - 1 - k] = p.real();
      a_.im[n_ - 1 - k] = p.imag();
      b_.re[k] = t.real();
      b_.im[k] = t.imag();
    }
    AddTransformed(sign);
  }
  // The n sums; the correlator is spent.
  std::vector<Complex> Sums();

 private:
  void Clear(SplitComplex& a) const;
  void AddTransformed(int sign);

  std::size_t n_;
  std::size_t size_;    // a power of two, at least 2n - 1: no shift wraps around
  SplitComplex roots_;  // roots_[half + j] = exp(-i pi j / half)
  SplitComplex sum_, a_, b_;
};

}  // namespace kr::detail
