#pragma once

#include <QGroupBox>
#include <QScrollArea>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kr/battle_import.h"

class CListBook;
class CListMetrics;
class CSpellList;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// One other wizard: its name as the box's title, both hands' histories as the page gave
// them (read-only), and their lists, in the panel's two columns.
class COtherWizardBox : public QGroupBox {
  Q_OBJECT
 public:
  // The lists are drawn in the font of `listFont`.
  explicit COtherWizardBox(const std::shared_ptr<const CListMetrics>& listFont,
                           QWidget* parent = nullptr);
  ~COtherWizardBox() override;

  // The form's controls.
  QLineEdit* leftHistoryEdit = nullptr;
  QLineEdit* rightHistoryEdit = nullptr;
  QLabel* finishedCaption = nullptr;
  QLabel* nextCaption = nullptr;
  CSpellList* leftFinishedList = nullptr;
  CSpellList* rightFinishedList = nullptr;
  CSpellList* leftNextList = nullptr;
  CSpellList* rightNextList = nullptr;

  // Shows the wizard called `name` with its histories.
  void ShowWizard(const QString& name, const std::string& leftHistory,
                  const std::string& rightHistory);
  // Shows or hides the finished lists and the captions, as the panel does.
  void ShowFinished(bool on);
  // The wizard's name as the box shows it.
  QString Name() const { return name_; }

 private:
  QString name_;
};

// The other wizards of the last battle page that brought a history, each in a box of its
// own, analysed against the current book as the panel analyses the player's hands. Nothing is
// analysed while the view is hidden; it catches up when shown.
class COtherWizardsView : public QScrollArea {
  Q_OBJECT
 public:
  // The lists are drawn in the font of `listFont`, which the panel's lists share.
  explicit COtherWizardsView(std::shared_ptr<const CListMetrics> listFont,
                             QWidget* parent = nullptr);
  ~COtherWizardsView() override;

  // Analyses against `book` from now on, with `wizards` in place of those shown where given:
  // one change, one analysis.
  void ShowBook(std::shared_ptr<const CListBook> book,
                std::optional<std::span<const kr::OtherWizard>> wizards = std::nullopt);
  // The "Finished Spells" view: the finished lists too.
  void SetShowFinished(bool on);

  // The wizards' boxes, in page order, as last shown.
  const std::vector<COtherWizardBox*>& Boxes() const { return boxes_; }
  // Says that the page named no other wizard.
  QLabel* placeholder = nullptr;

  // The name a box shows for the wizard `number` on the page (the player being the first),
  // called `name` there: the name with its blanks merged, its first 60 characters and "…"
  // where it is longer; "Wizard 2" for the second where the page names none.
  static QString WizardName(std::string_view name, int number);

  // Room for one wizard's box, so that the view opens with one in full, whether or not its
  // boxes are made yet, and leaves the panel its room however many there are.
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // What the boxes show of a wizard: the histories' parts that the analysis reads.
  struct Wizard {
    QString name;
    std::string leftHistory;
    std::string rightHistory;
  };

  // Brings the boxes up to date, if the view is shown.
  void Update();

  std::shared_ptr<const CListMetrics> listFont_;
  std::shared_ptr<const CListBook> book_;
  std::vector<Wizard> wizards_;
  std::vector<COtherWizardBox*> boxes_;
  QVBoxLayout* boxLayout_ = nullptr;
  bool showFinished_ = false;
  // The height of a box, with the finished lists and without; measured when first asked for.
  mutable std::optional<int> boxHeight_[2];
  // A change waits for the view to be shown.
  bool stale_ = false;
};
