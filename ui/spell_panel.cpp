#include "spell_panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <string>
#include <string_view>

#include "accelerator_guard.h"
#include "kr/command_ids.h"
#include "kr/gestures.h"
#include "kr/rendering.h"
#include "tool_app.h"
#include "utf8.h"

namespace {

const QTextCharFormat& RunFormat(kr::RunStyle style) {
  static const QTextCharFormat plain = [] {
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    return format;
  }();
  static const QTextCharFormat made = [] {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
  }();
  static const QTextCharFormat guessed = [] {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor(kr::kGuessRed, kr::kGuessGreen, kr::kGuessBlue));
    return format;
  }();
  switch (style) {
    case kr::RunStyle::Made:
      return made;
    case kr::RunStyle::Guessed:
      return guessed;
    case kr::RunStyle::Plain:
      break;
  }
  return plain;
}

void AppendRun(QTextEdit* list, const QString& text, kr::RunStyle style) {
  if (!list) return;
  QTextCursor cursor(list->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text, RunFormat(style));
}

// Appends one line. Neighbouring runs of one style are decoded together, so that a spell
// name's UTF-8 bytes are never split (the made and guessed gestures are single ASCII letters).
void AppendLine(QTextCursor& cursor, const kr::RenderedLine& line) {
  std::string piece;
  kr::RunStyle style = kr::RunStyle::Plain;
  for (const kr::StyledRun& run : line.runs) {
    if (run.style != style && !piece.empty()) {
      cursor.insertText(FromUtf8(piece), RunFormat(style));
      piece.clear();
    }
    style = run.style;
    piece += run.text;
  }
  if (!piece.empty()) cursor.insertText(FromUtf8(piece), RunFormat(style));
}

QLineEdit* CreateHistoryEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // A line edit lays out and paints its whole text on every keystroke and cursor blink; at
  // this length a keystroke with its refresh stays at a few milliseconds. Thousands of turns
  // are more than any duel has, and the matching reads a history from its end.
  edit->setMaxLength(4096);
  return edit;
}

QTextEdit* CreateList(QWidget* parent) {
  auto* list = new QTextEdit(parent);
  list->setReadOnly(true);
  list->setUndoRedoEnabled(false);
  list->setLineWrapMode(QTextEdit::NoWrap);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The lists take the focus only when clicked: Tab moves between the two history fields.
  list->setFocusPolicy(Qt::ClickFocus);
  return list;
}

QLabel* CreateStatic(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

CSpellPanel::CSpellPanel(const CToolApp& app, QWidget* parent) : QFrame(parent), app_(app) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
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
  statusIcon->setAlignment(Qt::AlignCenter);
  leftStatusLine = CreateStatic(this, QStringLiteral("Left Hand"));
  rightStatusLine = CreateStatic(this, QStringLiteral("Right Hand"));
  finishedCaption = CreateStatic(this, QStringLiteral("Finished Spells"));
  nextCaption = CreateStatic(this, QStringLiteral("Next Spells"));
  const auto list = [](QTextEdit* edit) {
    RenderMatchList(edit, nullptr);
    return edit;
  };
  leftFinishedList = list(CreateList(this));
  rightFinishedList = list(CreateList(this));
  leftNextList = list(CreateList(this));
  rightNextList = list(CreateList(this));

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
  const QFont guiFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  for (QWidget* control :
       std::initializer_list<QWidget*>{leftStatusLine, rightStatusLine, finishedCaption,
                                       nextCaption, leftHistoryEdit, rightHistoryEdit})
    control->setFont(guiFont);
  // The lists are laid out afresh on every keystroke. Shaping Latin text buys nothing visible
  // there and costs most of the layout time; scripts that need it are still shaped.
  QFont listFont = guiFont;
  listFont.setStyleStrategy(QFont::PreferNoShaping);
  for (QTextEdit* edit : {leftFinishedList, rightFinishedList, leftNextList, rightNextList})
    edit->setFont(listFont);

  // The lists have the background of a button face, read once.
  const QColor face = palette().color(QPalette::Button);
  auto* guard = new CAcceleratorGuard(this);
  for (QTextEdit* edit : {leftFinishedList, rightFinishedList, leftNextList, rightNextList}) {
    QPalette listPalette = edit->palette();
    listPalette.setColor(QPalette::Base, face);
    edit->setPalette(listPalette);
    edit->installEventFilter(guard);
  }
  leftHistoryEdit->installEventFilter(guard);
  rightHistoryEdit->installEventFilter(guard);

  created = true;
}

CSpellPanel::~CSpellPanel() = default;

void CSpellPanel::LoadStatusIcons(const CToolApp& app) {
  okIcon = app.LoadIcon(kr::cmd::IDI_OK);
  warningIcon = app.LoadIcon(kr::cmd::IDI_WARNING);
  shownSide_ = -1;  // the next refresh draws the new pictures
}

void CSpellPanel::ApplyViewSettings(const CToolApp& app) {
  showFinished = app.showFinished;
  showGestureCount = app.showGestureCount;
  if (!created) return;
  const QRect client = contentsRect();
  Layout(client.width(), client.height());
  Refresh();
  update();
}

void CSpellPanel::OnHistoryChange() { Refresh(); }

void CSpellPanel::Refresh() {
  if (!created) return;
  const std::string left = ToUtf8(leftHistoryEdit->text());
  const std::string right = ToUtf8(rightHistoryEdit->text());

  ShowStatusIcon(kr::HistoriesConsistent(left, right) ? okIcon : warningIcon);
  if (showGestureCount) {
    leftStatusLine->setText(FromUtf8(kr::StatusLine("Left Hand", left)));
    rightStatusLine->setText(FromUtf8(kr::StatusLine("Right Hand", right)));
  }

  // Start-up selects a book before any history can change.
  const kr::CSpellBook* book = app_.currentSpellBook.get();
  if (!book) return;
  if (showFinished) {
    const kr::CSpellMatchList leftFinished = kr::FindFinishedSpells(*book, left, right);
    const kr::CSpellMatchList rightFinished = kr::FindFinishedSpells(*book, right, left);
    RenderMatchList(leftFinishedList, &leftFinished);
    RenderMatchList(rightFinishedList, &rightFinished);
  }
  const kr::CSpellMatchList leftNext = kr::FindSpellsInProgress(*book, left, right);
  const kr::CSpellMatchList rightNext = kr::FindSpellsInProgress(*book, right, left);
  RenderMatchList(leftNextList, &leftNext);
  RenderMatchList(rightNextList, &rightNext);
}

void CSpellPanel::ShowStatusIcon(const QIcon& icon) {
  // The icon fits into the control, centred; a keystroke that changes neither the icon nor
  // the control's size draws nothing again.
  const int side = std::min(statusIcon->width(), statusIcon->height());
  if (shownIcon_ == &icon && shownSide_ == side) return;
  shownIcon_ = &icon;
  shownSide_ = side;
  if (side <= 0 || icon.isNull()) {
    statusIcon->setPixmap(QPixmap());
    return;
  }
  statusIcon->setPixmap(icon.pixmap(QSize(side, side), statusIcon->devicePixelRatioF()));
}

void CSpellPanel::Layout(int cx, int cy) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != this && focus != leftHistoryEdit && focus != rightHistoryEdit)
    leftHistoryEdit->setFocus();

  // Client coordinates start inside the sunken edge.
  const QPoint origin = contentsRect().topLeft();
  const auto place = [origin](QWidget* control, int left, int top, int right, int bottom) {
    if (!control) return;
    control->setGeometry(origin.x() + left, origin.y() + top, std::max(0, right - left),
                         std::max(0, bottom - top));
  };
  const auto hide = [place](QWidget* control) { place(control, 0, 0, 0, 0); };

  const int half = cx / 2;
  int y = 0;
  if (showGestureCount) {
    place(leftStatusLine, 10, 5, half - 5, 20);
    place(rightStatusLine, half + 5, 5, cx - 10, 20);
    y = 20;
  } else {
    hide(leftStatusLine);
    hide(rightStatusLine);
    y = 10;
  }

  place(leftHistoryEdit, 10, y, half - 5, y + 17);
  place(rightHistoryEdit, half + 5, y, cx - 10, y + 17);
  place(statusIcon, half - 5, y, half + 5, y + 17);
  y += 17;

  if (showFinished) {
    place(finishedCaption, 10, y + 5, cx - 10, y + 20);
    y += 20;
    const int h = (cy - 10 - y) / 5;
    place(leftFinishedList, 10, y, half - 5, y + h);
    place(rightFinishedList, half + 5, y, cx - 10, y + h);
    y += h;
    place(nextCaption, 10, y + 5, cx - 10, y + 20);
    y += 20;
  } else {
    hide(finishedCaption);
    hide(leftFinishedList);
    hide(rightFinishedList);
    hide(nextCaption);
    y += 10;
  }

  place(leftNextList, 10, y, half - 5, cy - 10);
  place(rightNextList, half + 5, y, cx - 10, cy - 10);

  // The icon is drawn to the control's new size.
  if (shownIcon_) ShowStatusIcon(*shownIcon_);
}

void CSpellPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (window()->isMinimized()) return;
  const QRect client = contentsRect();
  Layout(client.width(), client.height());
}

void CSpellPanel::RenderMatchList(QTextEdit* list, const kr::CSpellMatchList* matches) {
  if (!list) return;
  // Emptying and filling in one edit lets the control lay its text out once.
  QTextCursor cursor(list->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  cursor.setCharFormat(RunFormat(kr::RunStyle::Plain));
  if (matches)
    for (const kr::RenderedLine& line : kr::RenderMatchLines(*matches)) AppendLine(cursor, line);
  cursor.endEditBlock();

  list->moveCursor(QTextCursor::Start);
  QScrollBar* scroll = list->verticalScrollBar();
  scroll->setValue(scroll->minimum());
}

void CSpellPanel::AppendText(QTextEdit* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Plain);
}

void CSpellPanel::AppendBoldText(QTextEdit* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Made);
}

void CSpellPanel::AppendGuessText(QTextEdit* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Guessed);
}
