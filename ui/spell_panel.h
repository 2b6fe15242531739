#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kr/matching.h"
#include "page_import.h"
#include "printout.h"

class CListBook;
class CListMetrics;
class QLabel;
class QLineEdit;
class CSpellList;

// The two view toggles as the panel applies them.
struct ViewSettings {
  bool showFinished = false;      // "Finished Spells"
  bool showGestureCount = false;  // "Gesture Count"
};

// The window the user works in: the two history fields, the status icon and lines, and the
// four spell lists, analysed afresh on every change.
class CSpellPanel : public QFrame {
  Q_OBJECT
 public:
  explicit CSpellPanel(QWidget* parent = nullptr);
  ~CSpellPanel() override;

  QIcon okIcon;
  QIcon warningIcon;
  QLabel* leftStatusLine = nullptr;
  QLabel* rightStatusLine = nullptr;
  QLabel* finishedCaption = nullptr;
  QLabel* nextCaption = nullptr;
  QLabel* statusIcon = nullptr;
  QLineEdit* leftHistoryEdit = nullptr;
  QLineEdit* rightHistoryEdit = nullptr;
  CSpellList* leftFinishedList = nullptr;
  CSpellList* rightFinishedList = nullptr;
  CSpellList* leftNextList = nullptr;
  CSpellList* rightNextList = nullptr;
  bool created = false;
  bool showFinished = false;
  bool showGestureCount = false;

  // Runs the print dialog for the printout; null: the platform's print dialog.
  PrintDialog printDialog;

  void LoadStatusIcons();
  void ApplyViewSettings(ViewSettings views);
  // Analyses against `book` from now on, with the histories in place of the fields' texts
  // where given: one change, one analysis.
  void ShowBook(std::shared_ptr<const kr::CSpellBook> book,
                const std::optional<std::string>& leftHistory = std::nullopt,
                const std::optional<std::string>& rightHistory = std::nullopt);
  void Refresh();
  // Places every control for a client area (the panel inside its frame) of `width` by
  // `height` pixels. The margins and rows grow with the GUI font once its lines are higher
  // than 13 pixels.
  void Layout(int width, int height);
  // The same for the client area the panel has now.
  void Relayout();
  // Gives the text controls `font` as their GUI font and lays the panel out for it.
  void SetGuiFont(const QFont& font);
  // A size in the layout's units, in pixels for the GUI font.
  QSize ScaledSize(const QSize& units) const;

  // Replaces the list's content by the lines of `matches`, whose entries are spells of
  // `book`, which the list keeps alive; no book leaves it empty.
  static void RenderMatchList(CSpellList& list, std::shared_ptr<const CListBook> book,
                              kr::CSpellMatchList matches);
  // A hand's two lists.
  struct HandLists {
    CSpellList* finished = nullptr;
    CSpellList* next = nullptr;
  };
  // Analyses the raw histories `left` and `right` against `book` and shows both hands' lists,
  // the finished ones only `withFinished`.
  static void ShowAnalysis(const std::shared_ptr<const CListBook>& book, std::string_view left,
                           std::string_view right, HandLists leftLists, HandLists rightLists,
                           bool withFinished);
  // The lists' captions, in the user's language.
  static QString FinishedCaption();
  static QString NextCaption();

  // The book analysed against, as the lists show it; null before the first book.
  const std::shared_ptr<const CListBook>& ListBook() const { return listBook_; }
  // The measures of the lists' one font.
  const std::shared_ptr<const CListMetrics>& ListMetrics() const { return listMetrics_; }

  // The battle import (Paste): reads the page on the clipboard, for the owner to apply.
  PageImport PasteBattle();
  // The printout (Print); false, with the reason in the user's language in `reason`, when
  // the program cannot print.
  bool PrintSpells(QString& reason);

 signals:
  // An analysis has run and the panel shows its result.
  void refreshed();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnHistoryChange();
  void ShowStatusIcon(const QIcon& icon);
  void SetStatusIconTip(const QString& tip);

  // The book analysed against, as the lists show it, and the measures of their one font.
  std::shared_ptr<const CListBook> listBook_;
  std::shared_ptr<const CListMetrics> listMetrics_;
  const QIcon* shownIcon_ = nullptr;
  int shownSide_ = -1;
  qreal shownRatio_ = 0;
  int guiLineHeight_ = 0;
  // Set while an import writes the fields, whose changes are analysed together afterwards.
  bool holdRefresh_ = false;
};
