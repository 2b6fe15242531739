#include "escape.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kr::cli {
namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  EscapeControls(text, out);
  return out;
}

std::string Json(std::string_view text) {
  std::string out;
  AppendJsonString(text, out);
  return out;
}

// nlohmann/json's string, as kr-analyze's JSON was written with it.
std::string LibraryJson(std::string_view text) {
  return nlohmann::ordered_json(std::string(text))
      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Texts of the pieces that matter to both escapes: every kind of byte, well-formed and
// ill-formed UTF-8, sequences cut short and the bytes around the ranges' edges.
std::string RandomText(std::mt19937& random, std::size_t most) {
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
  for (std::size_t n = random() % (most + 1); n > 0; --n)
    text += kPieces[random() % kPieces.size()];
  return text;
}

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

TEST(AppendJsonString, TheLibrarysBytes) {
  const std::vector<std::string> cases = {
      "",
      "Magic Missile",
      "\"quoted\" and \\back\\slashed/",
      "\b\f\n\r\t",
      std::string("\0\x01\x1f\x7f", 4),
      "\xc2\x9b \xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80",
      "\xff",      // a stray byte
      "\xe4\xb8",  // a sequence cut short at the end
      "\xe4\xb8"
      "A",                     // and before ASCII
      "\xe4\xb8\xe4\xb8\xad",  // and before the next sequence
      "\xe0\x80\xaf",          // overlong: the second byte is out of range
      "\xed\xa0\x80",          // a surrogate
      "\xf4\x90\x80\x80",      // above U+10FFFF
      "\xc0\xaf\xc1\xbf",
      "\x80\xbf\x80",  // continuation bytes alone
      "\xf0\x9f\x98",  // four bytes cut short
  };
  for (const std::string& text : cases) EXPECT_EQ(Json(text), LibraryJson(text)) << text;

  std::mt19937 random(19);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(random, 12);
    ASSERT_EQ(Json(text), LibraryJson(text)) << ::testing::PrintToString(text);
  }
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
}  // namespace kr::cli
