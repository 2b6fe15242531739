#include "spell_panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "accelerator_guard.h"
#include "app_resources.h"
#include "clipboard_text.h"
#include "command_ids.h"
#include "hand_texts.h"
#include "history_edit.h"
#include "kr/gestures.h"
#include "printout.h"
#include "spell_list.h"
#include "utf8.h"

namespace {

QLineEdit* CreateHistoryEdit(QWidget* parent) {
  auto* edit = new CHistoryEdit(parent);
  // As much as the analysis reads (a character beyond U+FFFF takes two of the field's). A line
  // edit lays out and paints its whole text on every keystroke and cursor blink; at this
  // length a keystroke with its refresh stays at a few milliseconds.
  edit->setMaxLength(static_cast<int>(kr::kHistoryLimit));
  return edit;
}

CSpellList* CreateList(QWidget* parent) {
  auto* list = new CSpellList(parent);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The lists take the focus only when clicked: Tab moves between the two history fields.
  list->setFocusPolicy(Qt::ClickFocus);
  return list;
}

// The layout's units in pixels, rounded to the nearest. They were made for a GUI font whose
// lines are 13 pixels high: up to that, a unit is a pixel; above it, a unit grows by line
// height / 13.
int ScaledUnits(int units, int lineHeight) {
  constexpr int base = 13;
  if (lineHeight <= base) return units;
  return (2 * units * lineHeight + base) / (2 * base);
}

// The layout's numbers, in pixels. All spacings are multiples of 5 units, so the 5-unit
// step is rounded once and the others are made from it: margins and the column gap stay
// equal, the gap stays centred on the middle, and a text row stays a step of padding plus its
// height.
struct LayoutUnits {
  explicit LayoutUnits(int lineHeight)
      : pad(ScaledUnits(5, lineHeight)),
        margin(2 * pad),
        row(4 * pad),
        field(ScaledUnits(17, lineHeight)) {}

  int pad;     // 5: above a status line or caption; each side of the middle
  int margin;  // 10: the outer margins, and the gap under the fields when nothing follows
  int row;     // 20: a status line or caption, 15 high, with the pad above it
  int field;   // 17: a history field and the status icon
};

QLabel* CreateStatic(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  // It fills its whole rectangle, so that a new text repaints nothing behind it.
  label->setAutoFillBackground(true);
  return label;
}

// A history longer than the field holds keeps its last characters, where matching reads it.
void SetHistory(QLineEdit* field, const std::optional<std::string>& history) {
  if (!field || !history) return;
  field->setText(NewestCharacters(std::string_view(*history), field->maxLength()));
}

std::string HistoryText(const QLineEdit* field) { return field ? ToUtf8(field->text()) : ""; }

// A list gives its lines back separated by "\r\n", the way the page layout splits them.
std::string ListText(const CSpellList* list) {
  if (!list) return "";
  QString text = list->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToUtf8(text);
}

}  // namespace

CSpellPanel::CSpellPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The panel fills what its controls leave, so that the frame behind it is not painted
  // again on every keystroke.
  setAutoFillBackground(true);
  setObjectName(QStringLiteral("panel"));
  setProperty("controlId", kr::cmd::ID_PANE_FIRST);

  const auto history = [this](QLineEdit* edit) {
    connect(edit, &QLineEdit::textChanged, this, &CSpellPanel::OnHistoryChange);
    edit->setText(QStringLiteral("B"));
    return edit;
  };
  leftHistoryEdit = history(CreateHistoryEdit(this));
  rightHistoryEdit = history(CreateHistoryEdit(this));
  statusIcon = new QLabel(this);
  statusIcon->setAutoFillBackground(true);
  statusIcon->setAlignment(Qt::AlignCenter);
  leftStatusLine = CreateStatic(this, HandName(Hand::Left));
  rightStatusLine = CreateStatic(this, HandName(Hand::Right));
  finishedCaption = CreateStatic(this, FinishedCaption());
  nextCaption = CreateStatic(this, NextCaption());
  leftFinishedList = CreateList(this);
  rightFinishedList = CreateList(this);
  leftNextList = CreateList(this);
  rightNextList = CreateList(this);

  const struct {
    QWidget* control;
    const char* name;
    std::uint32_t id;
  } controls[] = {
      {leftHistoryEdit, "leftHistoryEdit", kr::cmd::IDC_LEFT_HISTORY},
      {rightHistoryEdit, "rightHistoryEdit", kr::cmd::IDC_RIGHT_HISTORY},
      {statusIcon, "statusIcon", kr::cmd::IDC_STATUS_ICON},
      {leftStatusLine, "leftStatusLine", kr::cmd::IDC_LEFT_STATUS},
      {rightStatusLine, "rightStatusLine", kr::cmd::IDC_RIGHT_STATUS},
      {finishedCaption, "finishedCaption", kr::cmd::IDC_FINISHED_CAPTION},
      {nextCaption, "nextCaption", kr::cmd::IDC_NEXT_CAPTION},
      {leftFinishedList, "leftFinishedList", kr::cmd::IDC_LEFT_FINISHED},
      {rightFinishedList, "rightFinishedList", kr::cmd::IDC_RIGHT_FINISHED},
      {leftNextList, "leftNextList", kr::cmd::IDC_LEFT_NEXT},
      {rightNextList, "rightNextList", kr::cmd::IDC_RIGHT_NEXT},
  };
  for (const auto& c : controls) {
    c.control->setObjectName(QString::fromLatin1(c.name));
    c.control->setProperty("controlId", c.id);
    c.control->setGeometry(0, 0, 0, 0);
  }

  // Every text control gets the platform's general GUI font; the icon keeps its own.
  SetGuiFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

  // Names for screen readers; the status lines and captions are named by their texts, the
  // status icon by the state it shows.
  leftHistoryEdit->setAccessibleName(tr("Left hand history"));
  rightHistoryEdit->setAccessibleName(tr("Right hand history"));
  leftFinishedList->setAccessibleName(tr("Left hand finished spells"));
  rightFinishedList->setAccessibleName(tr("Right hand finished spells"));
  leftNextList->setAccessibleName(tr("Left hand next spells"));
  rightNextList->setAccessibleName(tr("Right hand next spells"));

  // Tab goes from the left field to the right one, then through the shown lists in reading
  // order, so that they can be read without a mouse; a click still focuses a list.
  setTabOrder(leftHistoryEdit, rightHistoryEdit);
  QWidget* previous = rightHistoryEdit;
  for (QWidget* list : std::initializer_list<QWidget*>{leftFinishedList, rightFinishedList,
                                                       leftNextList, rightNextList}) {
    list->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(previous, list);
    previous = list;
  }

  // The lists take their button-face background from the palette themselves.
  auto* guard = new CAcceleratorGuard(this);
  for (CSpellList* edit : {leftFinishedList, rightFinishedList, leftNextList, rightNextList})
    edit->installEventFilter(guard);
  leftHistoryEdit->installEventFilter(guard);
  rightHistoryEdit->installEventFilter(guard);

  created = true;
}

CSpellPanel::~CSpellPanel() = default;

void CSpellPanel::SetGuiFont(const QFont& font) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{leftStatusLine, rightStatusLine, finishedCaption,
                                       nextCaption, leftHistoryEdit, rightHistoryEdit})
    control->setFont(font);
  // The lines in view are drawn afresh on every keystroke. Shaping Latin text buys nothing
  // visible there and costs much of the drawing time; scripts that need it are still shaped.
  QFont listFont = font;
  listFont.setStyleStrategy(QFont::PreferNoShaping);
  // Measured once for the four lists.
  listMetrics_ = std::make_shared<const CListMetrics>(listFont);
  for (CSpellList* list : {leftFinishedList, rightFinishedList, leftNextList, rightNextList})
    list->SetListFont(listMetrics_);
  guiLineHeight_ = QFontMetrics(font).height();
  if (!created) return;
  Relayout();
}

QSize CSpellPanel::ScaledSize(const QSize& units) const {
  return {ScaledUnits(units.width(), guiLineHeight_), ScaledUnits(units.height(), guiLineHeight_)};
}

void CSpellPanel::LoadStatusIcons() {
  okIcon = LoadIcon(kr::cmd::IDI_OK);
  warningIcon = LoadIcon(kr::cmd::IDI_WARNING);
  shownSide_ = -1;  // the next refresh draws the new pictures
}

void CSpellPanel::ApplyViewSettings(ViewSettings views) {
  showFinished = views.showFinished;
  showGestureCount = views.showGestureCount;
  if (!created) return;
  Relayout();
  Refresh();
  update();
}

void CSpellPanel::ShowBook(std::shared_ptr<const kr::CSpellBook> book,
                           const std::optional<std::string>& leftHistory,
                           const std::optional<std::string>& rightHistory) {
  // The lists' snapshot of the book lives as long as a list shows its spells, so the address
  // of the book it holds cannot be that of another.
  if (book && (!listBook_ || &listBook_->Book() != book.get()))
    listBook_ = std::make_shared<const CListBook>(std::move(book));
  {
    const QScopedValueRollback hold(holdRefresh_, true);
    SetHistory(leftHistoryEdit, leftHistory);
    SetHistory(rightHistoryEdit, rightHistory);
  }
  Refresh();
}

void CSpellPanel::OnHistoryChange() {
  if (!holdRefresh_) Refresh();
}

void CSpellPanel::Refresh() {
  if (!created) return;
  const std::string left = ToUtf8(leftHistoryEdit->text());
  const std::string right = ToUtf8(rightHistoryEdit->text());

  const bool consistent = kr::HistoriesConsistent(left, right);
  ShowStatusIcon(consistent ? okIcon : warningIcon);
  SetStatusIconTip(StatusIconTip(consistent, left, right));
  if (showGestureCount) {
    leftStatusLine->setText(StatusLine(Hand::Left, left));
    rightStatusLine->setText(StatusLine(Hand::Right, right));
  }

  // Start-up shows a book before any history can change.
  if (!listBook_) return;
  ShowAnalysis(listBook_, left, right, {leftFinishedList, leftNextList},
               {rightFinishedList, rightNextList}, showFinished);
  emit refreshed();
}

void CSpellPanel::ShowAnalysis(const std::shared_ptr<const CListBook>& book, std::string_view left,
                               std::string_view right, HandLists leftLists, HandLists rightLists,
                               bool withFinished) {
  kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book->Book(), left, right, withFinished);
  if (withFinished) {
    RenderMatchList(*leftLists.finished, book, std::move(analysis.left.finished));
    RenderMatchList(*rightLists.finished, book, std::move(analysis.right.finished));
  }
  RenderMatchList(*leftLists.next, book, std::move(analysis.left.next));
  RenderMatchList(*rightLists.next, book, std::move(analysis.right.next));
}

QString CSpellPanel::FinishedCaption() { return tr("Finished Spells"); }

QString CSpellPanel::NextCaption() { return tr("Next Spells"); }

void CSpellPanel::SetStatusIconTip(const QString& tip) {
  // Set only on a change: a shown tooltip follows every setting.
  if (statusIcon->toolTip() != tip) statusIcon->setToolTip(tip);
}

void CSpellPanel::ShowStatusIcon(const QIcon& icon) {
  // Set only on a change: every setting tells a screen reader, which may announce it again.
  const QString state =
      &icon == &okIcon ? tr("Histories consistent") : tr("Histories inconsistent");
  if (statusIcon->accessibleName() != state) statusIcon->setAccessibleName(state);
  // The icon fits into the control, centred, drawn for the screen's pixel density; a
  // keystroke that changes neither the icon nor the control's size draws nothing again.
  const int side = std::min(statusIcon->width(), statusIcon->height());
  const qreal ratio = statusIcon->devicePixelRatioF();
  if (shownIcon_ == &icon && shownSide_ == side && shownRatio_ == ratio) return;
  shownIcon_ = &icon;
  shownSide_ = side;
  shownRatio_ = ratio;
  if (side <= 0 || icon.isNull()) {
    statusIcon->setPixmap(QPixmap());
    return;
  }
  statusIcon->setPixmap(icon.pixmap(QSize(side, side), ratio));
}

void CSpellPanel::Layout(int width, int height) {
  // The focus is kept in a history field: from anywhere else in the panel (a list, which may
  // be hidden now) it goes to the left one. Beside the panel it stays where the user put it.
  QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus) && focus != leftHistoryEdit && focus != rightHistoryEdit)
    leftHistoryEdit->setFocus();

  // Client coordinates start inside the sunken edge. A control at the empty rectangle is also
  // hidden, so that Tab and screen readers pass it by.
  const QPoint origin = contentsRect().topLeft();
  const auto place = [origin](QWidget* control, int left, int top, int right, int bottom) {
    if (!control) return;
    control->setGeometry(origin.x() + left, origin.y() + top, std::max(0, right - left),
                         std::max(0, bottom - top));
    control->setVisible(true);
  };
  const auto hide = [place](QWidget* control) {
    if (!control) return;
    place(control, 0, 0, 0, 0);
    control->setVisible(false);
  };

  const LayoutUnits units(guiLineHeight_);
  const int half = width / 2;
  int y = 0;
  if (showGestureCount) {
    place(leftStatusLine, units.margin, units.pad, half - units.pad, units.row);
    place(rightStatusLine, half + units.pad, units.pad, width - units.margin, units.row);
    y = units.row;
  } else {
    hide(leftStatusLine);
    hide(rightStatusLine);
    y = units.margin;
  }

  place(leftHistoryEdit, units.margin, y, half - units.pad, y + units.field);
  place(rightHistoryEdit, half + units.pad, y, width - units.margin, y + units.field);
  place(statusIcon, half - units.pad, y, half + units.pad, y + units.field);
  y += units.field;

  if (showFinished) {
    place(finishedCaption, units.margin, y + units.pad, width - units.margin, y + units.row);
    y += units.row;
    const int finishedHeight = (height - units.margin - y) / 5;
    place(leftFinishedList, units.margin, y, half - units.pad, y + finishedHeight);
    place(rightFinishedList, half + units.pad, y, width - units.margin, y + finishedHeight);
    y += finishedHeight;
    place(nextCaption, units.margin, y + units.pad, width - units.margin, y + units.row);
    y += units.row;
  } else {
    hide(finishedCaption);
    hide(leftFinishedList);
    hide(rightFinishedList);
    hide(nextCaption);
    y += units.margin;
  }

  place(leftNextList, units.margin, y, half - units.pad, height - units.margin);
  place(rightNextList, half + units.pad, y, width - units.margin, height - units.margin);

  // The icon is drawn to the control's new size.
  if (shownIcon_) ShowStatusIcon(*shownIcon_);
}

void CSpellPanel::Relayout() {
  const QRect client = contentsRect();
  Layout(client.width(), client.height());
}

void CSpellPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (window()->isMinimized()) return;
  Relayout();
}

void CSpellPanel::RenderMatchList(CSpellList& list, std::shared_ptr<const CListBook> book,
                                  kr::CSpellMatchList matches) {
  if (!book) {
    list.clear();
    return;
  }
  list.SetMatches({std::move(book), std::move(matches)});
}

PageImport CSpellPanel::PasteBattle() {
  // A program that holds the clipboard and answers slowly, never, or without end leaves
  // the paste without text, soon, and says why; so does a page larger than the memory.
  return ReadClipboardPage(ReadClipboardText());
}

bool CSpellPanel::PrintSpells(QString& reason) {
  kr::SpellPrintTexts texts;
  texts.leftHistory = HistoryText(leftHistoryEdit);
  texts.rightHistory = HistoryText(rightHistoryEdit);
  texts.leftList = ListText(leftNextList);
  texts.rightList = ListText(rightNextList);
  texts.leftCaption = ToUtf8(HandName(Hand::Left));
  texts.rightCaption = ToUtf8(HandName(Hand::Right));
  return PrintSpellPage(texts, tr("kr - Spell Printout"), this,
                        printDialog ? &printDialog : nullptr, reason);
}
