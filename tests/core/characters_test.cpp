/*
 * Checks how text is cut into UTF-8 characters, with NextCharacter as the base: it decodes at a
 * byte position and reports length, code point and validity. Counting and taking the first
 * characters must agree with its cuts, where an invalid byte is a character of its own.
 * IllFormedLength measures the same bad spots differently, by how many bytes one replacement
 * character covers. The scan for printable ASCII is compared with a plain loop over random texts.
 */
#include "kr/characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kr {
namespace {

// The text cut into characters: their lengths in bytes, "!" after an invalid byte.
std::string Cuts(std::string_view text) {
  std::string out;
  // Each step moves on by the reported length, so a length of zero would never end the loop. An
  // invalid byte counts 1 and reading resumes right behind it: E4 C3 A4 gives "1! 2", the stray
  // lead byte and then a whole two-byte character.
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Character c = NextCharacter(text, pos);
    if (!out.empty()) out += ' ';
    out += std::to_string(c.length) + (c.valid ? "" : "!");
    pos += c.length;
  }
  return out;
}

TEST(Characters, WellFormedSequencesAndStrayBytes) {
  const struct {
    const char* what;
    // A string rather than a char pointer, so that a text can hold a NUL: built with an explicit
    // length, "\0F" keeps both bytes.
    std::string text;
    const char* cuts;
    char32_t first;  // the first character's code point, or its byte when invalid
  } cases[] = {
      {"ASCII", "BF?", "1 1 1", U'B'},
      {"a NUL is a character", std::string("\0F", 2), "1 1", 0},
      {"2 bytes", "\xC3\xA4", "2", U'\u00E4'},
      {"3 bytes", "\xE4\xB8\xAD", "3", U'\u4E2D'},
      {"4 bytes", "\xF0\x9F\x98\x80", "4", U'\U0001F600'},
      {"lowest and highest of each length", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", "2 2 3 3",
       0x80},
      {"the last code point", "\xF4\x8F\xBF\xBF", "4", 0x10FFFF},
      {"C1 control U+009B", "\xC2\x9B", "2", 0x9B},
      {"lone continuation byte", "\x80", "1!", 0x80},
      {"Latin-1 byte", "F\xE9P", "1 1! 1", U'F'},
      {"overlong 2 bytes", "\xC0\xAF", "1! 1!", 0xC0},
      {"overlong 2 bytes, C1 lead", "\xC1\xBF", "1! 1!", 0xC1},
      {"overlong 3 bytes", "\xE0\x80\xAF", "1! 1! 1!", 0xE0},
      {"overlong 4 bytes", "\xF0\x8F\xBF\xBF", "1! 1! 1! 1!", 0xF0},
      {"surrogate", "\xED\xA0\x80", "1! 1! 1!", 0xED},
      {"last before the surrogates", "\xED\x9F\xBF", "3", 0xD7FF},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "1! 1! 1! 1!", 0xF4},
      {"no lead byte above F4", "\xF5\x80\x80\x80", "1! 1! 1! 1!", 0xF5},
      {"FF", "\xFF", "1!", 0xFF},
      {"cut short at the end", "\xE4\xB8", "1! 1!", 0xE4},
      {"cut short by ASCII",
       "\xE4\xB8"
       "F",
       "1! 1! 1", 0xE4},
      {"cut short by a new lead byte", "\xE4\xC3\xA4", "1! 2", 0xE4},
      {"third byte no continuation", "\xF0\x9F\x41\x80", "1! 1! 1 1!", 0xF0},
      {"mixed",
       "B\xC3\xA4\xE4\xB8\xAD"
       "F\xFF",
       "1 2 3 1 1!", U'B'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cuts(c.text), c.cuts);
    // For an invalid byte this is the byte's unsigned value, so a lone 80 must come out as 0x80
    // and not as a sign-extended number.
    EXPECT_EQ(NextCharacter(c.text, 0).codePoint, c.first);
    std::size_t count = 0;
    // The cuts are separated by single spaces, so there is one more character than spaces: "1 1!
    // 1" has two spaces and three characters. This holds for non-empty texts only, hence the
    // separate check of the empty one after the loop.
    for (const char* p = c.cuts; *p; ++p) count += *p == ' ';
    EXPECT_EQ(CountCharacters(c.text), count + 1);
  }
  EXPECT_EQ(CountCharacters(""), 0u);
}

// What one U+FFFD stands for where NextCharacter finds no valid character.
TEST(Characters, IllFormedLengthIsTheLongestPossibleStart) {
  // Lengths here can exceed NextCharacter's single byte. E4 B8 at the end is two invalid
  // characters there but one start of 2 bytes here, while in E0 80 AF the 80 can't follow E0, so
  // only 1 byte counts.
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"\x80", 1},          // a continuation byte alone
      {"\xFF", 1},          // no lead byte
      {"\xC0\xAF", 1},      // overlong: C0 begins nothing
      {"\xC2", 1},          // cut short at the end
      {"\xE4\xB8", 2},      // likewise, after two bytes
      {"\xF0\x9F\x98", 3},  // and after three
      {"\xE4\xB8"
       "F",
       2},                      // cut short by ASCII
      {"\xE4\xC3\xA4", 1},      // by a new lead byte
      {"\xF0\x9F\x41\x80", 2},  // its third byte no continuation
      {"\xE0\x80\xAF", 1},      // overlong: the second byte out of range
      {"\xED\xA0\x80", 1},      // a surrogate
      {"\xF4\x90\x80\x80", 1},  // above U+10FFFF
      {"\xF0\x90\x80", 3},      // the lowest four-byte start, cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    ASSERT_FALSE(NextCharacter(c.text, 0).valid);
    EXPECT_EQ(IllFormedLength(c.text, 0), c.length);
  }
  // The length counts from the given position, not from the start of the text: behind the F lie
  // two bytes.
  EXPECT_EQ(IllFormedLength("F\xE4\xB8", 1), 2u);
}

// Printable ASCII read eight bytes at a time must stop where a byte-by-byte reading stops.
TEST(Characters, PrintableAsciiLength) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {" ~", 2},
      {"Summon Fire Elemental", 21},
      {"0123456789abcdef\x07", 16},
      {"0123456\x7f", 7},
      {"\x1f", 0},
      {"abcdefgh\xC3\xA9", 8},
      {std::string("abc\0", 4), 3},
      {"\"\\", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(PrintableAsciiLength(c.text), c.length);
    // An empty text counts as printable, since its length 0 equals its size.
    EXPECT_EQ(IsPrintableAscii(c.text), c.length == c.text.size());
  }
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  // Holds both neighbours of each edge of the range, 1F beside 20 and 7E beside 7F, and bytes with
  // the high bit set.
  const char bytes[] = {'a', ' ', '~', '\x1f', '\x7f', '\x80', '\xff', '\0', '\x20', '\x7e'};
  for (int i = 0; i < 5000; ++i) {
    // Lengths run from 0 to 39, which gives zero to four full blocks of eight and every possible
    // remainder.
    std::string text(random() % 40, 'x');
    for (char& c : text)
      if (random() % 8 == 0) c = bytes[random() % std::size(bytes)];
    // The reference reading. It works whether char is signed or not: 80 is either negative and
    // fails the lower bound, or 128 and fails the upper one.
    std::size_t expected = 0;
    while (expected < text.size() && text[expected] >= 0x20 && text[expected] <= 0x7e) ++expected;
    ASSERT_EQ(PrintableAsciiLength(text), expected) << ::testing::PrintToString(text);
  }
}

TEST(Characters, FirstCharactersCutBetweenCharacters) {
  const struct {
    const char* what;
    std::string text;
    std::size_t count;
    std::string first;
  } cases[] = {
      {"none of an empty text", "", 3, ""},
      {"none asked", "BF", 0, ""},
      {"fewer than asked: all", "BF", 5, "BF"},
      {"exactly as many", "BFP", 3, "BFP"},
      {"ASCII cut", "BFPSD", 2, "BF"},
      {"a two-byte character stays whole",
       "a\xC3\xA4"
       "b",
       2, "a\xC3\xA4"},
      {"four bytes are one character", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
      {"a stray byte is one character", "\xFF\xC3\xA4x", 2, "\xFF\xC3\xA4"},
      {"a sequence cut short is a byte each",
       "\xE4\xB8"
       "F",
       1, "\xE4"},
      {"a NUL is a character", std::string("\0F", 2), 1, std::string("\0", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view first = FirstCharacters(c.text, c.count);
    EXPECT_EQ(first, c.first);
    // The result is a view of the text's own bytes, starting at its first, even when no character
    // is taken.
    EXPECT_EQ(first.data(), c.text.data());
    // Asking for more than there is yields the whole text, so the smaller number is expected: 5 of
    // "BF" gives 2. Counting the result again also shows that the cut split no character, as half
    // of one would count as stray bytes.
    EXPECT_EQ(CountCharacters(first), std::min(c.count, CountCharacters(c.text)));
  }
}

}  // namespace
}  // namespace kr
