/*
 * Shows matches as styled lines in a scroll area and lets the mouse and keyboard select and copy
 * their text. New content or a new font goes through ContentChanged(), which measures the widest
 * line, drops the caches and sets the scroll bars; painting then asks Shown() for the lines in the
 * exposed area. The mouse and key handlers turn their input into a Position and hand it to
 * MoveCaret() or SetSelection(), which end in Select(), where the repaint, the signal and the
 * accessibility events are. The code counts on the content having at least one line, since
 * LineCount() - 1 is used as the last line throughout.
 */
#include "spell_list.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "list_colours.h"
#include "spell_list_accessible.h"

namespace {

// Room around the text, as a text document leaves it.
constexpr int kMargin = 4;
// Autoscroll steps while a selection is dragged beyond the edge.
constexpr int kAutoScrollMs = 50;

// A negative value, as when the content is smaller than the view, becomes 0. The upper limit is
// half of INT_MAX so that the int sums of a scroll value and a view size, as in EnsureVisible(),
// cannot overflow.
int ClampToInt(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX / 2)); }

// The next or previous boundary of `type` in `text` from `column`.
qsizetype Boundary(const QString& text, qsizetype column, QTextBoundaryFinder::BoundaryType type,
                   bool forward) {
  // The finder returns -1 when there is no boundary further that way; the result is then the end
  // or the start of the text, so callers always get a valid column.
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(column);
  const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
  return found < 0 ? (forward ? text.size() : 0) : found;
}

}  // namespace

CSpellList::CSpellList(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallSpellListAccessibility();
  // A button face, as the palette gives it now and after every change; filled by Qt, so that
  // nothing behind the view is painted.
  viewport()->setBackgroundRole(QPalette::Button);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // The guess colour is stored, not read at paint time, so it needs a first value here; later ones
  // come with the palette and style events.
  UpdateColours();
  // The scroll bars get their ranges once the list has its size.
}

CSpellList::~CSpellList() = default;

// The caret and anchor are reset before ContentChanged(), which reports the caret's offset to
// assistive technology and must not do so with a place in the old lines. The bars go back to 0
// last, once their ranges fit the new content.
void CSpellList::SetMatches(MatchLines lines) {
  content_.SetMatches(std::move(lines));
  anchor_ = caret_ = Position();
  ContentChanged();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void CSpellList::clear() { SetMatches(MatchLines()); }

// `metrics` must not be null. It is stored before setFont(), which sends FontChange at once:
// changeEvent() then finds metrics that match the new font and keeps them, where the other order
// would make it measure the lines with a set of its own first.
void CSpellList::SetListFont(std::shared_ptr<const CListMetrics> metrics) {
  metrics_ = std::move(metrics);
  setFont(metrics_->BaseFont());
}

// Metrics are missing until a font is given through SetListFont() or after changeEvent() has
// dropped them; they are then made from the widget's current font.
const CListMetrics& CSpellList::Metrics() const {
  if (!metrics_) metrics_ = std::make_shared<const CListMetrics>(font());
  return *metrics_;
}

// Both caches depend on the content, and the run positions in shown_ on the font too, so they are
// emptied before anything reads them again. NotifyTextChanged() comes after that because
// OffsetOf() would otherwise count with the old line starts.
void CSpellList::ContentChanged() {
  widest_ = Metrics().WidestMatchLine(content_.Matches());
  shown_.clear();
  lineStarts_.clear();
  UpdateScrollBars();
  NotifyTextChanged();
  viewport()->update();
}

void CSpellList::NotifyTextChanged() {
  // The whole text is built only for an assistive technology that listens.
  if (!QAccessible::isActive()) return;
  // Reported as text inserted at offset 0 with nothing removed, as content_ already holds the new
  // lines and the old text is gone.
  QAccessibleTextUpdateEvent event(this, 0, QString(), toPlainText());
  QAccessible::updateAccessibility(&event);
  // The update puts the caret after the new text; it is where it was.
  QAccessibleTextCursorEvent caret(this, static_cast<int>(OffsetOf(caret_)));
  QAccessible::updateAccessibility(&caret);
}

QString CSpellList::toPlainText() const { return content_.Text(); }

QFont CSpellList::RunFont(kr::RunStyle style) const { return Metrics().Font(style); }

// Only guessed runs have a colour of their own; the others follow the palette at the moment of
// painting.
QColor CSpellList::RunColour(kr::RunStyle style) const {
  return style == kr::RunStyle::Guessed ? guessColour_ : palette().color(QPalette::Text);
}

// For example, 5 lines of 16 pixels in a frame 1 pixel wide need 80 + 8 + 2 = 90 pixels.
int CSpellList::HeightForLines(int lines) const {
  return lines * Metrics().LineHeight() + 2 * kMargin + 2 * frameWidth();
}

void CSpellList::UpdateColours() {
  guessColour_ = ReadableGuessColour(palette().color(QPalette::Button));
}

// Sums are made in 64 bits, as the line count times the line height can exceed an int. With 10
// lines of 16 pixels the height is 160 + 8 = 168, so a view of 100 pixels gives a maximum of 68,
// at which the bottom margin is just in view.
void CSpellList::UpdateScrollBars() {
  const QSize view = viewport()->size();
  const int lineHeight = Metrics().LineHeight();
  const qint64 height = qint64(content_.LineCount()) * lineHeight + 2 * kMargin;
  // One pixel more for the caret after the longest line.
  const qint64 width = qint64(std::ceil(widest_)) + 2 * kMargin + 1;
  // Each set only when it changes, so that a keystroke that leaves them alone tells the bars
  // nothing.
  const auto set = [lineHeight](QScrollBar* bar, qint64 content, int page) {
    const int maximum = ClampToInt(content - page);
    if (bar->minimum() != 0 || bar->maximum() != maximum) bar->setRange(0, maximum);
    if (bar->pageStep() != page) bar->setPageStep(page);
    if (bar->singleStep() != lineHeight) bar->setSingleStep(lineHeight);
  };
  set(verticalScrollBar(), height, view.height());
  set(horizontalScrollBar(), width, view.width());
}

bool CSpellList::event(QEvent* event) {
  const bool handled = QAbstractScrollArea::event(event);
  // After the base class, which takes on the new palette.
  if (event->type() == QEvent::ApplicationPaletteChange) {
    UpdateColours();
    viewport()->update();
  }
  return handled;
}

// The font case measures the content again because line height, widths and scroll ranges all
// depend on it. A new palette or style leaves the layout alone and needs just the colour and a
// repaint.
void CSpellList::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
      // Shared metrics of this very font are kept; others are made again when needed.
      if (metrics_ && !(metrics_->BaseFont() == font())) metrics_.reset();
      ContentChanged();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      UpdateColours();
      viewport()->update();
      break;
    default:
      break;
  }
  QAbstractScrollArea::changeEvent(event);
}

void CSpellList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Nothing is moved here: LineTop() and the drawing code read the scroll bars when they paint, so a
// repaint shows the new place.
void CSpellList::scrollContentsBy(int, int) { viewport()->update(); }

int CSpellList::LineTop(std::size_t line) const {
  const qint64 top = kMargin + qint64(line) * Metrics().LineHeight() - verticalScrollBar()->value();
  return static_cast<int>(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2));
}

// Fetches a line's runs and their left edges from the cache or works them out; runs 30 and 12 wide
// get the edges 0 and 30 and a width of 42. The reference holds until the cache is cleared, which
// a call for another line can do, so don't keep it across one. Asking for the same line again
// finds the entry and clears nothing.
const CSpellList::ShownLine& CSpellList::Shown(std::size_t line) const {
  const auto found = shown_.find(line);
  if (found != shown_.end()) return found->second;
  // Only the lines in view come here; a long scroll must not keep them all.
  if (shown_.size() > 1024) shown_.clear();
  ShownLine shown{content_.Line(line), {}};
  qreal x = 0;
  for (const ListRun& run : shown.runs) {
    shown.x.push_back(x);
    x += Metrics().Advance(run.text, run.style);
  }
  shown.width = x;
  return shown_.emplace(line, std::move(shown)).first->second;
}

void CSpellList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const CListMetrics& metrics = Metrics();
  const QRect area = event->rect();
  const int lineHeight = metrics.LineHeight();
  const qint64 top = qint64(area.top()) + verticalScrollBar()->value() - kMargin;
  const qint64 bottom = qint64(area.bottom()) + verticalScrollBar()->value() - kMargin;
  // Only the top margin is exposed. A negative value must not reach the cast to std::size_t below,
  // where it would become a huge line number.
  if (bottom < 0) return;
  const auto first = static_cast<std::size_t>(std::max<qint64>(0, top) / lineHeight);
  // An area wholly below the text gives a `last` smaller than `first`, so that the loops and the
  // caret test do nothing.
  const std::size_t last =
      std::min(static_cast<std::size_t>(bottom / lineHeight), content_.LineCount() - 1);
  // The lines outside the selection style by style, so that each font is set once.
  const auto [from, to] = SelectionRange();
  const auto selected = [&](std::size_t line) {
    return hasSelectedText() && line >= from.line && line <= to.line;
  };
  for (const kr::RunStyle style :
       {kr::RunStyle::Plain, kr::RunStyle::Made, kr::RunStyle::Guessed}) {
    painter.setFont(metrics.Font(style));
    painter.setPen(RunColour(style));
    for (std::size_t line = first; line <= last; ++line)
      if (!selected(line)) DrawRuns(painter, line, LineTop(line), style);
  }
  for (std::size_t line = first; line <= last; ++line)
    if (selected(line)) DrawSelectedLine(painter, line, LineTop(line));

  // The caret is one pixel wide and shows only with the focus, which is why the focus events
  // repaint.
  if (hasFocus() && caret_.line >= first && caret_.line <= last) {
    const ShownLine& shown = Shown(caret_.line);
    const int x = static_cast<int>(std::round(kMargin - horizontalScrollBar()->value() +
                                              metrics.XOfColumn(shown.runs, caret_.column)));
    const int y = LineTop(caret_.line);
    painter.fillRect(QRect(x, y, 1, lineHeight), palette().color(QPalette::Text));
  }
}

// Runs lie from left to right, so the loop can stop at the first one that starts beyond the right
// edge. The y given to drawText() is the baseline, hence the ascent added to the line's top.
void CSpellList::DrawRuns(QPainter& painter, std::size_t line, int top, kr::RunStyle style) const {
  const ShownLine& shown = Shown(line);
  const qreal left = kMargin - horizontalScrollBar()->value();
  const qreal baseline = top + Metrics().Ascent();
  const qreal right = viewport()->width();
  for (std::size_t i = 0; i < shown.runs.size() && left + shown.x[i] < right; ++i) {
    const ListRun& run = shown.runs[i];
    if (run.style == style) painter.drawText(QPointF(left + shown.x[i], baseline), run.text);
  }
}

// Draws the line's text twice, clipped to the outside and then to the inside of the selection. A
// run that is partly selected thus changes colour at the edge without being split, and its
// characters stay where an unselected line has them.
void CSpellList::DrawSelectedLine(QPainter& painter, std::size_t line, int top) const {
  const CListMetrics& metrics = Metrics();
  const ShownLine& shown = Shown(line);
  const qreal left = kMargin - horizontalScrollBar()->value();
  const auto [from, to] = SelectionRange();
  const qreal start = line == from.line ? metrics.XOfColumn(shown.runs, from.column) : 0;
  // A selected line break shows as a blank's width after the text.
  const qreal end = line == to.line
                        ? metrics.XOfColumn(shown.runs, to.column)
                        : shown.width + metrics.Advance(QStringLiteral(" "), kr::RunStyle::Plain);
  // Rounded outwards, so that a pixel partly covered by the selection belongs to it.
  const int x0 = static_cast<int>(std::floor(left + start));
  const int x1 = static_cast<int>(std::ceil(left + end));
  const QRect selected(x0, top, x1 - x0, metrics.LineHeight());
  painter.fillRect(selected, palette().brush(QPalette::Highlight));

  const QColor highlightedText = palette().color(QPalette::HighlightedText);
  const auto drawRuns = [&](bool highlighted) {
    for (const kr::RunStyle style :
         {kr::RunStyle::Plain, kr::RunStyle::Made, kr::RunStyle::Guessed}) {
      painter.setFont(metrics.Font(style));
      painter.setPen(highlighted ? highlightedText : RunColour(style));
      DrawRuns(painter, line, top, style);
    }
  };
  painter.save();
  painter.setClipRegion(QRegion(viewport()->rect()).subtracted(selected));
  drawRuns(false);
  painter.setClipRect(selected);
  drawRuns(true);
  // Takes the clip off again; the next lines and the caret would otherwise be cut to this
  // selection.
  painter.restore();
}

CSpellList::Position CSpellList::LineEnd(std::size_t line) const {
  return {line, static_cast<qsizetype>(LineText(Shown(line).runs).size())};
}

CSpellList::Position CSpellList::EndPosition() const { return LineEnd(content_.LineCount() - 1); }

void CSpellList::SetSelection(Position anchor, Position caret) {
  // The line is limited first, because the column's limit is the length of that line.
  const auto clamp = [this](Position p) {
    p.line = std::min(p.line, content_.LineCount() - 1);
    p.column = std::clamp<qsizetype>(p.column, 0, LineEnd(p.line).column);
    return p;
  };
  Select(clamp(anchor), clamp(caret), false);
}

void CSpellList::MoveCaret(Position caret, bool extend) {
  Select(extend ? anchor_ : caret, caret, true);
}

// All changes of the selection by the user or by SetSelection() end here. selectionChanged() is
// sent when there was a selection before or there is one now, so it also tells of a selection
// being dropped, while a bare caret move sends nothing.
void CSpellList::Select(Position anchor, Position caret, bool reveal) {
  // Must be read before the anchor and caret are replaced.
  const bool hadSelection = hasSelectedText();
  anchor_ = anchor;
  caret_ = caret;
  if (reveal) EnsureVisible(caret_);
  viewport()->update();
  const bool selectionMoved = hadSelection || hasSelectedText();
  if (selectionMoved) emit selectionChanged();
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent moved(this, static_cast<int>(OffsetOf(caret_)));
  QAccessible::updateAccessibility(&moved);
  // The caret event above goes out for a bare move as well; the selection event follows only if a
  // selection is or was there, and an equal start and end then says that it is gone.
  if (!selectionMoved) return;
  const auto [from, to] = SelectionRange();
  QAccessibleTextSelectionEvent selection(this, static_cast<int>(OffsetOf(from)),
                                          static_cast<int>(OffsetOf(to)));
  QAccessible::updateAccessibility(&selection);
}

void CSpellList::EnsureVisible(Position position) {
  const int lineHeight = Metrics().LineHeight();
  const QSize view = viewport()->size();
  QScrollBar* vertical = verticalScrollBar();
  const qint64 top = kMargin + qint64(position.line) * lineHeight;
  if (top - kMargin < vertical->value())
    vertical->setValue(ClampToInt(top - kMargin));
  else if (top + lineHeight + kMargin > vertical->value() + view.height())
    vertical->setValue(ClampToInt(top + lineHeight + kMargin - view.height()));
  QScrollBar* horizontal = horizontalScrollBar();
  const qint64 x =
      kMargin + qint64(std::round(Metrics().XOfColumn(Shown(position.line).runs, position.column)));
  if (x - kMargin < horizontal->value())
    horizontal->setValue(ClampToInt(x - kMargin));
  else if (x + kMargin + 1 > horizontal->value() + view.width())
    horizontal->setValue(ClampToInt(x + kMargin + 1 - view.width()));
}

// The anchor lies after the caret when the user selects backwards, so the two are put in text
// order first.
QString CSpellList::selectedText() const {
  const auto [from, to] = std::minmax(anchor_, caret_);
  return TextBetween(from, to);
}

// Goes through SetSelection(), so the view stays where it is though the caret moves to the end.
void CSpellList::selectAll() { SetSelection(Position(), EndPosition()); }

// Without a selection the clipboard keeps what it has.
void CSpellList::copy() const {
  if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

// Serves the platforms with a separate selection clipboard, such as X11, where selected text can
// be pasted with the middle button; elsewhere supportsSelection() is false and nothing happens.
void CSpellList::CopyToSelectionClipboard() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (hasSelectedText() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

QMenu* CSpellList::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copyAction = menu->addAction(tr("&Copy"), this, [this] { copy(); });
  copyAction->setEnabled(hasSelectedText());
  // The text after the tab is only displayed in the shortcut column. The key itself is handled in
  // keyPressEvent(), not by this action.
  QAction* selectAllAction =
      menu->addAction(tr("Select All") + QLatin1Char('\t') +
                          QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText),
                      this, [this] { selectAll(); });
  selectAllAction->setEnabled(CharacterCount() > 0);
  return menu;
}

void CSpellList::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is a child of the list, which would keep it until the list's end; the unique_ptr
  // deletes it as soon as exec() returns.
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->exec(event->globalPos());
}

// Takes points outside the viewport too: above the text gives the first line, below it the last.
// Dragging relies on this, since a point under the bottom edge names a line not yet in view, which
// MoveCaret() then scrolls to.
CSpellList::Position CSpellList::PositionAt(const QPoint& viewportPoint) const {
  const qint64 y = qint64(viewportPoint.y()) + verticalScrollBar()->value() - kMargin;
  // Tested before the cast, which would turn a negative y into a huge line number.
  const std::size_t line = y < 0 ? 0
                                 : std::min(static_cast<std::size_t>(y / Metrics().LineHeight()),
                                            content_.LineCount() - 1);
  const qreal x = viewportPoint.x() + horizontalScrollBar()->value() - kMargin;
  return {line, Metrics().ColumnAtX(Shown(line).runs, x)};
}

QRect CSpellList::CharacterRect(Position position) const {
  const ShownLine& shown = Shown(position.line);
  const qreal left = kMargin - horizontalScrollBar()->value();
  const qreal x0 = Metrics().XOfColumn(shown.runs, position.column);
  const qreal x1 = Metrics().XOfColumn(shown.runs, position.column + 1);
  // At least one pixel wide, so that a place without a width of its own still has a rectangle.
  return QRect(static_cast<int>(std::floor(left + x0)), LineTop(position.line),
               std::max(1, static_cast<int>(std::ceil(x1 - x0))), Metrics().LineHeight());
}

void CSpellList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  selecting_ = true;
  // Kept for timerEvent(), which has no mouse position of its own.
  lastMouse_ = event->position().toPoint();
  // With Shift the anchor stays and the selection reaches to the click; otherwise both ends go to
  // the click and any selection is dropped.
  MoveCaret(PositionAt(lastMouse_), event->modifiers() & Qt::ShiftModifier);
}

void CSpellList::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  lastMouse_ = event->position().toPoint();
  MoveCaret(PositionAt(lastMouse_), true);
  // The timer runs only while the mouse is outside the viewport. It is not started again when
  // already active, as moves coming faster than its interval would keep it from ever firing.
  if (viewport()->rect().contains(lastMouse_))
    autoScrollTimer_.stop();
  else if (!autoScrollTimer_.isActive())
    autoScrollTimer_.start(kAutoScrollMs, this);
}

void CSpellList::mouseReleaseEvent(QMouseEvent* event) {
  // Ends only a drag that a left press began. The release after a double click stops here, as that
  // click does not set selecting_.
  if (event->button() != Qt::LeftButton || !selecting_) return;
  selecting_ = false;
  autoScrollTimer_.stop();
  CopyToSelectionClipboard();
}

// Selects between the word boundaries around the click and copies at once, as the release that
// follows won't.
void CSpellList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Position at = PositionAt(event->position().toPoint());
  const QString text = LineText(Shown(at.line).runs);
  // Searching back from one column further on keeps a click at a word's start in that word: in
  // "abc def", column 4 searches back from 5 and finds 4, where a search from 4 would find 3. The
  // forward search from 4 then gives 7, the end of "def".
  const qsizetype start =
      Boundary(text, std::min(at.column + 1, text.size()), QTextBoundaryFinder::Word, false);
  const qsizetype end = Boundary(text, start, QTextBoundaryFinder::Word, true);
  SetSelection({at.line, start}, {at.line, end});
  CopyToSelectionClipboard();
}

void CSpellList::timerEvent(QTimerEvent* event) {
  if (event->timerId() != autoScrollTimer_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  // Repeats the last mouse position although the mouse is still: the view has scrolled since, so
  // the same point now falls on a further line and the selection grows step by step.
  if (selecting_) MoveCaret(PositionAt(lastMouse_), true);
}

// Looks the key up in a table of movements, each with a plain and a selecting form, and moves the
// caret to where the matching entry's function puts it.
void CSpellList::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  const std::size_t lastLine = content_.LineCount() - 1;
  // One line less than fit, so that a page step keeps a line of the previous view: 100 pixels at
  // 16 a line hold 6 lines and move by 5. A very low view still moves by 1.
  const int pageLines = std::max(1, viewport()->height() / Metrics().LineHeight() - 1);
  // Keeps the horizontal place in pixels, not the column, as characters differ in width. Steps
  // beyond either end stop at the first or last line.
  const auto lineAt = [this](Position from, qint64 lines) {
    const qreal x = Metrics().XOfColumn(Shown(from.line).runs, from.column);
    const auto line = static_cast<std::size_t>(
        std::clamp<qint64>(qint64(from.line) + lines, 0, qint64(content_.LineCount() - 1)));
    return Position{line, Metrics().ColumnAtX(Shown(line).runs, x)};
  };
  // Steps over a line break as over one character, and stays put at the start and end of the text.
  // Within a line it goes by graphemes, so a surrogate pair or a letter with combining marks is
  // never split.
  const auto character = [this, lastLine](Position from, bool forward) {
    const QString text = LineText(Shown(from.line).runs);
    if (forward && from.column >= text.size())
      return from.line < lastLine ? Position{from.line + 1, 0} : from;
    if (!forward && from.column <= 0) return from.line > 0 ? LineEnd(from.line - 1) : from;
    return Position{from.line, Boundary(text, from.column, QTextBoundaryFinder::Grapheme, forward)};
  };
  // Unlike `character`, this stays within its line: at either end Boundary() returns the same
  // column.
  const auto word = [this](Position from, bool forward) {
    const QString text = LineText(Shown(from.line).runs);
    return Position{from.line, Boundary(text, from.column, QTextBoundaryFinder::Word, forward)};
  };

  const struct {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    std::function<Position(Position)> to;
  } moves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
       [&](Position p) { return character(p, true); }},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
       [&](Position p) { return character(p, false); }},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
       [&](Position p) { return word(p, true); }},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
       [&](Position p) { return word(p, false); }},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
       [&](Position p) { return lineAt(p, 1); }},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
       [&](Position p) { return lineAt(p, -1); }},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
       [&](Position p) { return lineAt(p, pageLines); }},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
       [&](Position p) { return lineAt(p, -pageLines); }},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
       [](Position p) {
         return Position{p.line, 0};
       }},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
       [&](Position p) { return LineEnd(p.line); }},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
       [](Position) { return Position(); }},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
       [&](Position) { return EndPosition(); }},
  };
  for (const auto& move : moves) {
    const bool extend = event->matches(move.select);
    if (extend || event->matches(move.move)) {
      MoveCaret(move.to(caret_), extend);
      return;
    }
  }
  // Other keys go to the base class, so that those it doesn't use can pass on to the parent
  // widget.
  QAbstractScrollArea::keyPressEvent(event);
}

void CSpellList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void CSpellList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// Lines of 3, 5 and 0 characters give the starts 0, 4 and 10, then 11 - 1 = 10 as the end of the
// text. There is thus one entry more than there are lines, and an empty vector can only mean "not
// made yet".
const std::vector<qsizetype>& CSpellList::LineStarts() const {
  if (lineStarts_.empty()) {
    const std::size_t count = content_.LineCount();
    lineStarts_.reserve(count + 1);
    qsizetype start = 0;
    for (std::size_t line = 0; line < count; ++line) {
      lineStarts_.push_back(start);
      start += content_.LineLength(line) + 1;
    }
    lineStarts_.push_back(start - 1);  // the end of the text: no break after the last line
  }
  return lineStarts_;
}

qsizetype CSpellList::CharacterCount() const { return LineStarts().back(); }

// The last entry is the text's end, not a line, so size() - 2 is the last line; a line beyond it
// counts as that one. The column is added as it is.
qsizetype CSpellList::OffsetOf(Position position) const {
  const std::vector<qsizetype>& starts = LineStarts();
  return starts[std::min(position.line, starts.size() - 2)] + position.column;
}

CSpellList::Position CSpellList::PositionOf(qsizetype offset) const {
  const std::vector<qsizetype>& starts = LineStarts();
  offset = std::clamp<qsizetype>(offset, 0, starts.back());
  // The last line whose start is at or before the offset.
  const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
  const auto line = static_cast<std::size_t>(after - starts.begin() - 1);
  return {line, offset - starts[line]};
}

// An end before the start gives an empty text.
QString CSpellList::TextBetween(qsizetype start, qsizetype end) const {
  return TextBetween(PositionOf(start), PositionOf(std::max(start, end)));
}

QString CSpellList::TextBetween(Position from, Position to) const {
  QString text;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    const QString lineText = content_.LineText(line);
    const qsizetype start = line == from.line ? from.column : 0;
    const qsizetype end = line == to.line ? to.column : lineText.size();
    text += lineText.mid(start, end - start);
    if (line != to.line) text += QLatin1Char('\n');
  }
  return text;
}
