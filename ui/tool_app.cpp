#include "tool_app.h"

#include <optional>
#include <string_view>
#include <utility>

#include "about_dlg.h"
#include "book_caption.h"
#include "cmd_ui.h"
#include "kr/builtin_books.h"
#include "kr/command_ids.h"
#include "kr/resource_data.h"
#include "main_frame.h"
#include "spell_book_dlg.h"
#include "svg_icon.h"
#include "utf8.h"

CToolApp::CToolApp() = default;

CToolApp::~CToolApp() { delete mainFrame; }

bool CToolApp::InitInstance() {
  mainFrame = new CMainFrame(*this);
  // Whoever destroys the frame first, the pointer never dangles.
  connect(mainFrame, &QObject::destroyed, this, [this] { mainFrame = nullptr; });
  mainFrame->show();
  mainFrame->SetOuterSize(QSize(640, 400));
  SelectBuiltInBook(kr::cmd::ID_BOOK_STANDARD);
  mainFrame->ApplyViewSettings();
  return true;
}

void CToolApp::SelectBuiltInBook(std::uint32_t id) {
  if (std::unique_ptr<kr::CSpellBook> book = kr::CreateBuiltInBook(id))
    SelectSpellBook(std::move(book));
}

void CToolApp::SelectSpellBook(std::unique_ptr<kr::CSpellBook> book) {
  // There is always a current book once one has been selected.
  if (!book) return;
  currentSpellBook = std::move(book);
  if (!mainFrame) return;
  mainFrame->setWindowTitle(AppTitle() + QStringLiteral(" - ") +
                            BookCaption(currentSpellBook->name));
  mainFrame->RefreshPanel();
  mainFrame->UpdateCommandUI();
}

QString CToolApp::AppTitle() {
  return FromUtf8(kr::res::FindString(kr::cmd::IDS_APP_TITLE).value_or(""));
}

QIcon CToolApp::LoadIcon(std::uint32_t id) {
  const std::optional<std::string_view> file = kr::res::IconFile(id);
  return file ? LoadSvgIcon(*file) : QIcon();
}

bool CToolApp::OnCmdMsg(std::uint32_t id) {
  using namespace kr::cmd;
  switch (id) {
    case ID_EDIT_PASTE:
      OnPaste();
      return true;
    case ID_FILE_PRINT:
      OnPrint();
      return true;
    case ID_APP_ABOUT:
      OnAbout();
      return true;
    case ID_SHOW_SPELLBOOK:
      OnShowSpellBook();
      return true;
    case ID_APP_EXIT:
      OnAppExit();
      return true;
    case ID_VIEW_GESTURECOUNT:
      OnToggleGestureCount();
      return true;
    case ID_VIEW_FINISHED:
      OnToggleFinishedSpells();
      return true;
    case ID_BOOK_STANDARD:
    case ID_BOOK_CLASSIC:
    case ID_BOOK_NOMONSTERS:
    case ID_BOOK_HEXBINDERS:
      OnSelectBook(id);
      return true;
    default:
      return false;
  }
}

bool CToolApp::OnUpdateCmdUI(std::uint32_t id, CCmdUI& cmdUI) const {
  using namespace kr::cmd;
  switch (id) {
    case ID_VIEW_GESTURECOUNT:
      OnUpdateGestureCount(cmdUI);
      return true;
    case ID_VIEW_FINISHED:
      OnUpdateFinishedSpells(cmdUI);
      return true;
    case ID_BOOK_STANDARD:
    case ID_BOOK_CLASSIC:
    case ID_BOOK_NOMONSTERS:
    case ID_BOOK_HEXBINDERS:
      OnUpdateSelectBook(id, cmdUI);
      return true;
    default:
      return false;
  }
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

void CToolApp::OnToggleGestureCount() {
  showGestureCount = !showGestureCount;
  if (mainFrame) mainFrame->ApplyViewSettings();
}

void CToolApp::OnToggleFinishedSpells() {
  showFinished = !showFinished;
  if (mainFrame) mainFrame->ApplyViewSettings();
}

void CToolApp::OnUpdateSelectBook(std::uint32_t id, CCmdUI& cmdUI) const {
  bool current = false;
  for (const kr::BuiltInBookInfo& book : kr::kBuiltInBooks)
    if (book.commandId == id) current = currentSpellBook && currentSpellBook->name == book.name;
  cmdUI.SetRadio(current);
}

void CToolApp::OnUpdateGestureCount(CCmdUI& cmdUI) const { cmdUI.SetCheck(showGestureCount); }

void CToolApp::OnUpdateFinishedSpells(CCmdUI& cmdUI) const { cmdUI.SetCheck(showFinished); }
