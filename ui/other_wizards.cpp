#include "other_wizards.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "accelerator_guard.h"
#include "kr/matching.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "ui_other_wizard.h"
#include "utf8.h"

namespace {

// The lists' heights in lines: room for a few spells each, the rest a scroll away, so that a
// few wizards fit the view at once.
constexpr int kFinishedLines = 2;
constexpr int kNextLines = 5;

// The most characters of a name that a box shows.
constexpr qsizetype kMaxNameCharacters = 60;

// A text set only on a change, so that a page imported again keeps a selection in it.
void SetText(QLineEdit* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

}  // namespace

COtherWizardBox::COtherWizardBox(const std::shared_ptr<const CListMetrics>& listFont,
                                 QWidget* parent)
    : QGroupBox(parent) {
  Ui::COtherWizardBox ui;
  ui.setupUi(this);
  leftHistoryEdit = ui.leftHistoryEdit;
  rightHistoryEdit = ui.rightHistoryEdit;
  finishedCaption = ui.finishedCaption;
  nextCaption = ui.nextCaption;
  leftFinishedList = ui.leftFinishedList;
  rightFinishedList = ui.rightFinishedList;
  leftNextList = ui.leftNextList;
  rightNextList = ui.rightNextList;
  finishedCaption->setText(CSpellPanel::FinishedCaption());
  nextCaption->setText(CSpellPanel::NextCaption());
  // The window's keys are the window's here too, as in the panel.
  auto* guard = new CAcceleratorGuard(this);
  leftHistoryEdit->installEventFilter(guard);
  rightHistoryEdit->installEventFilter(guard);
  const struct {
    CSpellList* list;
    int lines;
  } lists[] = {{leftFinishedList, kFinishedLines},
               {rightFinishedList, kFinishedLines},
               {leftNextList, kNextLines},
               {rightNextList, kNextLines}};
  for (const auto& [list, lines] : lists) {
    list->SetListFont(listFont);
    list->setFixedHeight(list->HeightForLines(lines));
    list->installEventFilter(guard);
  }
  ShowFinished(false);
}

COtherWizardBox::~COtherWizardBox() = default;

void COtherWizardBox::ShowWizard(const QString& name, const std::string& leftHistory,
                                 const std::string& rightHistory) {
  if (name != name_) {
    name_ = name;
    // An ampersand in a name is the name's, not a mnemonic.
    setTitle(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    leftHistoryEdit->setAccessibleName(tr("%1: left hand history").arg(name));
    rightHistoryEdit->setAccessibleName(tr("%1: right hand history").arg(name));
    leftFinishedList->setAccessibleName(tr("%1: left hand finished spells").arg(name));
    rightFinishedList->setAccessibleName(tr("%1: right hand finished spells").arg(name));
    leftNextList->setAccessibleName(tr("%1: left hand next spells").arg(name));
    rightNextList->setAccessibleName(tr("%1: right hand next spells").arg(name));
  }
  SetText(leftHistoryEdit, FromUtf8(leftHistory));
  SetText(rightHistoryEdit, FromUtf8(rightHistory));
}

void COtherWizardBox::ShowFinished(bool on) {
  for (QWidget* control : std::initializer_list<QWidget*>{finishedCaption, leftFinishedList,
                                                          rightFinishedList, nextCaption})
    control->setVisible(on);
}

COtherWizardsView::COtherWizardsView(std::shared_ptr<const CListMetrics> listFont, QWidget* parent)
    : QScrollArea(parent), listFont_(std::move(listFont)) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // Tab goes through the boxes' controls, the view scrolling to each; the view itself is no
  // stop of its own.
  setFocusPolicy(Qt::NoFocus);
  auto* boxes = new QWidget(this);
  boxLayout_ = new QVBoxLayout(boxes);
  placeholder = new QLabel(tr("No other wizards"), boxes);
  placeholder->setObjectName(QStringLiteral("placeholder"));
  boxLayout_->addWidget(placeholder);
  // The boxes stand at the top, one under the other, however tall the view.
  boxLayout_->addStretch();
  setWidget(boxes);
}

COtherWizardsView::~COtherWizardsView() = default;

QString COtherWizardsView::WizardName(std::string_view name, int number) {
  if (name.empty()) return tr("Wizard %1").arg(number);
  // A name line may be as long as the page: only its start is converted, cut where a
  // character begins.
  std::size_t cut = std::min<std::size_t>(name.size(), 4 * kMaxNameCharacters + 4);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
    --cut;
  QString shown = FromUtf8(name.substr(0, cut)).simplified();
  if (shown.size() > kMaxNameCharacters || cut < name.size()) {
    qsizetype keep = std::min(shown.size(), kMaxNameCharacters);
    if (keep > 0 && shown[keep - 1].isHighSurrogate()) --keep;
    shown = shown.left(keep) + QChar(0x2026);  // …
  }
  return shown;
}

void COtherWizardsView::ShowBook(std::shared_ptr<const CListBook> book,
                                 std::optional<std::span<const kr::OtherWizard>> wizards) {
  book_ = std::move(book);
  if (wizards) {
    wizards_.clear();
    int number = 2;  // the player is the page's first wizard
    for (const kr::OtherWizard& wizard : *wizards)
      wizards_.push_back({WizardName(wizard.name, number++),
                          std::string(kr::AnalysedPart(wizard.leftHistory)),
                          std::string(kr::AnalysedPart(wizard.rightHistory))});
  }
  Update();
}

void COtherWizardsView::SetShowFinished(bool on) {
  if (on == showFinished_) return;
  showFinished_ = on;
  Update();
}

QSize COtherWizardsView::sizeHint() const {
  std::optional<int>& boxHeight = boxHeight_[showFinished_];
  if (!boxHeight) {
    COtherWizardBox probe(listFont_);
    probe.ShowWizard(WizardName("", 2), "", "");  // a title takes its line
    probe.ShowFinished(showFinished_);
    boxHeight = probe.sizeHint().height();
  }
  const QSize hint = QScrollArea::sizeHint();
  // One box and the margins, however many boxes there are: the rest is a scroll away, and
  // the panel keeps its room.
  const QMargins margins = boxLayout_->contentsMargins();
  return {hint.width(), margins.top() + *boxHeight + margins.bottom()};
}

void COtherWizardsView::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (stale_) Update();
}

void COtherWizardsView::Update() {
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  while (boxes_.size() > wizards_.size()) {
    delete boxes_.back();
    boxes_.pop_back();
  }
  while (boxes_.size() < wizards_.size()) {
    auto* box = new COtherWizardBox(listFont_, widget());
    box->setObjectName(QStringLiteral("otherWizard%1").arg(boxes_.size() + 2));
    // Above the stretch, after the boxes before it.
    boxLayout_->insertWidget(boxLayout_->count() - 1, box);
    // At once, not once the layout gets to it: Tab and screen readers find it now.
    box->show();
    boxes_.push_back(box);
  }
  placeholder->setVisible(wizards_.empty());
  for (std::size_t i = 0; i < wizards_.size(); ++i) {
    const Wizard& wizard = wizards_[i];
    COtherWizardBox& box = *boxes_[i];
    box.ShowWizard(wizard.name, wizard.leftHistory, wizard.rightHistory);
    box.ShowFinished(showFinished_);
    if (book_)
      CSpellPanel::ShowAnalysis(book_, wizard.leftHistory, wizard.rightHistory,
                                {box.leftFinishedList, box.leftNextList},
                                {box.rightFinishedList, box.rightNextList}, showFinished_);
  }
}
