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
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <string_view>

#include "cmd_ui.h"
#include "kr/command_ids.h"
#include "kr/resource_data.h"
#include "kr/version.h"
#include "spell_panel.h"
#include "svg_icon.h"
#include "system_menu.h"
#include "tool_app.h"
#include "utf8.h"

namespace {

QString String(std::uint32_t id) { return FromUtf8(kr::res::FindString(id).value_or("")); }

}  // namespace

CMainFrame::CMainFrame(CToolApp& app) : app(&app) {
  setObjectName(QStringLiteral("CMainFrame"));
  setWindowTitle(
      FromUtf8(kr::res::Prompt(kr::res::FindString(kr::cmd::IDR_MAINFRAME).value_or(""))));
  setWindowIcon(CToolApp::LoadIcon(kr::cmd::IDR_MAINFRAME));

  panel = new CSpellPanel(app, this);
  setCentralWidget(panel);

  radioGroup_ = new QActionGroup(this);
  radioGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  CreateMenus();
  CreateAccelerators();
  CreateToolBar();
  CreateStatusBar();

  // Outer size; once the window is shown and its frame is known, it is set again.
  resize(640, 400);
  panel->LoadStatusIcons(app);

  UpdateCommandUI();
  UpdateLockIndicators();
  // A lock key pressed anywhere in the program, or anywhere at all where the window system
  // tells it, changes the indicators.
  qApp->installEventFilter(this);
  lockKeyWatcher_ = std::make_unique<LockKeyWatcher>([this] { UpdateLockIndicators(); });
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(std::uint32_t commandId) const {
  const auto found = actions_.find(commandId);
  return found == actions_.end() ? nullptr : found->second;
}

QAction* CMainFrame::CommandAction(std::uint32_t commandId) {
  if (QAction* existing = Action(commandId)) return existing;
  auto* action = new QAction(this);
  action->setObjectName(QStringLiteral("command%1").arg(commandId));
  action->setData(commandId);
  action->setStatusTip(FromUtf8(kr::res::Prompt(kr::res::FindString(commandId).value_or(""))));
  action->setIconVisibleInMenu(false);
  // Added to the frame as well, so its keys work wherever the focus is in the window.
  addAction(action);
  connect(action, &QAction::triggered, this, [this, commandId] {
    OnCmdMsg(commandId);
    UpdateCommandUI();
  });
  actions_.emplace(commandId, action);
  return action;
}

void CMainFrame::CreateMenus() {
  for (const kr::res::Menu& menuData : kr::res::MainMenu()) {
    QMenu* menu = menuBar()->addMenu(FromUtf8(menuData.text));
    for (const kr::res::MenuItem& item : menuData.items) {
      if (item.commandId == kr::cmd::ID_SEPARATOR) {
        menu->addSeparator();
        continue;
      }
      QAction* action = CommandAction(item.commandId);
      action->setText(FromUtf8(item.text));
      menu->addAction(action);
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
  }
}

void CMainFrame::CreateAccelerators() {
  std::map<std::uint32_t, QList<QKeySequence>> keys;
  for (const kr::res::Accelerator& accelerator : kr::res::Accelerators())
    keys[accelerator.commandId].append(
        QKeySequence::fromString(FromUtf8(accelerator.keys), QKeySequence::PortableText));
  for (const auto& [commandId, sequences] : keys) {
    QAction* action = CommandAction(commandId);
    // The commands nobody handles have no menu item; the name only helps when debugging.
    if (action->text().isEmpty())
      action->setText(FromUtf8(kr::res::ToolTip(kr::res::FindString(commandId).value_or(""))));
    action->setShortcuts(sequences);
  }
}

void CMainFrame::CreateToolBar() {
  toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("toolBar"));
  toolBar->setProperty("controlId", kr::cmd::ID_VIEW_TOOLBAR);
  toolBar->setMovable(true);
  toolBar->setFloatable(true);
  toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar->setIconSize(QSize(16, 16));
  for (const kr::res::ToolBarButton& button : kr::res::ToolBar()) {
    if (button.commandId == kr::cmd::ID_SEPARATOR) {
      toolBar->addSeparator();
      continue;
    }
    QAction* action = CommandAction(button.commandId);
    action->setIcon(LoadSvgIcon(button.iconFile));
    action->setToolTip(
        FromUtf8(kr::res::ToolTip(kr::res::FindString(button.commandId).value_or(""))));
    toolBar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, toolBar);
  connect(toolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("statusBar"));
  bar->setProperty("controlId", kr::cmd::ID_VIEW_STATUS_BAR);
  for (std::uint32_t id : kr::res::StatusIndicators()) {
    if (id == kr::cmd::ID_SEPARATOR) {
      // A normal item: the status bar hides it while it shows a prompt.
      messagePane = new QLabel(String(kr::cmd::IDS_IDLE_MESSAGE), bar);
      messagePane->setObjectName(QStringLiteral("messagePane"));
      bar->addWidget(messagePane, 1);
      continue;
    }
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("indicator%1").arg(id));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Wide enough for its text, whether or not the text is shown.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(String(id)) + 8);
    bar->addPermanentWidget(pane);
    if (id == kr::cmd::ID_INDICATOR_CAPS) capsPane = pane;
    if (id == kr::cmd::ID_INDICATOR_NUM) numPane = pane;
    if (id == kr::cmd::ID_INDICATOR_SCRL) scrollPane = pane;
  }
}

void CMainFrame::RefreshPanel() { panel->Refresh(); }

void CMainFrame::ApplyViewSettings() {
  panel->ApplyViewSettings(*app);
  UpdateCommandUI();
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

bool CMainFrame::OnCmdMsg(std::uint32_t id) {
  // The panel handles no command; the frame's own come next, then the application's.
  switch (id) {
    case kr::cmd::ID_HELP_REMOTE:
      OnHelpRemote();
      return true;
    case kr::cmd::ID_VIEW_TOOLBAR:
      toolBar->setVisible(toolBar->isHidden());
      return true;
    case kr::cmd::ID_VIEW_STATUS_BAR:
      statusBar()->setVisible(statusBar()->isHidden());
      return true;
    default:
      return app && app->OnCmdMsg(id);
  }
}

bool CMainFrame::OnUpdateCmdUI(std::uint32_t id, CCmdUI& cmdUI) const {
  switch (id) {
    case kr::cmd::ID_VIEW_TOOLBAR:
      cmdUI.SetCheck(!toolBar->isHidden());
      return true;
    case kr::cmd::ID_VIEW_STATUS_BAR:
      cmdUI.SetCheck(!statusBar()->isHidden());
      return true;
    default:
      return app && app->OnUpdateCmdUI(id, cmdUI);
  }
}

void CMainFrame::UpdateCommandUI() {
  for (const auto& [id, action] : actions_) {
    CCmdUI cmdUI(*action, *radioGroup_);
    OnUpdateCmdUI(id, cmdUI);
  }
}

void CMainFrame::UpdateLockIndicators() {
  const std::optional<LockKeyState> state = readLockKeys ? readLockKeys() : std::nullopt;
  const auto show = [](QLabel* pane, std::uint32_t id, bool on) {
    if (pane) pane->setText(on ? String(id) : QString());
  };
  show(capsPane, kr::cmd::ID_INDICATOR_CAPS, state && state->caps);
  show(numPane, kr::cmd::ID_INDICATOR_NUM, state && state->num);
  show(scrollPane, kr::cmd::ID_INDICATOR_SCRL, state && state->scroll);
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
    const std::optional<std::string_view> prompt =
        selection->closed ? std::nullopt : kr::res::SystemCommandPrompt(selection->command);
    if (prompt)
      statusBar()->showMessage(FromUtf8(*prompt));
    else
      statusBar()->clearMessage();
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}
#endif
