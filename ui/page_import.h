#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kr/battle_import.h"
#include "kr/spell.h"

// What one import of a battle page brought, by Paste, Follow Clipboard, a page file or a
// drop: the parts the page held, or why there was no page text to read. The application
// receives it and applies it as one change.
struct PageImport {
  // Why no page text was read.
  enum class Unread : std::uint8_t {
    None,        // a text was read; the parts say what it held, perhaps nothing
    NoText,      // the clipboard gave no text: it held none, too much, or its owner gave none
    TooLarge,    // the text is larger than a page may be, or than the memory there is
    Unreadable,  // the page file could not be read
  };

  Unread unread = Unread::None;
  // The game's spell list, when the page has a spell book marker.
  std::shared_ptr<const kr::CSpellBook> book{};
  std::optional<std::string> leftHistory{};
  std::optional<std::string> rightHistory{};
  // The wizards after the first, in page order; a page has them only with a left history.
  std::vector<kr::OtherWizard> others{};

  // Whether the import has anything to apply.
  bool Changes() const { return book || leftHistory || rightHistory; }
};

// Reads a battle page from its text as the clipboard, a file or a drop gives it (UTF-8,
// lines ending in CR LF or LF).
PageImport ReadBattlePage(std::string text);
