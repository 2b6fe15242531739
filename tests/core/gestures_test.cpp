/*
 * Checks how a typed gesture history is cleaned, counted, summed up in a status line and compared
 * with the other hand's. Each test runs a table of raw strings through the functions of
 * kr/gestures.h and shares no state with the others. Two lengths must be kept apart: turns, which
 * are what normalizing leaves, and characters, which the status line and the comparison of hands
 * count.
 */
#include "kr/gestures.h"

#include <gtest/gtest.h>

#include <string>

namespace kr {
namespace {

TEST(Gestures, NormalizeAndCount) {
  const struct {
    // A std::string rather than a char pointer, which would end the embedded NUL case after its
    // "F".
    std::string raw;
    std::string normalized;
    // A full stop is dropped without counting here, while white space counts: "fp.s w" gives 1,
    // for its space.
    std::size_t illegal;
  } cases[] = {
      {"", "", 0},
      {"fp.s w", "FPSW", 1},
      {"B", "B", 0},
      {"b", "B", 0},
      {"F?>-#", "F?>-#", 0},
      {"x", "", 1},
      {"X", "", 1},
      {" \t\r\n", "", 4},
      {"cdpsw", "CDPSW", 0},
      {"...", "", 0},
      {"F\xE9P", "FP", 1},                // a Latin-1 byte, no UTF-8: one character
      {"W\xC3\xA9", "W", 1},              // a UTF-8 letter is one character
      {std::string("F\0P", 3), "FP", 1},  // an embedded NUL is just another byte
      {"fFpP?!", "FFPP?", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(NormalizeGestures(c.raw), c.normalized);
    EXPECT_EQ(CountIllegalGestures(c.raw), c.illegal);
    // "fp.s w" has six characters but only four turns, F, P, S and W.
    EXPECT_EQ(CountTurns(c.raw), c.normalized.size());
    // Normalizing is idempotent and leaves nothing illegal.
    EXPECT_EQ(NormalizeGestures(c.normalized), c.normalized);
    EXPECT_EQ(CountIllegalGestures(c.normalized), 0u);
  }
}

// A character is one turn, whatever its number of bytes in UTF-8.
TEST(Gestures, CharactersNotBytes) {
  const struct {
    const char* what;
    std::string raw;
    // Bytes that form no valid sequence count one each, so the cut-short pair between two "F"s
    // gives 2.
    std::size_t illegal;
    const char* status;
  } cases[] = {
      {"ASCII", "BFq", 1, "Left Hand: 3 gestures, 1 illegal"},
      {"2 bytes", "\xC3\xA4", 1, "Left Hand: 1 gesture, 1 illegal"},
      {"3 bytes", "\xE4\xB8\xAD", 1, "Left Hand: 1 gesture, 1 illegal"},
      {"4 bytes", "\xF0\x9F\x98\x80", 1, "Left Hand: 1 gesture, 1 illegal"},
      {"invalid bytes, one each", "\xFF\x80\xC0\xAF", 4, "Left Hand: 4 gestures, 4 illegal"},
      {"a sequence cut short",
       "F\xE4\xB8"
       "F",
       2, "Left Hand: 4 gestures, 2 illegal"},
      {"a surrogate", "\xED\xA0\x80", 3, "Left Hand: 3 gestures, 3 illegal"},
      {"mixed", "B\xC3\xA4P\xE4\xB8\xAD?\xF0\x9F\x98\x80.\xFF", 4,
       "Left Hand: 8 gestures, 4 illegal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CountIllegalGestures(c.raw), c.illegal);
    EXPECT_EQ(StatusLine("Left Hand", c.raw), c.status);
  }
  // "ä" is one character against "B"'s one, but illegal either way.
  EXPECT_FALSE(HistoriesConsistent("\xC3\xA4", "B"));
  EXPECT_FALSE(HistoriesConsistent("\xC3\xA4", "BB"));
}

TEST(Gestures, StatusLine) {
  const struct {
    const char* label;
    std::string raw;
    // The total includes dropped and illegal characters: "B.F xyz" gives 7, of which the space, x,
    // y and z are illegal. The illegal part is left out at zero.
    const char* line;
  } cases[] = {
      {"Left Hand", "B", "Left Hand: 1 gesture"},
      {"Left Hand", "", "Left Hand: 0 gestures"},
      {"Left Hand", "BFq", "Left Hand: 3 gestures, 1 illegal"},
      {"Right Hand", "BFP", "Right Hand: 3 gestures"},
      {"Right Hand", "x", "Right Hand: 1 gesture, 1 illegal"},
      {"Right Hand", "B.F xyz", "Right Hand: 7 gestures, 4 illegal"},
      {"Left Hand", std::string(1234, 'F'), "Left Hand: 1234 gestures"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusLine(c.label, c.raw), c.line) << c.raw;
}

TEST(Gestures, HistoriesConsistent) {
  const struct {
    const char* left;
    const char* right;
    // True needs equal character counts and no illegal character in either hand, so "x" against
    // "y" fails despite equal lengths.
    bool consistent;
  } cases[] = {
      {"B", "B", true},     {"BFP", "BF", false}, {"BFq", "BFP", false},
      {"", "", true},       {"B.F", "BFF", true},  // the full stop counts in the length
      {"bfp", "BFP", true}, {"x", "y", false},    {"BF", "B F", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HistoriesConsistent(c.left, c.right), c.consistent) << c.left << " / " << c.right;
}

}  // namespace
}  // namespace kr
