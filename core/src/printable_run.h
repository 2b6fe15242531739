#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kr::detail {

// How many bytes at the start of `text` are printable ASCII (0x20 to 0x7E) and, with `kJson`,
// neither '"' nor '\\': most text is, and is copied as it is. Read eight bytes at a time.
template <bool kJson>
std::size_t PrintableRun(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // Whether any byte of `word` is below n, or above n, for n up to 0x7F; exact as a whole.
  const auto below = [](std::uint64_t word, std::uint64_t n) {
    return ((word - kOnes * n) & ~word & kHighs) != 0;
  };
  const auto above = [](std::uint64_t word, std::uint64_t n) {
    return (((word + kOnes * (127 - n)) | word) & kHighs) != 0;
  };
  const auto plain = [](unsigned char c) {
    return c >= 0x20 && c <= 0x7E && (!kJson || (c != '"' && c != '\\'));
  };
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, 8);
    if (below(word, 0x20) || above(word, 0x7E)) break;
    if (kJson && (below(word ^ (kOnes * '"'), 1) || below(word ^ (kOnes * '\\'), 1))) break;
  }
  while (pos < text.size() && plain(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

}  // namespace kr::detail
