#include "kr/escape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kr/characters.h"
#include "kr/json_string.h"
#include "text_pieces.h"

namespace kr {
namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  EscapeControls(text, out);
  return out;
}

using kr::testing::Json;
using kr::testing::RandomText;

TEST(EscapeControls, ControlsAreEscapedAndTheRestKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Magic Missile", "Magic Missile"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a title-setting sequence
      {"\x1b[2J", "\\x1b[2J"},
      {"two\nlines", "two\nlines"},  // the line feed stays
      {"\r\t", "\\x0d\\x09"},
      {std::string("\0", 1), "\\x00"},
      {"\x7f", "\\x7f"},
      {"\xC2\x9B"
       "31m",
       "\\u009b31m"},  // C1 CSI in UTF-8
      {"\xC2\x85\xC2\x9F", "\\u0085\\u009f"},
      {"\x9B"
       "31m",
       "\\x9b31m"},  // a stray byte an 8-bit terminal takes as CSI
      {"\x80\x9F", "\\x80\\x9f"},
      {"\xA0\xFF", "\xA0\xFF"},  // other stray bytes are no controls
      {"\xC2\xA0 \xC3\xA4 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "\xC2\xA0 \xC3\xA4 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"\xE2\x80\x8F", "\xE2\x80\x8F"},  // a format character, no control
      {"\\x1b", "\\x1b"},                // text that only looks like an escape
      // Long runs of plain text around the escapes, as the pages have them.
      {"Summon Fire Elemental \x1b Wall of Ice \x1b",
       "Summon Fire Elemental \\x1b Wall of Ice \\x1b"},
      {"0123456789abcdef\x07"
       "0123456789abcdef\xc2\x9b",
       "0123456789abcdef\\x07"
       "0123456789abcdef\\u009b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.text;
  std::string out = "kept ";
  EscapeControls("\x1b", out);
  EXPECT_EQ(out, "kept \\x1b");  // appended
}

// A name stays on its line: its line feeds are escaped as well, and the rest as for page text.
TEST(EscapedName, OneLineWithControlsEscaped) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"turn7.txt", "turn7.txt"},
      {"\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
      {"two\nlines.txt", "two\\x0alines.txt"},
      {"\n\n", "\\x0a\\x0a"},
      {"Schlacht \xD0\x96.txt", "Schlacht \xD0\x96.txt"},
      {"bad\xFF\xFE.txt", "bad\xFF\xFE.txt"},  // no controls: left for the display to show
      {"\xC2\x9B"
       "1m\x9B",
       "\\u009b1m\\x9b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedName(c.name), c.shown) << c.name;
}

// The writer escapes long texts piece by piece, each ending where SplitPoint says: the pieces'
// escapes make the whole text's.
TEST(SplitPoint, PiecesEscapeAsTheWhole) {
  std::mt19937 random(18);
  for (int i = 0; i < 5000; ++i) {
    const std::string text = RandomText(random, 40);
    for (const std::size_t most : {4, 5, 7, 16}) {
      std::string controls, json;
      for (std::string_view rest = text; !rest.empty();) {
        const std::size_t piece = SplitPoint(rest, most);
        ASSERT_GT(piece, 0u);
        ASSERT_LE(piece, most);
        EscapeControls(rest.substr(0, piece), controls);
        AppendJsonStringPart(rest.substr(0, piece), json);
        rest.remove_prefix(piece);
      }
      ASSERT_EQ(controls, Escaped(text)) << ::testing::PrintToString(text) << " by " << most;
      ASSERT_EQ("\"" + json + "\"", Json(text)) << ::testing::PrintToString(text) << " by " << most;
    }
  }
  EXPECT_EQ(SplitPoint("abc", 4), 3u);  // what fits is taken whole
}

}  // namespace
}  // namespace kr
