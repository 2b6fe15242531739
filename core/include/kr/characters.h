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

// Where NextCharacter finds no valid character at `pos`: the bytes from there that a
// well-formed sequence could begin with, at least one. Writers that replace ill-formed UTF-8
// put one U+FFFD for them.
std::size_t IllFormedLength(std::string_view text, std::size_t pos);

// Number of characters of `text`: code points, and one for every byte that is no part of a
// well-formed sequence.
std::size_t CountCharacters(std::string_view text);

// The bytes at the start of `text` that are printable ASCII, 0x20 to 0x7E.
std::size_t PrintableAsciiLength(std::string_view text);

// True when every byte is printable ASCII: one byte is one character of one fixed advance, and
// nothing in it needs escaping for a terminal.
inline bool IsPrintableAscii(std::string_view text) {
  return PrintableAsciiLength(text) == text.size();
}

// Where to end a piece of at most `most` bytes (at least 4) of `text` so that no well-formed
// sequence is cut: text escaped piece by piece then gives the bytes of the whole.
std::size_t SplitPoint(std::string_view text, std::size_t most);

// The first `count` characters of `text` (as CountCharacters counts them), never part of one;
// all of it when it has no more.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

}  // namespace kr
