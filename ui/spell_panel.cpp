#include "spell_panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "accelerator_guard.h"
#include "kr/command_ids.h"
#include "kr/gestures.h"
#include "kr/rendering.h"
#include "spell_list.h"
#include "tool_app.h"
#include "utf8.h"

namespace {

void AppendRun(CSpellList* list, const QString& text, kr::RunStyle style) {
  if (list) list->AppendRun(text, style);
}

QLineEdit* CreateHistoryEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // A line edit cuts its text at 32,767 characters unless told otherwise.
  edit->setMaxLength(std::numeric_limits<int>::max());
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
  const auto list = [](CSpellList* edit) {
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
  // The lines in view are drawn afresh on every keystroke. Shaping Latin text buys nothing
  // visible there and costs much of the drawing time; scripts that need it are still shaped.
  QFont listFont = guiFont;
  listFont.setStyleStrategy(QFont::PreferNoShaping);
  for (CSpellList* edit : {leftFinishedList, rightFinishedList, leftNextList, rightNextList})
    edit->setFont(listFont);

  // The lists take their button-face background from the palette themselves.
  auto* guard = new CAcceleratorGuard(this);
  for (CSpellList* edit : {leftFinishedList, rightFinishedList, leftNextList, rightNextList})
    edit->installEventFilter(guard);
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
  const std::shared_ptr<const kr::CSpellBook> book = app_.currentSpellBook;
  if (!book) return;
  kr::HistoryAnalysis analysis = kr::AnalyzeHistories(*book, left, right, showFinished);
  kr::HandMatches& l = analysis.left;
  kr::HandMatches& r = analysis.right;
  if (showFinished) {
    RenderMatchList(leftFinishedList, book, std::move(l.finished), l.history, l.otherHistory);
    RenderMatchList(rightFinishedList, book, std::move(r.finished), r.history, r.otherHistory);
  }
  RenderMatchList(leftNextList, book, std::move(l.next), std::move(l.history),
                  std::move(l.otherHistory));
  RenderMatchList(rightNextList, book, std::move(r.next), std::move(r.history),
                  std::move(r.otherHistory));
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

void CSpellPanel::RenderMatchList(CSpellList* list, const kr::CSpellMatchList* matches) {
  if (!list) return;
  if (!matches) {
    list->clear();
    return;
  }
  // The list keeps a copy, which its lines refer to.
  auto copy = std::make_shared<const kr::CSpellMatchList>(*matches);
  std::vector<kr::SpellMatch> entries;
  entries.reserve(copy->spells.size());
  for (const kr::CSpell& spell : copy->spells) entries.push_back({&spell, spell.matched});
  list->SetMatches({copy, copy->spells.data(), copy->spells.size(), std::move(entries),
                    copy->history, copy->otherHistory});
}

void CSpellPanel::RenderMatchList(CSpellList* list, std::shared_ptr<const kr::CSpellBook> book,
                                  std::vector<kr::SpellMatch> matches, std::string history,
                                  std::string otherHistory) {
  if (!list) return;
  if (!book) {
    list->clear();
    return;
  }
  const std::vector<kr::CSpell>& spells = book->spells();
  list->SetMatches({std::move(book), spells.data(), spells.size(), std::move(matches),
                    std::move(history), std::move(otherHistory)});
}

void CSpellPanel::AppendText(CSpellList* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Plain);
}

void CSpellPanel::AppendBoldText(CSpellList* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Made);
}

void CSpellPanel::AppendGuessText(CSpellList* list, const QString& text) {
  AppendRun(list, text, kr::RunStyle::Guessed);
}
