#include "main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

#include "kr/builtin_books.h"
#include "kr/command_ids.h"
#include "kr/version.h"
#include "spell_panel.h"
#include "system_menu.h"
#include "tool_app.h"
#include "ui_main_frame.h"

namespace {

// The status bar's key indicators, left to right after the message pane.
struct Indicator {
  std::uint32_t id;
  const char* text;  // shown while the key is on
  QLabel* CMainFrame::*pane;
};

constexpr Indicator kIndicators[] = {
    {kr::cmd::ID_INDICATOR_CAPS, QT_TRANSLATE_NOOP("CMainFrame", "CAP"), &CMainFrame::capsPane},
    {kr::cmd::ID_INDICATOR_NUM, QT_TRANSLATE_NOOP("CMainFrame", "NUM"), &CMainFrame::numPane},
    {kr::cmd::ID_INDICATOR_SCRL, QT_TRANSLATE_NOOP("CMainFrame", "SCRL"), &CMainFrame::scrollPane},
};

}  // namespace

std::uint32_t CommandId(const QAction& action) { return action.property("commandId").toUInt(); }

CMainFrame::CMainFrame(CToolApp& app) : ui(std::make_unique<Ui::CMainFrame>()), app(&app) {
  ui->setupUi(this);
  setWindowTitle(CToolApp::AppTitle());
  toolBar = ui->toolBar;

  panel = new CSpellPanel(app, this);
  setCentralWidget(panel);

  // The menus show no pictures; the toolbar does.
  for (QAction* action : findChildren<QAction*>()) action->setIconVisibleInMenu(false);
  connect(ui->actionHelpRemote, &QAction::triggered, this, &CMainFrame::OnHelpRemote);
  // The check marks of the bars' items are the bars' visibility.
  connect(ui->actionToolbar, &QAction::toggled, toolBar, &QWidget::setVisible);
  connect(toolBar, &QToolBar::visibilityChanged, ui->actionToolbar, &QAction::setChecked);
  connect(ui->actionStatusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
  CreateAccelerators();
  CreateStatusBar();

  // Outer size; once the window is shown and its frame is known, it is set again.
  resize(640, 400);
  panel->LoadStatusIcons(app);

  UpdateLockIndicators();
  // A lock key pressed anywhere in the program, or anywhere at all where the window system
  // tells it, changes the indicators.
  qApp->installEventFilter(this);
  lockKeyWatcher_ = std::make_unique<LockKeyWatcher>([this] { UpdateLockIndicators(); });
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(std::uint32_t commandId) const {
  const QList<QAction*> actions = findChildren<QAction*>();
  const auto found = std::find_if(actions.begin(), actions.end(), [commandId](QAction* action) {
    return CommandId(*action) == commandId;
  });
  return found == actions.end() ? nullptr : *found;
}

void CMainFrame::CreateAccelerators() {
  // The accelerator table. Only Paste has a handler; the other keys reach commands that
  // nobody handles, so they do nothing, in the history fields too. The keys belong to the
  // frame, so they work wherever the focus is in the window.
  const struct {
    QAction* action;
    QList<QKeySequence> keys;
  } accelerators[] = {
      {ui->actionCopy, {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}},
      {ui->actionPaste, {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}},
      {ui->actionUndo, {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Z}},
      {ui->actionCut, {Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_X}},
      {ui->actionNextPane, {Qt::Key_F6}},
      {ui->actionPrevPane, {Qt::SHIFT | Qt::Key_F6}},
  };
  for (const auto& accelerator : accelerators) {
    accelerator.action->setShortcuts(accelerator.keys);
    addAction(accelerator.action);
  }
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  // A normal item: the status bar hides it while it shows a prompt.
  messagePane = new QLabel(tr("Ready"), bar);
  messagePane->setObjectName(QStringLiteral("messagePane"));
  bar->addWidget(messagePane, 1);
  for (const Indicator& indicator : kIndicators) {
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("indicator%1").arg(indicator.id));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Wide enough for its text, whether or not the text is shown.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(tr(indicator.text)) + 8);
    bar->addPermanentWidget(pane);
    this->*indicator.pane = pane;
  }
}

void CMainFrame::RefreshPanel() { panel->Refresh(); }

void CMainFrame::ApplyViewSettings() { panel->ApplyViewSettings(*app); }

void CMainFrame::MarkCurrentBook(std::string_view bookName) {
  for (QAction* book : ui->bookGroup->actions()) {
    const std::uint32_t id = CommandId(*book);
    book->setChecked(std::any_of(std::begin(kr::kBuiltInBooks), std::end(kr::kBuiltInBooks),
                                 [&](const kr::BuiltInBookInfo& info) {
                                   return info.commandId == id && info.name == bookName;
                                 }));
  }
}

void CMainFrame::OnPaste() { panel->PasteBattle(*app); }

void CMainFrame::OnPrint() { panel->PrintSpells(); }

QUrl CMainFrame::HelpAddress() {
  return QUrl(QStringLiteral("https://" KR_HELP_HOST "/kr/kr.html"));
}

void CMainFrame::OnHelpRemote() {
  // Whether a browser opened is not examined.
  QDesktopServices::openUrl(HelpAddress());
}

void CMainFrame::UpdateLockIndicators() {
  const std::optional<LockKeyState> state = readLockKeys ? readLockKeys() : std::nullopt;
  const bool on[] = {state && state->caps, state && state->num, state && state->scroll};
  for (std::size_t i = 0; i < std::size(kIndicators); ++i)
    if (QLabel* pane = this->*kIndicators[i].pane)
      pane->setText(on[i] ? tr(kIndicators[i].text) : QString());
}

void CMainFrame::SetOuterSize(const QSize& size) {
  pendingOuterSize_ = size;
  askedSize_.reset();  // a new request, not yet overtaken by anyone's size
  ApplyOuterSize();
}

void CMainFrame::ApplyOuterSize() {
  if (!pendingOuterSize_) return;
  // Once the user or the window manager has sized the window, their size stays.
  const QSize current = windowHandle() ? windowHandle()->geometry().size() : size();
  if (askedSize_ && current != *askedSize_) {
    pendingOuterSize_.reset();
    return;
  }
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  askedSize_ = QSize(pendingOuterSize_->width() - frame.left() - frame.right(),
                     pendingOuterSize_->height() - frame.top() - frame.bottom());
  resize(*askedSize_);
  if (!frame.isNull()) pendingOuterSize_.reset();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window manager that frames the window moves it into its frame.
  ApplyOuterSize();
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  panel->setFocus(event->reason());
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) UpdateLockIndicators();
  // The panel skips layouts while minimised; restored, it catches up.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
    const QRect client = panel->contentsRect();
    panel->Layout(client.width(), client.height());
  }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // A key reaches its window first, once, before any widget sees it. Reading the state
      // asks the window system, so only the keys that change it do.
      if (watched->isWindowType() && IsLockKey(static_cast<QKeyEvent*>(event)->key()))
        UpdateLockIndicators();
      break;
    case QEvent::ApplicationStateChange:
      UpdateLockIndicators();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The bars have no context menu of their own: they are shown and hidden through the View menu.
QMenu* CMainFrame::createPopupMenu() { return nullptr; }

#ifdef Q_OS_WIN
bool CMainFrame::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (const std::optional<SystemMenuSelection> selection =
          DecodeSystemMenuSelection(eventType, message)) {
    const QString prompt = selection->closed ? QString() : SystemCommandPrompt(selection->command);
    if (!prompt.isEmpty())
      statusBar()->showMessage(prompt);
    else
      statusBar()->clearMessage();
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}
#endif
