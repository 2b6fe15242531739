#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "kr/spell.h"

class CMainFrame;

// The application object: the current spell book, the two view toggles and the main frame.
// It is no QApplication, so that each test can make a fresh one.
class CToolApp : public QObject {
  Q_OBJECT
 public:
  CToolApp();
  ~CToolApp() override;

  CMainFrame* mainFrame = nullptr;
  // Shared, so that a list still showing a replaced book's spells never outlives them.
  std::shared_ptr<const kr::CSpellBook> currentSpellBook;

  // The view toggles "Finished Spells" and "Gesture Count". Their View menu items hold them,
  // as check marks; without a frame both are off.
  bool showFinished() const;
  bool showGestureCount() const;

  // Creates and shows the frame, selects "KR Standard" and applies the toggles.
  bool InitInstance();
  // Makes the built-in book of a Spell Book command current; other ids change nothing.
  void SelectBuiltInBook(std::uint32_t id);
  // Takes over `book`, makes it current, retitles the frame, marks its Spell Book item (if
  // it is a built-in book) and refreshes the panel.
  void SelectSpellBook(std::unique_ptr<kr::CSpellBook> book);

  // The application title, the first part of the window title.
  static QString AppTitle();
  // The icon of IDR_MAINFRAME (the application's), IDI_OK or IDI_WARNING; none for another id.
  static QIcon LoadIcon(std::uint32_t id);

  void OnPaste();
  void OnPrint();
  void OnAbout();
  void OnShowSpellBook();
  void OnAppExit();
  void OnSelectBook(std::uint32_t id);
  void OnToggleGestureCount();
  void OnToggleFinishedSpells();

 private:
  // Connects the frame's commands that the application handles to their handlers.
  void ConnectCommands();
};
