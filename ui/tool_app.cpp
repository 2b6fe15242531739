#include "tool_app.h"

#include <QAction>
#include <QActionGroup>
#include <iterator>
#include <optional>
#include <utility>

#include "about_dlg.h"
#include "book_caption.h"
#include "kr/builtin_books.h"
#include "kr/command_ids.h"
#include "main_frame.h"
#include "spell_book_dlg.h"
#include "ui_main_frame.h"

CToolApp::CToolApp() = default;

CToolApp::~CToolApp() { delete mainFrame; }

bool CToolApp::InitInstance() {
  mainFrame = new CMainFrame(*this);
  // Whoever destroys the frame first, the pointer never dangles.
  connect(mainFrame, &QObject::destroyed, this, [this] { mainFrame = nullptr; });
  ConnectCommands();
  mainFrame->show();
  mainFrame->SetOuterSize(mainFrame->StartUpSize());
  SelectBuiltInBook(kr::cmd::ID_BOOK_STANDARD);
  mainFrame->ApplyViewSettings();
  return true;
}

void CToolApp::ConnectCommands() {
  const Ui::CMainFrame& ui = *mainFrame->ui;
  connect(ui.actionExit, &QAction::triggered, this, &CToolApp::OnAppExit);
  connect(ui.actionPrint, &QAction::triggered, this, &CToolApp::OnPrint);
  connect(ui.actionPaste, &QAction::triggered, this, &CToolApp::OnPaste);
  connect(ui.actionGestureCount, &QAction::toggled, this, &CToolApp::OnToggleGestureCount);
  connect(ui.actionFinishedSpells, &QAction::toggled, this, &CToolApp::OnToggleFinishedSpells);
  for (QAction* book : ui.bookGroup->actions())
    connect(book, &QAction::triggered, this, [this, id = CommandId(*book)] { OnSelectBook(id); });
  connect(ui.actionShowSpellBook, &QAction::triggered, this, &CToolApp::OnShowSpellBook);
  connect(ui.actionAbout, &QAction::triggered, this, &CToolApp::OnAbout);
}

bool CToolApp::showFinished() const {
  return mainFrame && mainFrame->ui->actionFinishedSpells->isChecked();
}

bool CToolApp::showGestureCount() const {
  return mainFrame && mainFrame->ui->actionGestureCount->isChecked();
}

void CToolApp::SelectBuiltInBook(std::uint32_t id) {
  if (const std::optional<kr::BuiltInBook> kind = BookOfCommand(id))
    SelectSpellBook(kr::CreateBuiltInBook(*kind));
}

void CToolApp::SelectSpellBook(std::unique_ptr<kr::CSpellBook> book) {
  // There is always a current book once one has been selected.
  if (!book) return;
  currentSpellBook = std::move(book);
  if (!mainFrame) return;
  mainFrame->setWindowTitle(AppTitle() + QStringLiteral(" - ") +
                            BookCaption(currentSpellBook->name));
  mainFrame->MarkCurrentBook(currentSpellBook->name);
  mainFrame->RefreshPanel();
}

QString CToolApp::AppTitle() { return QStringLiteral("kr"); }

QIcon CToolApp::LoadIcon(std::uint32_t id) {
  const struct {
    std::uint32_t id;
    const char* file;
  } icons[] = {
      {kr::cmd::IDR_MAINFRAME, ":/icons/app.svg"},
      {kr::cmd::IDI_OK, ":/icons/ok.svg"},
      {kr::cmd::IDI_WARNING, ":/icons/warning.svg"},
  };
  for (const auto& icon : icons)
    if (icon.id == id) return QIcon(QString::fromLatin1(icon.file));
  return QIcon();
}

void CToolApp::OnPaste() {
  if (mainFrame) mainFrame->OnPaste();
}

void CToolApp::OnPrint() {
  if (mainFrame) mainFrame->OnPrint();
}

void CToolApp::OnAbout() {
  CAboutDlg dlg(mainFrame);
  dlg.exec();
}

void CToolApp::OnShowSpellBook() {
  if (!currentSpellBook) return;
  CSpellBookDlg dlg(*currentSpellBook, mainFrame);
  dlg.exec();
}

void CToolApp::OnAppExit() {
  if (mainFrame) mainFrame->close();
}

void CToolApp::OnSelectBook(std::uint32_t id) { SelectBuiltInBook(id); }

// The View menu's item has flipped its check mark, the toggle itself; the panel follows it.
void CToolApp::OnToggleGestureCount() {
  if (mainFrame) mainFrame->ApplyViewSettings();
}

void CToolApp::OnToggleFinishedSpells() {
  if (mainFrame) mainFrame->ApplyViewSettings();
}
