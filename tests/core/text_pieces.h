/*
 * Turns a text into its JSON string, and strings together pieces from a fixed table to make
 * awkward random texts. The caller owns the random generator and each draw advances it, so the
 * same seed and the same order of calls give the same texts on every run. Between calls nothing
 * else is shared but the table, which is built once and then only read.
 */
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kr/json_string.h"

namespace kr::testing {

// The JSON string of `text`, quotes included.
inline std::string Json(std::string_view text) {
  // Starts empty because the result is just what AppendJsonString puts into it, with nothing of an
  // earlier text in front.
  std::string out;
  AppendJsonString(text, out);
  return out;
}

// Texts of the pieces that matter to both escapes: every kind of byte, well-formed and
// ill-formed UTF-8, sequences cut short and the bytes around the ranges' edges.
inline std::string RandomText(std::mt19937& random, std::size_t most) {
  // The NUL is built by its length, because a plain "\0" literal would be read as a C string and
  // give an empty piece. Pieces are joined with nothing between them, so two fragments can also
  // meet in a well-formed sequence, as "\xc2" followed by "\x80" does.
  static const std::vector<std::string> kPieces = {"a",
                                                   "Z",
                                                   " ",
                                                   "~",
                                                   "\"",
                                                   "\\",
                                                   "/",
                                                   "\n",
                                                   "\r",
                                                   "\t",
                                                   "\b",
                                                   "\f",
                                                   std::string(1, '\0'),
                                                   "\x1b",
                                                   "\x07",
                                                   "\x1f",
                                                   "\x7f",
                                                   "\xc2\x80",
                                                   "\xc2\x9b",
                                                   "\xc2\x9f",
                                                   "\xc2\xa0",
                                                   "\xc3\xa9",
                                                   "\xdf\xbf",
                                                   "\xe0\xa0\x80",
                                                   "\xe0\x9f\x80",
                                                   "\xe4\xb8\xad",
                                                   "\xed\x9f\xbf",
                                                   "\xed\xa0\x80",
                                                   "\xef\xbf\xbd",
                                                   "\xf0\x90\x80\x80",
                                                   "\xf0\x8f\xbf\xbf",
                                                   "\xf4\x8f\xbf\xbf",
                                                   "\xf4\x90\x80\x80",
                                                   "\xf0\x9f\x98\x80",
                                                   "\x80",
                                                   "\x9b",
                                                   "\xbf",
                                                   "\xc0",
                                                   "\xc1\xbf",
                                                   "\xc2",
                                                   "\xe4",
                                                   "\xe4\xb8",
                                                   "\xf0",
                                                   "\xf0\x9f",
                                                   "\xf0\x9f\x98",
                                                   "\xf5",
                                                   "\xf8",
                                                   "\xfe",
                                                   "\xff"};
  std::string text;
  // The count is drawn once, before the pieces, and runs from 0 to `most`, so an empty text can
  // come up. `most` counts pieces, not bytes: pieces have up to four bytes, so 3 allows 12 bytes.
  // It must stay below the largest std::size_t, where `most + 1` wraps to 0 and the remainder is
  // undefined.
  for (std::size_t n = random() % (most + 1); n > 0; --n)
    text += kPieces[random() % kPieces.size()];
  return text;
}

}  // namespace kr::testing
