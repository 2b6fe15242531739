#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kr/spell.h"

namespace kr {

// What a battle page yields; each part may be missing.
struct BattleImport {
  std::unique_ptr<CSpellBook> book;         // the game's spell list, when the page has a marker
  std::optional<std::string> leftHistory;   // present when a left-hand key was found
  std::optional<std::string> rightHistory;  // present when a right-hand key was found
};

// An empty book named "Custom (#" + number + ")".
std::unique_ptr<CSpellBook> CreateCustomBook(std::string_view number);

// Reads the spell book, the left and the right history from a page whose lines end in CR.
BattleImport ParseBattlePage(std::string_view text);

// Clipboard text as the parser expects it: cut at the first NUL, and every LF that no CR
// precedes turned into CR LF.
std::string ClipboardTextToPage(std::string_view text);
// The same in place, for a text too large to keep twice.
std::string ClipboardTextToPage(std::string&& text);

}  // namespace kr
