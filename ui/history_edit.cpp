#include "history_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleHints>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "clipboard_text.h"
#include "utf8.h"

namespace {

// A line edit that can be handed a key directly.
class Probe : public QLineEdit {
 public:
  using QLineEdit::keyPressEvent;
};

// At most the first `bytes` bytes of UTF-8 `text`, ending where a character ends.
std::string_view Utf8Head(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// The primary selection's text, read within the clipboard's bounds.
void PasteSelection(CHistoryEdit& field) {
  if (ClipboardRead read = ReadClipboardText(QClipboard::Selection); read.text)
    field.InsertSelectionText(std::move(*read.text));
}

}  // namespace

CHistoryEdit::CHistoryEdit(QWidget* parent)
    : QLineEdit(parent), probe_(std::make_unique<Probe>()) {}

CHistoryEdit::~CHistoryEdit() = default;

QMenu* CHistoryEdit::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  const auto add = [this, menu](const QString& text, const QString& keys, const char* icon,
                                bool enabled, auto handler) {
    QAction* action = menu->addAction(text + keys, this, std::move(handler));
    action->setEnabled(enabled);
    if (const QIcon themed = QIcon::fromTheme(QLatin1String(icon)); !themed.isNull())
      action->setIcon(themed);
  };
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const bool allSelected = hasSelectedText() && selectionLength() == text().size();
  add(tr("&Undo"), MenuKeyText(QKeySequence::Undo), "edit-undo", isUndoAvailable(),
      [this] { undo(); });
  add(tr("&Redo"), MenuKeyText(QKeySequence::Redo), "edit-redo", isRedoAvailable(),
      [this] { redo(); });
  menu->addSeparator();
  add(tr("Cu&t"), MenuKeyText(QKeySequence::Cut), "edit-cut", selected, [this] { cut(); });
  add(tr("&Copy"), MenuKeyText(QKeySequence::Copy), "edit-copy", selected, [this] { copy(); });
  add(tr("&Paste"), MenuKeyText(QKeySequence::Paste), "edit-paste", true,
      [this] { emit pasteRequested(); });
  add(tr("Delete"), QString(), "edit-delete", hasSelectedText(), [this] { del(); });
  menu->addSeparator();
  add(tr("Select All"), MenuKeyText(QKeySequence::SelectAll), "edit-select-all",
      !text().isEmpty() && !allSelected, [this] { selectAll(); });
  return menu;
}

QString CHistoryEdit::MenuKeyText(QKeySequence::StandardKey key) const {
  if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
      !QGuiApplication::styleHints()->showShortcutsInContextMenus())
    return QString();
  const QKeySequence keys(key);
  for (const QAction* action : window()->findChildren<QAction*>())
    if (action->isEnabled() && action->shortcuts().contains(keys)) return QString();
  return QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

void CHistoryEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void CHistoryEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The press has put the cursor where the middle button was pressed.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteSelection(*this);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void CHistoryEdit::InsertSelectionText(std::string text) {
  const std::string line = TypableLine(std::move(text));
  if (line.empty()) return;
  // No more is converted than the field can take: its end at the end of the field, where the
  // oldest characters make room, else its beginning, of which the line edit keeps what fits.
  const bool atEnd = cursorPosition() == this->text().size() && !hasSelectedText();
  const auto most = static_cast<std::size_t>(maxLength());
  const QString typed = atEnd ? NewestCharacters(std::string_view(line), maxLength())
                              : FromUtf8(Utf8Head(line, 3 * most));
  if (NeedsRoomAtEnd(typed.size())) DropOldest(typed.size());
  insert(typed);
}

void CHistoryEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Paste) {
    // Where there is a primary selection, Ctrl+Shift+Insert is the line edit's key for it.
    if (QGuiApplication::clipboard()->supportsSelection() &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        event->key() == Qt::Key_Insert)
      PasteSelection(*this);
    else
      emit pasteRequested();
    event->accept();
    return;
  }
  // Which keys type, and what, is the line edit's own rule: the probe applies it.
  const QString typed = event->text();
  if (!typed.isEmpty() && NeedsRoomAtEnd(typed.size())) {
    auto* probe = static_cast<Probe*>(probe_.get());
    probe->clear();
    const std::unique_ptr<QKeyEvent> copy(event->clone());
    probe->keyPressEvent(copy.get());
    if (probe->text() == typed) DropOldest(typed.size());
  }
  QLineEdit::keyPressEvent(event);
}

void CHistoryEdit::inputMethodEvent(QInputMethodEvent* event) {
  const qsizetype typed = event->commitString().size();
  if (typed > 0 && event->replacementLength() == 0 && NeedsRoomAtEnd(typed)) DropOldest(typed);
  QLineEdit::inputMethodEvent(event);
}

bool CHistoryEdit::NeedsRoomAtEnd(qsizetype typed) const {
  const qsizetype size = text().size();
  return size + typed > maxLength() && typed <= maxLength() && cursorPosition() == size &&
         !hasSelectedText();
}

void CHistoryEdit::DropOldest(qsizetype typed) {
  const QString current = text();
  qsizetype drop = current.size() + typed - maxLength();
  if (drop < current.size() && current[drop].isLowSurrogate()) ++drop;
  // The typing that follows announces the change, once, with the whole new text.
  const QSignalBlocker quiet(this);
  setSelection(0, static_cast<int>(drop));
  del();
  end(false);
}

QString NewestCharacters(const QString& history, qsizetype length) {
  if (history.size() <= length) return history;
  qsizetype start = history.size() - length;
  if (history[start].isLowSurrogate()) ++start;
  return history.sliced(start);
}

QString NewestCharacters(std::string_view history, qsizetype length) {
  // A UTF-16 code unit takes at most three bytes of UTF-8; the cut goes back to where a
  // character begins.
  const auto most = static_cast<std::size_t>(3 * length);
  std::size_t from = history.size() > most ? history.size() - most : 0;
  for (int back = 0;
       back < 3 && from > 0 && (static_cast<unsigned char>(history[from]) & 0xC0) == 0x80; ++back)
    --from;
  return NewestCharacters(FromUtf8(history.substr(from)), length);
}

std::string TypableLine(std::string text) {
  text.resize(std::min(text.size(), text.find_first_of("\r\n")));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) continue;
    // U+0080 to U+009F are C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
      ++i;
      continue;
    }
    text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}
