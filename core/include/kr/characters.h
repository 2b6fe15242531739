#pragma once

#include <cstddef>
#include <string_view>

namespace kr {

// One character of UTF-8 text: a well-formed sequence of 1 to 4 bytes (no overlong form, no
// surrogate, nothing above U+10FFFF, nothing cut short), or else a single byte by itself.
struct Utf8Character {
  std::size_t length = 1;  // bytes
  char32_t codePoint = 0;  // the byte's own value when not `valid`
  bool valid = true;
};

// The character that starts at `pos`, which must lie inside `text`.
Utf8Character NextCharacter(std::string_view text, std::size_t pos);

// Number of characters of `text`: code points, and one for every byte that is no part of a
// well-formed sequence.
std::size_t CountCharacters(std::string_view text);

// The first `count` characters of `text` (as CountCharacters counts them), never part of one;
// all of it when it has no more.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

}  // namespace kr
