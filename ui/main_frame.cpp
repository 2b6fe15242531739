#include "main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app_resources.h"
#include "clipboard_follower.h"
#include "command_ids.h"
#include "history_edit.h"
#include "icons.h"
#include "import_notice.h"
#include "kr/builtin_books.h"
#include "kr/version.h"
#include "other_wizards.h"
#include "page_file.h"
#include "page_file_reader.h"
#include "spell_panel.h"
#include "system_menu.h"
#include "ui_main_frame.h"
#include "user_guide.h"

namespace {

using namespace kr::cmd;

// Each command's action and its id.
constexpr struct {
  QAction* Ui::CMainFrame::*action;
  std::uint32_t id;
} kCommands[] = {
    {&Ui::CMainFrame::actionExit, ID_APP_EXIT},
    {&Ui::CMainFrame::actionOpen, ID_FILE_OPEN},
    {&Ui::CMainFrame::actionPrint, ID_FILE_PRINT},
    {&Ui::CMainFrame::actionPaste, ID_EDIT_PASTE},
    {&Ui::CMainFrame::actionGestureCount, ID_VIEW_GESTURECOUNT},
    {&Ui::CMainFrame::actionFinishedSpells, ID_VIEW_FINISHED},
    {&Ui::CMainFrame::actionToolbar, ID_VIEW_TOOLBAR},
    {&Ui::CMainFrame::actionStatusBar, ID_VIEW_STATUS_BAR},
    {&Ui::CMainFrame::actionFollowClipboard, ID_VIEW_FOLLOW_CLIPBOARD},
    {&Ui::CMainFrame::actionAlwaysOnTop, ID_VIEW_ALWAYS_ON_TOP},
    {&Ui::CMainFrame::actionOtherWizards, ID_VIEW_OTHER_WIZARDS},
    {&Ui::CMainFrame::actionBookStandard, ID_BOOK_STANDARD},
    {&Ui::CMainFrame::actionBookClassic, ID_BOOK_CLASSIC},
    {&Ui::CMainFrame::actionBookNoMonsters, ID_BOOK_NOMONSTERS},
    {&Ui::CMainFrame::actionBookHexbinders, ID_BOOK_HEXBINDERS},
    {&Ui::CMainFrame::actionShowSpellBook, ID_SHOW_SPELLBOOK},
    {&Ui::CMainFrame::actionAbout, ID_APP_ABOUT},
    {&Ui::CMainFrame::actionHelpRemote, ID_HELP_REMOTE},
    {&Ui::CMainFrame::actionCopy, ID_EDIT_COPY},
    {&Ui::CMainFrame::actionCut, ID_EDIT_CUT},
    {&Ui::CMainFrame::actionUndo, ID_EDIT_UNDO},
    {&Ui::CMainFrame::actionNextPane, ID_NEXT_PANE},
    {&Ui::CMainFrame::actionPrevPane, ID_PREV_PANE},
};

// The Spell Book's items, each with its book.
constexpr struct {
  QAction* Ui::CMainFrame::*action;
  kr::BuiltInBook book;
} kBookItems[] = {
    {&Ui::CMainFrame::actionBookStandard, kr::BuiltInBook::Standard},
    {&Ui::CMainFrame::actionBookClassic, kr::BuiltInBook::Classic},
    {&Ui::CMainFrame::actionBookNoMonsters, kr::BuiltInBook::NoMonsters},
    {&Ui::CMainFrame::actionBookHexbinders, kr::BuiltInBook::Hexbinders},
};

// The property of an action that holds its command id.
constexpr char kCommandIdProperty[] = "commandId";

// The status bar's key indicators, left to right after the message pane.
struct Indicator {
  std::uint32_t id;
  const char* text;  // shown while the key is on
  QLabel* CMainFrame::*pane;
};

constexpr Indicator kIndicators[] = {
    {ID_INDICATOR_CAPS, QT_TRANSLATE_NOOP("CMainFrame", "CAP"), &CMainFrame::capsPane},
    {ID_INDICATOR_NUM, QT_TRANSLATE_NOOP("CMainFrame", "NUM"), &CMainFrame::numPane},
    {ID_INDICATOR_SCRL, QT_TRANSLATE_NOOP("CMainFrame", "SCRL"), &CMainFrame::scrollPane},
};

// The first local file among the dropped URLs; none if none.
std::optional<PageFilePath> DroppedFile(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
#ifdef Q_OS_WIN
    return PageFilePathOf(url.toLocalFile());
#else
    // The name's bytes as the URL carries them, which need not be UTF-8.
    if (url.host().isEmpty())
      return PageFilePath(
          QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return PageFilePathOf(url.toLocalFile());
#endif
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t CommandId(const QAction& action) {
  return action.property(kCommandIdProperty).toUInt();
}

const kr::BuiltInBookInfo* BookOf(const QAction& action) {
  // A Spell Book item's data is its book; other actions have none.
  bool isBook = false;
  const int kind = action.data().toInt(&isBook);
  if (!isBook) return nullptr;
  const auto found = std::find_if(
      std::begin(kr::kBuiltInBooks), std::end(kr::kBuiltInBooks),
      [kind](const kr::BuiltInBookInfo& book) { return static_cast<int>(book.kind) == kind; });
  return found == std::end(kr::kBuiltInBooks) ? nullptr : &*found;
}

CMainFrame::CMainFrame() : ui(std::make_unique<Ui::CMainFrame>()) {
  askPageFile = [](QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
  };
  ui->setupUi(this);
  setWindowTitle(AppTitle());
  setWindowIcon(LoadIcon(IDR_MAINFRAME));
  toolBar = ui->toolBar;
  for (const auto& command : kCommands)
    (ui.get()->*command.action)->setProperty(kCommandIdProperty, command.id);
  for (const auto& item : kBookItems)
    (ui.get()->*item.action)->setData(static_cast<int>(item.book));

  panel = new CSpellPanel(this);
  setCentralWidget(panel);
  frameWait_.setSingleShot(true);
  frameWait_.setInterval(kFrameCheckInterval);
  connect(&frameWait_, &QTimer::timeout, this, &CMainFrame::ApplyOuterSize);

  // The menus show no pictures; the toolbar does, drawn for the palette.
  for (QAction* action : findChildren<QAction*>()) {
    action->setIconVisibleInMenu(false);
    const QString file = action->property("iconFile").toString();
    if (!file.isEmpty()) action->setIcon(ToolbarIcon(file));
  }
  // What the frame and the panel do themselves; the book, the page read and the dialogs go
  // to the owner.
  connect(ui->actionExit, &QAction::triggered, this, &QWidget::close);
  connect(ui->actionOpen, &QAction::triggered, this, &CMainFrame::OnFileOpen);
  connect(ui->actionPrint, &QAction::triggered, this, [this] {
    if (QString reason; !panel->PrintSpells(reason)) ShowNotice(tr("Cannot print: %1").arg(reason));
  });
  connect(ui->actionPaste, &QAction::triggered, this, [this] { Import(panel->PasteBattle()); });
  connect(ui->actionGestureCount, &QAction::toggled, this, &CMainFrame::ApplyViewSettings);
  connect(ui->actionFinishedSpells, &QAction::toggled, this, &CMainFrame::ApplyViewSettings);
  connect(ui->bookGroup, &QActionGroup::triggered, this, [this](QAction* item) {
    if (const kr::BuiltInBookInfo* book = BookOf(*item)) emit bookChosen(book->kind);
  });
  connect(ui->actionHelpRemote, &QAction::triggered, this, &CMainFrame::OnHelpRemote);
  // The check marks of the bars' items are the bars' visibility.
  connect(ui->actionToolbar, &QAction::toggled, toolBar, &QWidget::setVisible);
  connect(toolBar, &QToolBar::visibilityChanged, ui->actionToolbar, &QAction::setChecked);
  connect(ui->actionStatusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
  clipboardFollower = new CClipboardFollower(
      [this](ClipboardRead read) { Import(ReadClipboardPage(std::move(read))); }, this);
  connect(ui->actionFollowClipboard, &QAction::toggled, clipboardFollower,
          &CClipboardFollower::SetOn);
  connect(ui->actionAlwaysOnTop, &QAction::toggled, this, &CMainFrame::SetAlwaysOnTop);
  pageFileReader = new CPageFileReader(this);
  connect(pageFileReader, &CPageFileReader::read, this, &CMainFrame::Import);
  firstPaintWait_.setSingleShot(true);
  firstPaintWait_.setInterval(kFirstPaintWait);
  connect(&firstPaintWait_, &QTimer::timeout, this, &CMainFrame::ReadFileAfterPaint);
  // A history field's own Paste is the window's.
  for (CHistoryEdit* field : panel->findChildren<CHistoryEdit*>())
    connect(field, &CHistoryEdit::pasteRequested, ui->actionPaste, &QAction::trigger);
  CreateAccelerators();
  CreateStatusBar();
  CreateOtherWizardsDock();
  // A page file or a page's text dropped anywhere on the window is imported, on the history
  // fields too, which would take text in otherwise.
  setAcceptDrops(true);
  panel->leftHistoryEdit->setAcceptDrops(false);
  panel->rightHistoryEdit->setAcceptDrops(false);

  // Outer size; once the window is shown and its frame is known, it is set again.
  resize(StartUpSize());
  panel->LoadStatusIcons();

  UpdateLockIndicators();
  // A lock key pressed anywhere in the program, or anywhere at all where the window system
  // tells it, changes the indicators.
  qApp->installEventFilter(this);
  lockKeyWatcher_ = std::make_unique<LockKeyWatcher>([this] { UpdateLockIndicators(); });
}

CMainFrame::~CMainFrame() {
  // The window closes as it goes and hides the dock, which unchecks its item: the frame is
  // no longer there to hear it.
  disconnect(ui->actionOtherWizards, nullptr, this, nullptr);
}

QAction* CMainFrame::Action(std::uint32_t commandId) const {
  const QList<QAction*> actions = findChildren<QAction*>();
  const auto found = std::find_if(actions.begin(), actions.end(), [commandId](QAction* action) {
    return CommandId(*action) == commandId;
  });
  return found == actions.end() ? nullptr : *found;
}

void CMainFrame::CreateAccelerators() {
  // The accelerator table. Only Paste and Open have handlers; the other keys reach commands
  // that nobody handles, so they do nothing, in the history fields too. The keys belong to
  // the frame, so they work wherever the focus is in the window.
  const struct {
    QAction* action;
    QList<QKeySequence> keys;
  } accelerators[] = {
      {ui->actionCopy, {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}},
      {ui->actionPaste, {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}},
      {ui->actionOpen, {Qt::CTRL | Qt::Key_O}},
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
  // A notice may quote a page, which is outside input: never read as markup.
  messagePane->setTextFormat(Qt::PlainText);
  // A long notice is cut off at the window's edge rather than widening the window.
  messagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(messagePane, 1);
  // A notice in the pane lasts until the next prompt; after it, the pane is ready again.
  connect(bar, &QStatusBar::messageChanged, this, [this](const QString& prompt) {
    if (!prompt.isEmpty()) messagePane->setText(tr("Ready"));
  });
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

void CMainFrame::CreateOtherWizardsDock() {
  // A dock rather than a window of its own: it goes with the window, beside or under the
  // panel's two columns, or floats where the user wants it; Tab reaches it from the panel.
  otherWizardsDock = new QDockWidget(tr("Other Wizards"), this);
  otherWizardsDock->setObjectName(QStringLiteral("otherWizardsDock"));
  otherWizardsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                QDockWidget::DockWidgetFloatable);
  otherWizardsDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  otherWizards = new COtherWizardsView(panel->ListMetrics(), otherWizardsDock);
  otherWizards->setObjectName(QStringLiteral("otherWizards"));
  otherWizardsDock->setWidget(otherWizards);
  addDockWidget(Qt::BottomDockWidgetArea, otherWizardsDock);
  otherWizardsDock->hide();
  // The item shows and hides the dock; the dock's close box unchecks the item.
  connect(ui->actionOtherWizards, &QAction::toggled, this, &CMainFrame::ShowOtherWizards);
  connect(otherWizardsDock->toggleViewAction(), &QAction::toggled, ui->actionOtherWizards,
          &QAction::setChecked);
}

void CMainFrame::ApplyViewSettings() {
  const bool showFinished = ui->actionFinishedSpells->isChecked();
  panel->ApplyViewSettings(
      {.showFinished = showFinished, .showGestureCount = ui->actionGestureCount->isChecked()});
  otherWizards->SetShowFinished(showFinished);
}

void CMainFrame::MarkCurrentBook(std::string_view bookName) {
  for (QAction* item : ui->bookGroup->actions()) {
    const kr::BuiltInBookInfo* book = BookOf(*item);
    item->setChecked(book && book->name == bookName);
  }
}

QUrl CMainFrame::HelpAddress() {
  return HelpAddressFor(QStringLiteral(KR_HELP_HOST), UserGuidePath());
}

void CMainFrame::OnHelpRemote() {
  const QUrl address = HelpAddress();
  if (address.isEmpty()) {
    ShowNotice(tr("The user guide kr.html is not installed"));
    return;
  }
  if (!QDesktopServices::openUrl(address))
    ShowNotice(tr("No web browser could be started to open %1")
                   .arg(address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile())
                                              : address.toDisplayString()));
}

void CMainFrame::SetAlwaysOnTop(bool on) {
  const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == windowFlags()) return;
  // New flags for the widget would make its window anew, hidden and placed afresh; the
  // window itself takes them as it is, mapped, where it is.
  overrideWindowFlags(flags);
  if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void CMainFrame::ShowOtherWizards(bool on) {
  if (!on) {
    otherWizardsDock->hide();
    if (grownForDock_ && size() == grownForDock_->to) resize(size() - grownForDock_->by);
    grownForDock_.reset();
    return;
  }
  if (otherWizardsDock->isVisible()) return;
  const QSize panelBefore = panel->size();
  otherWizardsDock->show();
  if (otherWizardsDock->isFloating() || isMaximized() || isFullScreen() || !screen()) return;
  // What the dock takes from the panel, once the window has laid it out, in the direction it
  // is docked in; the window grows by that where the screen has room.
  layout()->activate();
  const QSize taken = panelBefore - panel->size();
  const QSize room = screen()->availableGeometry().size() - frameGeometry().size();
  const QSize by = dockWidgetArea(otherWizardsDock) == Qt::RightDockWidgetArea
                       ? QSize(std::clamp(taken.width(), 0, std::max(room.width(), 0)), 0)
                       : QSize(0, std::clamp(taken.height(), 0, std::max(room.height(), 0)));
  if (by.isNull()) return;
  resize(size() + by);
  grownForDock_ = Growth{by, size()};
}

void CMainFrame::OpenPageFile(const PageFilePath& path) {
  ShowNotice(tr("Reading %1...").arg(ShownFileName(path)));
  if (painted_ || !isVisible()) {
    fileAfterPaint_.reset();
    pageFileReader->Read(path);
    return;
  }
  fileAfterPaint_ = path;
  firstPaintWait_.start();
}

void CMainFrame::ReadFileAfterPaint() {
  firstPaintWait_.stop();
  if (std::optional<PageFilePath> path = std::exchange(fileAfterPaint_, std::nullopt))
    pageFileReader->Read(*path);
}

void CMainFrame::OnFileOpen() {
  const QString filter = tr("Battle pages (%1)").arg(QStringLiteral("*.txt *.htm *.html")) +
                         QStringLiteral(";;") + tr("All files (%1)").arg(QStringLiteral("*"));
  const QString name = askPageFile ? askPageFile(this, tr("Open Battle Page"), filter) : QString();
  if (!name.isEmpty()) OpenPageFile(PageFilePathOf(name));
}

void CMainFrame::ShowNotice(const QString& text) { messagePane->setText(text); }

void CMainFrame::Import(const PageImport& page) {
  emit pageRead(page);
  ShowNotice(ImportNotice(page));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data && (DroppedFile(*data) || data->hasText() || data->hasHtml()))
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data) return;
  event->acceptProposedAction();
  if (const std::optional<PageFilePath> file = DroppedFile(*data)) {
    OpenPageFile(*file);
    return;
  }
  // A browser's drag has plain text beside its HTML; the HTML is read only where it is all.
  const bool html = !data->hasText() && data->hasHtml();
  Import(ReadDroppedPage(html ? data->html() : data->text(), html));
}

void CMainFrame::UpdateLockIndicators() {
  const std::optional<LockKeyState> state = readLockKeys ? readLockKeys() : std::nullopt;
  const bool on[] = {state && state->caps, state && state->num, state && state->scroll};
  for (std::size_t i = 0; i < std::size(kIndicators); ++i)
    if (QLabel* pane = this->*kIndicators[i].pane)
      pane->setText(on[i] ? tr(kIndicators[i].text) : QString());
}

QSize CMainFrame::StartUpSize() const {
  // 640 by 400 in the layout's units, so that a large font has room as at the usual one; never
  // more than the screen has.
  QSize size = panel->ScaledSize(QSize(640, 400));
  if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
  return size;
}

void CMainFrame::SetOuterSize(const QSize& size) {
  pendingOuterSize_ = size;
  askedSize_.reset();  // a new request, not yet overtaken by anyone's size
  frameChecksLeft_ = kFrameChecks;
  ApplyOuterSize();
}

void CMainFrame::ApplyOuterSize() {
  frameWait_.stop();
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
  if (!frame.isNull()) {
    pendingOuterSize_.reset();
  } else if (frameChecksLeft_ > 0) {
    --frameChecksLeft_;
    frameWait_.start();
  }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window manager that frames the window moves it into its frame.
  ApplyOuterSize();
}

bool CMainFrame::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // Once this paint has reached the screen.
    QTimer::singleShot(0, this, &CMainFrame::ReadFileAfterPaint);
  }
  return handled;
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  panel->setFocus(event->reason());
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    UpdateLockIndicators();
    if (isActiveWindow()) clipboardFollower->WindowActivated();
  }
  // The panel skips layouts while minimised; restored, it catches up.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) panel->Relayout();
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
