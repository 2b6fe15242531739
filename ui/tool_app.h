#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kr/builtin_books.h"
#include "kr/spell.h"
#include "page_import.h"

class CMainFrame;

// The application object: the current spell book and the main frame. It applies what the
// frame tells: a book chosen, a page read. It is no QApplication, so that each test can make
// a fresh one.
class CToolApp : public QObject {
  Q_OBJECT
 public:
  CToolApp();
  ~CToolApp() override;

  CMainFrame* mainFrame = nullptr;
  // Shared, so that a list still showing a replaced book's spells never outlives them.
  std::shared_ptr<const kr::CSpellBook> currentSpellBook;

  // Creates and shows the frame, selects "KR Standard" and applies the toggles.
  void InitInstance();
  // Makes a fresh copy of the built-in book `kind` current.
  void SelectBuiltInBook(kr::BuiltInBook kind);
  // Takes over `book`, makes it current, retitles the frame, marks its Spell Book item (if
  // it is a built-in book) and refreshes the panel.
  void SelectSpellBook(std::unique_ptr<kr::CSpellBook> book);
  // Makes the page's book (if any) current and puts its histories (where given) into the
  // fields, as one change of the panel; a page that gives a history also replaces the other
  // wizards, by its own (perhaps none).
  void ApplyPageImport(const PageImport& page);

  void OnAbout();
  void OnShowSpellBook();

 private:
  // Makes `book` (if given) current and shows it with the histories and the other wizards
  // where given.
  void Show(std::shared_ptr<const kr::CSpellBook> book,
            const std::optional<std::string>& leftHistory,
            const std::optional<std::string>& rightHistory,
            std::optional<std::span<const kr::OtherWizard>> others);
};
