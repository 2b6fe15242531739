#include "history_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <cstddef>

#include "utf8.h"

namespace {

// A line edit that can be handed a key directly.
class Probe : public QLineEdit {
 public:
  using QLineEdit::keyPressEvent;
};

}  // namespace

CHistoryEdit::CHistoryEdit(QWidget* parent)
    : QLineEdit(parent), probe_(std::make_unique<Probe>()) {}

CHistoryEdit::~CHistoryEdit() = default;

void CHistoryEdit::keyPressEvent(QKeyEvent* event) {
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
