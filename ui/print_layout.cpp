#include "print_layout.h"

#include "kr/gestures.h"

namespace kr {

std::int32_t PrintTextLine(PrintPage& page, std::int32_t x, std::int32_t y, std::string_view text) {
  page.lines.push_back(PrintedLine{x, y, std::string(text)});
  return y + page.lineHeight;
}

std::int32_t PrintTextBlock(PrintPage& page, std::int32_t x, std::int32_t y,
                            std::string_view text) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::size_t start = 0;
  for (std::size_t end = text.find(kLineEnd, start); end != std::string_view::npos;
       end = text.find(kLineEnd, start)) {
    y = PrintTextLine(page, x, y, text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  if (start < text.size()) y = PrintTextLine(page, x, y, text.substr(start));
  return y;
}

PrintPage LayoutSpellPage(std::int32_t horzRes, std::int32_t lineHeight,
                          const SpellPrintTexts& texts) {
  PrintPage page;
  page.lineHeight = lineHeight;

  constexpr std::int32_t kMargin = 5;
  std::int32_t y = kMargin;
  y = PrintTextBlock(page, kMargin, y, texts.leftCaption);
  y = PrintTextBlock(page, kMargin, y, texts.leftHistory);
  PrintTextBlock(page, kMargin, y, texts.leftList);

  const std::int32_t right = kMargin + horzRes / 2;
  y = kMargin;
  y = PrintTextBlock(page, right, y, texts.rightCaption);
  y = PrintTextBlock(page, right, y, texts.rightHistory);
  PrintTextBlock(page, right, y, texts.rightList);
  return page;
}

}  // namespace kr
