#include <QLineEdit>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "clipboard_text.h"
#include "history_edit.h"
#include "kr/battle_import.h"
#include "spell_panel.h"
#include "tool_app.h"

namespace {

// A history longer than the field holds keeps its last characters, where matching reads it.
void SetHistory(QLineEdit* field, const std::optional<std::string>& history) {
  if (!field || !history) return;
  field->setText(NewestCharacters(std::string_view(*history), field->maxLength()));
}

}  // namespace

void CSpellPanel::PasteBattle(CToolApp& app) {
  // A program that holds the clipboard and answers slowly, never, or without end leaves
  // the paste without text, soon.
  std::optional<std::string> clipboardText;
  try {
    clipboardText = ReadClipboardText();
  } catch (const std::bad_alloc&) {
    return;  // a page larger than the memory there is changes nothing
  }
  if (clipboardText) ImportBattleText(app, std::move(*clipboardText));
}

void CSpellPanel::ImportBattleText(CToolApp& app, std::string text) {
  kr::BattleImport battle;
  try {
    // The page is made from the text in place, and goes once it is read.
    battle = kr::ParseBattlePage(kr::ClipboardTextToPage(std::move(text)));
  } catch (const std::bad_alloc&) {
    return;
  }

  // The book goes first, so that the histories are analysed against it.
  if (battle.book) app.SelectSpellBook(std::move(battle.book));
  SetHistory(leftHistoryEdit, battle.leftHistory);
  SetHistory(rightHistoryEdit, battle.rightHistory);
}
