#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

class QMenu;

// A history field. Matching reads a history from its end, so the newest turns are the ones
// that count: typed at the end of a full field they are kept, and the oldest characters make
// room, as for a pasted history longer than the field.
//
// The field reads no selection through the toolkit, which would wait for another program
// without end: its Paste (the Paste keys, its context menu's item) is the window's import,
// and a middle click inserts the primary selection through the bounded reader.
class CHistoryEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CHistoryEdit(QWidget* parent = nullptr);
  ~CHistoryEdit() override;

  // The line edit's own context menu, with the same items, keys and enabled rules, but with
  // Paste always enabled (telling it would mean reading the clipboard) and the window's.
  QMenu* createStandardContextMenu();

  // Inserts the first line of `text` (UTF-8) at the cursor, as if it were typed: without the
  // control characters that no key types, and with the oldest characters making room at the
  // end of a full field. What a middle click pastes.
  void InsertSelectionText(std::string text);

 signals:
  // The user asked the field to paste, with a Paste key or its context menu.
  void pasteRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Whether `typed` characters typed now would fall at the end of a field without room.
  bool NeedsRoomAtEnd(qsizetype typed) const;
  // Drops the oldest characters, unannounced, so that `typed` characters fit at the end.
  void DropOldest(qsizetype typed);
  // The tab and key that a context menu item shows for `key`; nothing where the window's
  // command takes the key, as the line edit's own menu does.
  QString MenuKeyText(QKeySequence::StandardKey key) const;

  // An empty field that is never shown: the text a key types into it is what the key types.
  std::unique_ptr<QLineEdit> probe_;
};

// The last `length` characters of `history` (UTF-16 code units, as a line edit counts them),
// without the second half of a surrogate pair whose first half is cut off.
QString NewestCharacters(const QString& history, qsizetype length);
// The same from UTF-8, converting no more than the end that is kept.
QString NewestCharacters(std::string_view history, qsizetype length);

// `text` up to its first line break (CR or LF), without the control characters (C0, DEL,
// C1) that no key types.
std::string TypableLine(std::string text);
