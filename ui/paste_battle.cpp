#include <QLineEdit>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "clipboard_text.h"
#include "history_edit.h"
#include "kr/battle_import.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "utf8.h"

namespace {

// A history longer than the field holds keeps its last characters, where matching reads it.
void SetHistory(QLineEdit* field, const std::optional<std::string>& history) {
  if (!field || !history) return;
  field->setText(NewestCharacters(std::string_view(*history), field->maxLength()));
}

}  // namespace

void CSpellPanel::PasteBattle(CToolApp& app) {
  // A program that holds the clipboard and never answers leaves the paste without text.
  const QString clipboardText = ReadClipboardText(std::chrono::seconds(1));
  if (clipboardText.isEmpty()) return;
  kr::BattleImport battle = kr::ParseBattlePage(kr::ClipboardTextToPage(ToUtf8(clipboardText)));

  // The book goes first, so that the histories are analysed against it.
  if (battle.book) app.SelectSpellBook(std::move(battle.book));
  SetHistory(leftHistoryEdit, battle.leftHistory);
  SetHistory(rightHistoryEdit, battle.rightHistory);
}
