#pragma once

#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "kr/builtin_books.h"
#include "lock_keys.h"
#include "page_file.h"
#include "page_import.h"

class CClipboardFollower;
class CPageFileReader;
class COtherWizardsView;
class CSpellPanel;
class QAction;
class QDockWidget;
class QLabel;
class QToolBar;

namespace Ui {
class CMainFrame;
}

// The command id that an action carries; 0 for none.
std::uint32_t CommandId(const QAction& action);
// The built-in book that a Spell Book item selects; null for another action.
const kr::BuiltInBookInfo* BookOf(const QAction& action);

// The main window: menu, toolbar, status bar and accelerators around the spell panel. Its
// menus, toolbar and actions come from the form main_frame.ui. It tells its owner what the
// user chose and what an import read; the owner applies it.
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The form's actions, menus and bars.
  std::unique_ptr<Ui::CMainFrame> ui;
  QToolBar* toolBar = nullptr;
  CSpellPanel* panel = nullptr;
  // The other wizards on the battle page, in a dock of their own, closed at start.
  QDockWidget* otherWizardsDock = nullptr;
  COtherWizardsView* otherWizards = nullptr;

  // Reads the lock keys for the status bar's indicators; replaceable for tests.
  std::function<std::optional<LockKeyState>()> readLockKeys = ReadLockKeys;

  // The one action of a command, shared by menu, toolbar and accelerators; null if none.
  QAction* Action(std::uint32_t commandId) const;

  // Gives the panel and the other wizards the View menu's toggles, which their check marks
  // hold.
  void ApplyViewSettings();
  // Gives the radio mark to the Spell Book item of the built-in book named `bookName`
  // (compared byte for byte), and to none if no built-in book has that name.
  void MarkCurrentBook(std::string_view bookName);
  void OnHelpRemote();
  // Keeps the window above all others, or no longer; it stays where it is, as large as it is.
  void SetAlwaysOnTop(bool on);
  // Opens or closes the other wizards' dock. Docked, it takes its room from the panel, which
  // the window gives back by growing as far as the screen has room; closed, the window is as
  // large as before, unless it was sized otherwise in between.
  void ShowOtherWizards(bool on);

  // What the help command opens: the product's web page where the build names a real host,
  // otherwise the installed user guide (empty when it is missing).
  static QUrl HelpAddress();

  // Imports the battle page in the file at `path`, read beside the window's thread once the
  // window has painted (or at once, while it is not shown): the message pane says that it is
  // being read, and then what it held, or why it could not be read. A file opened while
  // another is still being read takes its place.
  void OpenPageFile(const PageFilePath& path);
  // File > Open: asks for a page file and opens it.
  void OnFileOpen();
  // Asks for the page file to open, as QFileDialog::getOpenFileName does with the platform's
  // dialog: its name, or an empty one for none. Replaceable for tests.
  std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>
      askPageFile;
  // Shows `text` in the message pane instead of "Ready", until the next prompt or notice.
  void ShowNotice(const QString& text);

  // Reads each battle page that another program puts on the clipboard, while Follow
  // Clipboard is on.
  CClipboardFollower* clipboardFollower = nullptr;
  // Reads the page files.
  CPageFileReader* pageFileReader = nullptr;

  // Shows each lock key's indicator text while the key is on.
  void UpdateLockIndicators();
  // The outer size the window starts at.
  QSize StartUpSize() const;
  // Resizes the window so that its outer size, frame included, is `size`; where the window
  // manager adds its frame only later, the size is applied again once the frame is known,
  // unless the window has been sized otherwise in between.
  void SetOuterSize(const QSize& size);

  // The message pane, showing "Ready" whenever no prompt is shown.
  QLabel* messagePane = nullptr;
  // The indicator panes of Caps Lock, Num Lock and Scroll Lock.
  QLabel* capsPane = nullptr;
  QLabel* numPane = nullptr;
  QLabel* scrollPane = nullptr;

 signals:
  // A Spell Book item was chosen.
  void bookChosen(kr::BuiltInBook book);
  // An import read the clipboard, a page file or a drop: what it found, to be applied.
  void pageRead(const PageImport& page);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  QMenu* createPopupMenu() override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void CreateAccelerators();
  void CreateStatusBar();
  // Tells the owner what an import read, and the message pane what it was.
  void Import(const PageImport& page);
  void CreateOtherWizardsDock();
  void ApplyOuterSize();

  // What the window grew by for the open dock, and the size it grew to.
  struct Growth {
    QSize by;
    QSize to;
  };
  std::optional<Growth> grownForDock_;
  // The outer size asked for at start-up, until the window manager's frame is known.
  std::optional<QSize> pendingOuterSize_;
  // The size last given to the window for it.
  std::optional<QSize> askedSize_;
  // A window manager that frames the window where it stands moves nothing, and Qt says nothing
  // when a frame comes: until the frame is known, the size is tried again a few times.
  static constexpr int kFrameCheckInterval = 100;  // ms
  static constexpr int kFrameChecks = 30;          // for 3 s
  QTimer frameWait_;
  int frameChecksLeft_ = 0;
  std::unique_ptr<LockKeyWatcher> lockKeyWatcher_;
  // A page file is read once the window has painted, so that the window shows first; a
  // window that has not been painted within the wait (one shown minimized, say) reads it
  // then.
  static constexpr int kFirstPaintWait = 1000;  // ms
  bool painted_ = false;
  std::optional<PageFilePath> fileAfterPaint_;
  QTimer firstPaintWait_;
  void ReadFileAfterPaint();
};
