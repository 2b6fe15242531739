#include "page_import.h"

#include <new>
#include <utility>

PageImport ReadBattlePage(std::string text) {
  kr::BattleImport battle;
  try {
    // The page is made from the text in place, and goes once it is read.
    battle = kr::ParseBattlePage(kr::ClipboardTextToPage(std::move(text)));
  } catch (const std::bad_alloc&) {
    return {.unread = PageImport::Unread::TooLarge};
  }
  return {.book = std::move(battle.book),
          .leftHistory = std::move(battle.leftHistory),
          .rightHistory = std::move(battle.rightHistory),
          .others = std::move(battle.others)};
}
