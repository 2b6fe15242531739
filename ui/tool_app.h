#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "kr/spell.h"

class CCmdUI;
class CMainFrame;

// The application object: the current spell book, the two view toggles and the main frame.
// It is no QApplication, so that each test can make a fresh one.
class CToolApp : public QObject {
  Q_OBJECT
 public:
  CToolApp();
  ~CToolApp() override;

  bool showFinished = false;
  bool showGestureCount = false;
  CMainFrame* mainFrame = nullptr;
  // Shared, so that a list still showing a replaced book's spells never outlives them.
  std::shared_ptr<const kr::CSpellBook> currentSpellBook;

  // Creates and shows the frame, selects "KR Standard" and applies the toggles.
  bool InitInstance();
  // Makes the built-in book of a Spell Book command current; other ids change nothing.
  void SelectBuiltInBook(std::uint32_t id);
  // Takes over `book`, makes it current, retitles the frame and refreshes the panel.
  void SelectSpellBook(std::unique_ptr<kr::CSpellBook> book);

  // The application title, the first part of the window title.
  static QString AppTitle();
  // Icon resource 128, 137 or 138.
  static QIcon LoadIcon(std::uint32_t id);

  // Command routing: true when the application handles the command.
  bool OnCmdMsg(std::uint32_t id);
  bool OnUpdateCmdUI(std::uint32_t id, CCmdUI& cmdUI) const;

  void OnPaste();
  void OnPrint();
  void OnAbout();
  void OnShowSpellBook();
  void OnAppExit();
  void OnSelectBook(std::uint32_t id);
  void OnToggleGestureCount();
  void OnToggleFinishedSpells();
  void OnUpdateSelectBook(std::uint32_t id, CCmdUI& cmdUI) const;
  void OnUpdateGestureCount(CCmdUI& cmdUI) const;
  void OnUpdateFinishedSpells(CCmdUI& cmdUI) const;
};
