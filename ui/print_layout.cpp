/*
 * Lays text out as positioned lines on a single page without drawing anything. Each placing
 * function returns the y for what comes next, so a column is a chain of calls that pass y on.
 */
#include "print_layout.h"

namespace kr {

std::int32_t PrintTextLine(PrintPage& page, std::int32_t x, std::int32_t y, std::string_view text) {
  page.lines.push_back(PrintedLine{x, y, std::string(text)});
  return y + page.lineHeight;
}

std::int32_t PrintTextBlock(PrintPage& page, std::int32_t x, std::int32_t y,
                            std::string_view text) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::size_t start = 0;
  // With a line height of 10, "a\r\n\r\nb" from y = 5 puts "a" at 5, an empty line at 15 and "b"
  // at 25, and returns 35.
  for (std::size_t end = text.find(kLineEnd, start); end != std::string_view::npos;
       end = text.find(kLineEnd, start)) {
    y = PrintTextLine(page, x, y, text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  if (start < text.size()) y = PrintTextLine(page, x, y, text.substr(start));
  return y;
}

PrintPage LayoutSpellPage(std::int32_t pageWidth, std::int32_t lineHeight,
                          const SpellPrintTexts& texts) {
  PrintPage page;
  page.lineHeight = lineHeight;

  // A hand's column: its caption, its history and its spells in progress, from the top down.
  constexpr std::int32_t kMargin = 5;
  const auto column = [&page](std::int32_t x, std::string_view caption, std::string_view history,
                              std::string_view list) {
    std::int32_t y = PrintTextBlock(page, x, kMargin, caption);
    y = PrintTextBlock(page, x, y, history);
    PrintTextBlock(page, x, y, list);
  };
  // The columns do not share y, so a long left hand never pushes the right one down.
  column(kMargin, texts.leftCaption, texts.leftHistory, texts.leftList);
  column(kMargin + pageWidth / 2, texts.rightCaption, texts.rightHistory, texts.rightList);
  return page;
}

}  // namespace kr
