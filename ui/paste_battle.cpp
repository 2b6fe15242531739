#include <QLineEdit>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "clipboard_text.h"
#include "kr/battle_import.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "utf8.h"

namespace {

// A history longer than the field holds keeps its last characters, where matching reads it;
// never half a surrogate pair.
void SetHistory(QLineEdit* field, const std::optional<std::string>& history) {
  if (!field || !history) return;
  QString text = FromUtf8(*history);
  if (text.size() > field->maxLength()) {
    qsizetype start = text.size() - field->maxLength();
    if (text[start].isLowSurrogate()) ++start;
    text.remove(0, start);
  }
  field->setText(text);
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
