#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spell_list_content.h"
#include "spell_list_metrics.h"

class QMenu;

// A read-only list of styled lines that lays out and paints only the lines in view, so a
// refresh costs the same for ten spells as for a hundred thousand. The text can be selected
// with the mouse and, when the list has the focus, with the keyboard, and copied.
class CSpellList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // A place in the text: a line and a character index (UTF-16) within it.
  struct Position {
    std::size_t line = 0;
    qsizetype column = 0;

    auto operator<=>(const Position&) const = default;
  };

  explicit CSpellList(QWidget* parent = nullptr);
  ~CSpellList() override;

  // Replaces the content by one line per match; the caret goes to the start, the view to the
  // first line.
  void SetMatches(MatchLines lines);
  // Gives the list the font of `metrics`, which lists of one font share; a font set otherwise
  // is measured by the list itself.
  void SetListFont(std::shared_ptr<const CListMetrics> metrics);
  void clear();

  // The text as the printout reads it: lines joined by "\n".
  QString toPlainText() const;
  std::size_t LineCount() const { return content_.LineCount(); }
  ListLine LineRuns(std::size_t line) const { return content_.Line(line); }

  // The height that shows `lines` whole lines, the frame included.
  int HeightForLines(int lines) const;

  // What each run style is drawn with.
  QFont RunFont(kr::RunStyle style) const;
  QColor RunColour(kr::RunStyle style) const;

  Position CaretPosition() const { return caret_; }
  // The selection's start and end, in text order.
  std::pair<Position, Position> SelectionRange() const { return std::minmax(anchor_, caret_); }
  // Selects from `anchor` to `caret` (clamped to the text) without scrolling.
  void SetSelection(Position anchor, Position caret);
  bool hasSelectedText() const { return anchor_ != caret_; }
  QString selectedText() const;
  void selectAll();
  void copy() const;
  // The list's context menu: Copy and Select All. The caller owns it.
  QMenu* createStandardContextMenu();

  // Offsets into toPlainText(), for assistive technology.
  qsizetype CharacterCount() const;
  qsizetype OffsetOf(Position position) const;
  Position PositionOf(qsizetype offset) const;
  QString TextBetween(qsizetype start, qsizetype end) const;
  QString TextBetween(Position from, Position to) const;
  // In viewport coordinates.
  QRect CharacterRect(Position position) const;
  Position PositionAt(const QPoint& viewportPoint) const;
  void EnsureVisible(Position position);

 signals:
  void selectionChanged();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  struct ShownLine {
    ListLine runs;
    std::vector<qreal> x;  // left edge of each run
    qreal width = 0;
  };

  // Measures the lines again after a new content or font, and shows them.
  void ContentChanged();
  void NotifyTextChanged();
  const std::vector<qsizetype>& LineStarts() const;
  const CListMetrics& Metrics() const;
  void UpdateScrollBars();
  void UpdateColours();
  const ShownLine& Shown(std::size_t line) const;
  int LineTop(std::size_t line) const;
  Position EndPosition() const;
  Position LineEnd(std::size_t line) const;
  // Moves the caret as the user does, the view following it; `extend` keeps the anchor.
  void MoveCaret(Position caret, bool extend);
  void Select(Position anchor, Position caret, bool reveal);
  // The runs of `style` of the line at `top`; the painter has the style's font and colour.
  void DrawRuns(QPainter& painter, std::size_t line, int top, kr::RunStyle style) const;
  void DrawSelectedLine(QPainter& painter, std::size_t line, int top) const;
  void CopyToSelectionClipboard() const;

  CListContent content_;
  // Made when first needed, for the list's font.
  mutable std::shared_ptr<const CListMetrics> metrics_;
  qreal widest_ = 0;
  QColor guessColour_;
  Position anchor_;
  Position caret_;
  bool selecting_ = false;
  QPoint lastMouse_;
  QBasicTimer autoScrollTimer_;
  // The lines painted since the content last changed, so that scrolling and exposing
  // don't render them again.
  mutable std::unordered_map<std::size_t, ShownLine> shown_;
  // Where each line begins in the plain text, and its end; made when first asked for.
  mutable std::vector<qsizetype> lineStarts_;
};
