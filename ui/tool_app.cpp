/*
 * Keeps the current spell book and passes each change of it on to the frame's views. A choice of
 * built-in book and an imported page both end in Show, which stores the book, retitles the frame
 * and has the panel analyse before the other wizards are updated. InitInstance wires the frame's
 * signals to these methods and selects the first book.
 */
#include "tool_app.h"

#include <QAction>
#include <utility>

#include "about_dlg.h"
#include "app_resources.h"
#include "book_caption.h"
#include "main_frame.h"
#include "other_wizards.h"
#include "spell_book_dlg.h"
#include "spell_panel.h"
#include "ui_main_frame.h"

CToolApp::CToolApp() = default;

// Deleting the frame emits destroyed, whose handler clears mainFrame while this object is still
// whole; if the frame went earlier, this deletes null.
CToolApp::~CToolApp() { delete mainFrame; }

void CToolApp::InitInstance() {
  mainFrame = new CMainFrame;
  // Whoever destroys the frame first, the pointer never dangles.
  connect(mainFrame, &QObject::destroyed, this, [this] { mainFrame = nullptr; });
  connect(mainFrame, &CMainFrame::bookChosen, this, &CToolApp::SelectBuiltInBook);
  connect(mainFrame, &CMainFrame::pageRead, this, &CToolApp::ApplyPageImport);
  connect(mainFrame->ui->actionShowSpellBook, &QAction::triggered, this,
          &CToolApp::OnShowSpellBook);
  connect(mainFrame->ui->actionAbout, &QAction::triggered, this, &CToolApp::OnAbout);
  mainFrame->show();
  mainFrame->SetOuterSize(mainFrame->StartUpSize());
  SelectBuiltInBook(kr::BuiltInBook::Standard);
  mainFrame->ApplyViewSettings();
}

void CToolApp::SelectBuiltInBook(kr::BuiltInBook kind) {
  SelectSpellBook(kr::CreateBuiltInBook(kind));
}

void CToolApp::SelectSpellBook(std::unique_ptr<kr::CSpellBook> book) {
  // There is always a current book once one has been selected.
  if (book) Show(std::move(book), std::nullopt, std::nullopt, std::nullopt);
}

void CToolApp::ApplyPageImport(const PageImport& page) {
  if (!page.Changes()) return;
  // Without a history the others stay as they are (nullopt). With one, the page's list replaces
  // them even when empty: a left history and no others clears them.
  const bool readsHistory = page.leftHistory || page.rightHistory;
  Show(page.book, page.leftHistory, page.rightHistory,
       readsHistory ? std::optional(std::span(page.others)) : std::nullopt);
}

void CToolApp::Show(std::shared_ptr<const kr::CSpellBook> book,
                    const std::optional<std::string>& leftHistory,
                    const std::optional<std::string>& rightHistory,
                    std::optional<std::span<const kr::OtherWizard>> others) {
  // Noted before the move below, which leaves `book` null.
  const bool newBook = book != nullptr;
  if (newBook) currentSpellBook = std::move(book);
  // The book is already stored, so it becomes current even without a frame to show it.
  if (!mainFrame) return;
  if (newBook) {
    mainFrame->setWindowTitle(AppTitle() + QStringLiteral(" - ") +
                              BookCaption(currentSpellBook->name()));
    mainFrame->MarkCurrentBook(currentSpellBook->name());
  }
  // The book goes with the histories, so that they are analysed against it, once.
  mainFrame->panel->ShowBook(currentSpellBook, leftHistory, rightHistory);
  // Must follow the panel's ShowBook, since ListBook gives the book the panel now analyses
  // against. Histories alone, with neither book nor others, leave the other wizards untouched.
  if (newBook || others) mainFrame->otherWizards->ShowBook(mainFrame->panel->ListBook(), others);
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
