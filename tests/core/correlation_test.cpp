// Correlations against the sums written out, for lengths around the transform sizes, with
// pairs added and subtracted.

#include "correlation.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kr::detail {
namespace {

TEST(Correlator, SumsOfEveryShift) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> part(-3, 3);
  // Beyond 4,096 the transforms also take two levels per sweep, on blocks too large to cache.
  for (const std::size_t n : {1, 2, 3, 7, 8, 9, 64, 100, 257, 4097, 9000}) {
    Correlator correlator(n);
    std::vector<Complex> expected(n);
    for (const int sign : {1, -1, 1}) {
      std::vector<Complex> pattern(n), text(n);
      for (auto& x : pattern) x = {part(random), part(random)};
      for (auto& x : text) x = {part(random), part(random)};
      correlator.Add(pattern, text, sign);
      for (std::size_t s = 0; s < n; ++s)
        for (std::size_t k = 0; k + s < n; ++k)
          expected[s] += static_cast<double>(sign) * pattern[k] * text[k + s];
    }
    const std::vector<Complex> sums = correlator.Sums();
    ASSERT_EQ(sums.size(), n);
    for (std::size_t s = 0; s < n; ++s)
      EXPECT_LT(std::abs(sums[s] - expected[s]), 1e-9) << "n = " << n << ", shift " << s;
  }
}

}  // namespace
}  // namespace kr::detail
