#pragma once

// Shared by the fuzz targets: a broken invariant ends the run at once, so that the fuzzer
// keeps the input, as it does for a crash.

#include <cstdio>
#include <cstdlib>

#define KR_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::kr::fuzz::Broken(#condition, __FILE__, __LINE__))

namespace kr::fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace kr::fuzz
