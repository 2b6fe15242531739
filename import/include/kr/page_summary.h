#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kr/spell.h"

namespace kr {

// The texts of a notice of what an import took from a battle page; each front end words
// them in its language.
enum class PageText : std::uint8_t {
  NoBook,        // "No spell book"
  EmptyBook,     // "%1: no spells", %1 the book's title (GameNumber)
  Book,          // "%1: %n spell(s)"
  Histories,     // "histories of %1 and %2 turn(s)"; %n, the more turns of the two, picks the form
  LeftHistory,   // "a left history of %n turn(s)"
  RightHistory,  // "a right history of %n turn(s)"
  NoHistory,     // "no history"
  OtherWizards,  // "%n other wizard(s)"
};

// One part of such a notice: its text and the numbers that fill it in.
struct PagePart {
  PageText text = PageText::NoBook;
  std::size_t count = 0;  // %n: the spells, the turns, the wizards
  std::size_t left = 0;   // Histories: %1, the left hand's turns
  std::size_t right = 0;  // and %2, the right hand's

  bool operator==(const PagePart&) const = default;
};

// The parts, joined by kPagePartSeparator, read "Game 812: 3 spells; histories of 5 and 5
// turns; 1 other wizard".
inline constexpr std::string_view kPagePartSeparator = "; ";

// What a notice names of what an import took, in its order: the book and its spells, the
// histories by the turns their gestures take, and the other wizards, where there are any.
std::vector<PagePart> PageParts(const CSpellBook* book, const std::optional<std::string>& left,
                                const std::optional<std::string>& right, std::size_t others);

// The number of the game whose spell list a book is, as a notice names it ("Game 812"): the
// digits of a custom book's number, spaces around them dropped, where it has no more than
// `maxDigits` of them, so that it is never longer than a name the front end shows; nothing for
// another book, which a notice names by its name.
std::optional<std::string_view> GameNumber(std::string_view bookName, std::size_t maxDigits);

}  // namespace kr
