#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// One printed line; (x, y) is its top-left corner in device units.
struct PrintedLine {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string text;

  bool operator==(const PrintedLine&) const = default;
};

// A page being laid out: every line takes one line height, empty lines included.
struct PrintPage {
  std::int32_t lineHeight = 0;
  std::vector<PrintedLine> lines;
};

// The panel's texts that go on paper. The lists hold one spell per line, separated by "\r\n";
// the captions are the hands' names.
struct SpellPrintTexts {
  std::string leftHistory;
  std::string rightHistory;
  std::string leftList;
  std::string rightList;
  std::string leftCaption;
  std::string rightCaption;
};

// Places `text` at (x, y); returns y plus one line height.
std::int32_t PrintTextLine(PrintPage& page, std::int32_t x, std::int32_t y, std::string_view text);

// Places `text` line by line, split at "\r\n", from (x, y) down; returns the y below the last
// line placed. A trailing "\r\n" adds no empty line, and an empty text places nothing.
std::int32_t PrintTextBlock(PrintPage& page, std::int32_t x, std::int32_t y, std::string_view text);

// The one page, `pageWidth` device units wide (the printable width): the left hand at x = 5,
// the right hand at x = 5 + pageWidth / 2, each column from y = 5 down with its caption, its
// history and its spells in progress. No line is clipped and nothing goes on a second page.
PrintPage LayoutSpellPage(std::int32_t pageWidth, std::int32_t lineHeight,
                          const SpellPrintTexts& texts);

}  // namespace kr
