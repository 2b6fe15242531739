#pragma once

#include <QLineEdit>
#include <QString>
#include <memory>
#include <string_view>

// A history field. Matching reads a history from its end, so the newest turns are the ones
// that count: typed at the end of a full field they are kept, and the oldest characters make
// room, as for a pasted history longer than the field.
class CHistoryEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CHistoryEdit(QWidget* parent = nullptr);
  ~CHistoryEdit() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Whether `typed` characters typed now would fall at the end of a field without room.
  bool NeedsRoomAtEnd(qsizetype typed) const;
  // Drops the oldest characters, unannounced, so that `typed` characters fit at the end.
  void DropOldest(qsizetype typed);

  // An empty field that is never shown: the text a key types into it is what the key types.
  std::unique_ptr<QLineEdit> probe_;
};

// The last `length` characters of `history` (UTF-16 code units, as a line edit counts them),
// without the second half of a surrogate pair whose first half is cut off.
QString NewestCharacters(const QString& history, qsizetype length);
// The same from UTF-8, converting no more than the end that is kept.
QString NewestCharacters(std::string_view history, qsizetype length);
