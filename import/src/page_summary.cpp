/*
 * Sums up what was found on a page as a list of text kinds with their counts, not as finished
 * wording, and separately extracts a purely numeric game number from a book's name.
 */
#include "kr/page_summary.h"

#include <algorithm>

#include "kr/battle_import.h"
#include "kr/gestures.h"

namespace kr {

// The order is fixed: one part for the book, one for the histories, then the other wizards if
// there are some, so the list holds two or three parts.
std::vector<PagePart> PageParts(const CSpellBook* book, const std::optional<std::string>& left,
                                const std::optional<std::string>& right, std::size_t others) {
  std::vector<PagePart> parts;
  if (!book)
    parts.push_back({.text = PageText::NoBook});
  else if (book->count() == 0)
    parts.push_back({.text = PageText::EmptyBook});
  else
    parts.push_back({.text = PageText::Book, .count = book->count()});
  // Presence is what counts here: an empty string still gets a history part.
  if (left && right) {
    const std::size_t leftTurns = CountTurns(*left);
    const std::size_t rightTurns = CountTurns(*right);
    // Histories of 7 and 8 turns give a count of 8, with both numbers kept beside it.
    parts.push_back({.text = PageText::Histories,
                     .count = std::max(leftTurns, rightTurns),
                     .left = leftTurns,
                     .right = rightTurns});
  } else if (left) {
    parts.push_back({.text = PageText::LeftHistory, .count = CountTurns(*left)});
  } else if (right) {
    parts.push_back({.text = PageText::RightHistory, .count = CountTurns(*right)});
  } else {
    parts.push_back({.text = PageText::NoHistory});
  }
  if (others > 0) parts.push_back({.text = PageText::OtherWizards, .count = others});
  return parts;
}

std::optional<std::string_view> GameNumber(std::string_view bookName, std::size_t maxDigits) {
  std::optional<std::string_view> number = CustomBookNumber(bookName);
  if (!number) return std::nullopt;
  const std::size_t first = number->find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Only outer spaces go: " 12 " gives "12", while "1 2" fails the digit check below.
  const std::string_view digits = number->substr(first, number->find_last_not_of(' ') - first + 1);
  // Leading zeros count towards the limit, so "007" is refused when maxDigits is 2.
  if (digits.size() > maxDigits ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return digits;
}

}  // namespace kr
