/*
 * Answers assistive technology's questions about a spell list through Qt's text interface. Qt asks
 * the factory for an adapter, which keeps no text of its own and reads the widget at each call.
 * Clients speak in int offsets into the plain text; these become a line and column through
 * PositionOf and go back out through Offset. The factory has to be installed before Qt first asks
 * for a list's interface, because Qt keeps the interface it gets.
 */
#include "spell_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <climits>

#include "spell_list.h"

namespace {

class CSpellListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CSpellListAccessible(CSpellList* list)
      : QAccessibleWidget(list, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return List()->toPlainText();
    return QAccessibleWidget::text(kind);
  }

  // The cast to the text interface comes before the conversion to void*, since that base sits at
  // its own address within the object. Without this branch clients would not find the text
  // methods.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The list has one selection at most, with index 0. Another index, or no selection, leaves both
  // offsets at 0.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !List()->hasSelectedText()) return;
    const auto [from, to] = List()->SelectionRange();
    *startOffset = Offset(from);
    *endOffset = Offset(to);
  }
  int selectionCount() const override { return List()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  // Collapses the selection onto the caret, so the caret stays where it is.
  void removeSelection(int selectionIndex) override {
    if (selectionIndex != 0) return;
    const CSpellList::Position caret = List()->CaretPosition();
    List()->SetSelection(caret, caret);
  }
  // The start becomes the anchor and the end the caret, so offsets 5 and 2 put the caret at 2,
  // while selection() still reports 2 to 5.
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    List()->SetSelection(List()->PositionOf(startOffset), List()->PositionOf(endOffset));
  }

  int cursorPosition() const override { return Offset(List()->CaretPosition()); }
  void setCursorPosition(int position) override {
    const CSpellList::Position at = List()->PositionOf(position);
    List()->SetSelection(at, at);
  }

  QString text(int startOffset, int endOffset) const override {
    return List()->TextBetween(startOffset, endOffset);
  }
  int characterCount() const override {
    return static_cast<int>(std::min<qsizetype>(List()->CharacterCount(), INT_MAX));
  }

  // Lines are answered from the line itself, so that reading a long list line by line
  // does not build its whole text each time.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    // Qt's default finds characters, words and the like by searching the whole text; only line
    // requests take the short way.
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    return Line(List()->PositionOf(offset).line, startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    const std::size_t line = List()->PositionOf(offset).line;
    if (line == 0) return NoLine(startOffset, endOffset);
    return Line(line - 1, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    const std::size_t line = List()->PositionOf(offset).line;
    if (line + 1 >= List()->LineCount()) return NoLine(startOffset, endOffset);
    return Line(line + 1, startOffset, endOffset);
  }

  // Qt wants screen coordinates. Moving the corner is enough, as the mapping does not change the
  // size.
  QRect characterRect(int offset) const override {
    const QRect rect = List()->CharacterRect(List()->PositionOf(offset));
    return QRect(List()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inView = List()->viewport()->mapFromGlobal(point);
    // A point outside the viewport has no character, even if PositionAt could name a nearest one.
    if (!List()->viewport()->rect().contains(inView)) return -1;
    return Offset(List()->PositionAt(inView));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The end is revealed first and the start last, so that the start is the one in view if both
    // don't fit.
    List()->EnsureVisible(List()->PositionOf(endIndex));
    List()->EnsureVisible(List()->PositionOf(startIndex));
  }

  // The run the offset falls in, in the attribute names of the accessibility bridges.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const CSpellList::Position at = List()->PositionOf(offset);
    const int lineStart = Offset({at.line, 0});
    qsizetype runStart = 0;
    for (const ListRun& run : List()->LineRuns(at.line)) {
      const qsizetype runEnd = runStart + run.text.size();
      // The end is exclusive: with runs "ab" and "cd", column 2 fails 2 < 2 and falls in the
      // second run, columns 2 to 4.
      if (at.column < runEnd) {
        *startOffset = lineStart + static_cast<int>(runStart);
        *endOffset = lineStart + static_cast<int>(runEnd);
        if (run.style == kr::RunStyle::Plain) return QString();
        const QColor colour = List()->RunColour(run.style);
        return QStringLiteral("font-weight:bold;color:rgb(%1,%2,%3);")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
      }
      runStart = runEnd;
    }
    *startOffset = *endOffset = offset;
    // Reached at the end of a line or on an empty one, where no run covers the column; the range
    // is then empty.
    return QString();
  }

 private:
  // The cast holds because the factory creates this adapter for CSpellList objects only.
  CSpellList* List() const { return static_cast<CSpellList*>(widget()); }
  int Offset(CSpellList::Position position) const {
    // Caps the offset at INT_MAX, as a qsizetype can exceed what the interface's int holds.
    return static_cast<int>(std::min<qsizetype>(List()->OffsetOf(position), INT_MAX));
  }
  static QString NoLine(int* startOffset, int* endOffset) {
    *startOffset = *endOffset = -1;
    return QString();
  }
  // Line `line` with its line break, as the bridges expect a line boundary.
  QString Line(std::size_t line, int* startOffset, int* endOffset) const {
    *startOffset = Offset({line, 0});
    const bool last = line + 1 >= List()->LineCount();
    *endOffset = last ? characterCount() : Offset({line + 1, 0});
    return List()->TextBetween(*startOffset, *endOffset);
  }
};

// Qt tries the class name and then those of the base classes, so subclasses of the list are served
// too. Null lets Qt go on to other factories; a returned adapter belongs to Qt.
QAccessibleInterface* SpellListFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("CSpellList") && object && object->isWidgetType())
    return new CSpellListAccessible(static_cast<CSpellList*>(object));
  return nullptr;
}

}  // namespace

void InstallSpellListAccessibility() {
  // The static's initialiser runs on the first call only.
  static const bool installed = [] {
    QAccessible::installFactory(SpellListFactory);
    return true;
  }();
  (void)installed;
}
