#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kr/spell.h"

namespace kr {

// The most wizards read after the first; a page is outside input, a duel has a few.
inline constexpr std::size_t kMaxOtherWizards = 15;

// A wizard after the first on the page: the name above its hands, and both hands' histories.
struct OtherWizard {
  std::string name;
  std::string leftHistory;
  std::string rightHistory;

  bool operator==(const OtherWizard&) const = default;
};

// What a battle page yields; each part may be missing.
struct BattleImport {
  std::unique_ptr<CSpellBook> book;         // the game's spell list, when the page has a marker
  std::optional<std::string> leftHistory;   // present when a left-hand key was found
  std::optional<std::string> rightHistory;  // present when a right-hand key was found
  // The last non-empty line, trimmed, between the spell list (or the page's start) and the
  // line of the first left-hand key; "" when there is none, or no left-hand key.
  std::string wizard;
  // The pairs of hands after the first, each with both keys, in page order; at most
  // kMaxOtherWizards.
  std::vector<OtherWizard> others;
  // The spell list holds more than kMaxBookSpells spells: the page is refused, and nothing
  // else is taken from it.
  bool tooManySpells = false;
};

// The book named "Custom (#" + number + ")" of the `count` spells that `spellAt` gives.
std::unique_ptr<CSpellBook> CreateCustomBook(std::string_view number, std::size_t count,
                                             const CSpellBook::SpellSource& spellAt);

// The number that a custom book's name was made from: "812" of "Custom (#812)"; nothing for
// a name that CreateCustomBook does not make.
std::optional<std::string_view> CustomBookNumber(std::string_view bookName);

// Reads the spell book, the histories and the other wizards from a page whose lines end in
// CR, in one pass over the page.
BattleImport ParseBattlePage(std::string_view text);

// The same from the text of a copied page as it comes: what ParseBattlePage reads of
// ClipboardTextToPage(text), without making that page.
BattleImport ParseClipboardText(std::string_view text);

// The same from a saved page: HTML (as LooksLikeHtml tells it) read as its copied text,
// anything else as copied text. The text is released once it has served.
BattleImport ParseSavedPage(std::string text);

// Why a page whose spell list is too long is refused: "its spell list holds more than
// 1,000,000 spells".
std::string TooManySpellsReason();

// Clipboard text as the parser expects it: cut at the first NUL, and every LF that no CR
// precedes turned into CR LF.
std::string ClipboardTextToPage(std::string_view text);
// The same in place, for a text too large to keep twice.
std::string ClipboardTextToPage(std::string&& text);

}  // namespace kr
