// One keystroke's refresh in a live panel, painted, at book sizes from the built-in 43 spells
// up to 100,000; the paste of a large battle page to its last paint, with and without the
// other wizards shown; and a large saved page opened, against a read of its file.
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_application.h"
#include "bench_pages.h"
#include "command_ids.h"
#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/matching.h"
#include "kr/rendering.h"
#include "list_colours.h"
#include "main_frame.h"
#include "other_wizards.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"

namespace {

using kr::bench::Histories;
using kr::bench::kHistories;
using kr::bench::RealisticSpells;

std::unique_ptr<kr::CSpellBook> RealisticBook(std::size_t count) {
  kr::CSpellBook::Builder book("Custom (#" + std::to_string(count) + ")");
  for (const kr::CSpell& spell : RealisticSpells(count, 18)) book.AddSpell(spell);
  return std::make_unique<kr::CSpellBook>(book.Build());
}

// Counts the paint events of the lists' viewports, so a case can show it painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// The started program, both views on, both histories typed, the book of `spells` spells
// current ("KR Standard" for 43).
struct LivePanel {
  CToolApp app;
  CSpellPanel* panel = nullptr;
  Histories histories;
  PaintCounter counter;

  LivePanel(std::size_t spells, int guesses) : histories(kHistories[guesses]) {
    BenchApplication();
    app.InitInstance();
    if (spells != 43) app.SelectSpellBook(RealisticBook(spells));
    app.mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
    app.mainFrame->Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
    panel = app.mainFrame->panel;
    panel->leftHistoryEdit->setText(QString::fromLatin1(histories.left));
    panel->rightHistoryEdit->setText(QString::fromLatin1(histories.right));
    for (QAbstractScrollArea* list : Lists()) list->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
  }

  // Back to "KR Standard" and "B", as a fresh window is, painted, with no paint counted.
  void Restart() {
    app.SelectBuiltInBook(kr::BuiltInBook::Standard);
    panel->leftHistoryEdit->setText(QStringLiteral("B"));
    panel->rightHistoryEdit->setText(QStringLiteral("B"));
    QApplication::processEvents();
    counter.paints = 0;
  }

  std::array<QAbstractScrollArea*, 4> Lists() const {
    return {panel->leftFinishedList, panel->rightFinishedList, panel->leftNextList,
            panel->rightNextList};
  }

  // Paints the visible part of every list, in one pass of the window as after a keystroke.
  // Each list is marked for painting, so a list that believes nothing changed still paints.
  void Paint() {
    for (QAbstractScrollArea* list : Lists()) list->viewport()->update();
    QApplication::processEvents();
    ++paintPasses;
  }
  int paintPasses = 0;

  void Count(benchmark::State& state) const {
    std::size_t lines = 0;
    for (const auto* list : {panel->leftFinishedList, panel->rightFinishedList, panel->leftNextList,
                             panel->rightNextList})
      lines += static_cast<std::size_t>(list->toPlainText().count(QLatin1Char('\n')));
    state.counters["lines"] = static_cast<double>(lines);
    if (counter.paints < 4 * paintPasses) state.SkipWithError("a list was not painted");
  }
};

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"spells", "guesses"});
  for (const int spells : {43, 1000, 10000, 100000})
    for (const int guesses : {0, 1}) benchmark->Args({spells, guesses});
  benchmark->Unit(benchmark::kMicrosecond);
}

// The analysis of both hands, the lists and the paint of their visible lines. Targets: under
// 1 ms at 43 spells (1.5 ms with guesses), 5 ms at 10,000, 25 ms at 100,000.
void BM_PanelRefresh(benchmark::State& state) {
  LivePanel live(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    live.panel->Refresh();
    live.Paint();
  }
  live.Count(state);
}
BENCHMARK(BM_PanelRefresh)->Apply(Sizes);

// A keystroke through the field: a gesture typed, then taken back, each refreshing and
// painting. Target: under 4 ms at 100,000 spells.
void BM_PanelKeystroke(benchmark::State& state) {
  LivePanel live(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  const QString back = QString::fromLatin1(live.histories.left);
  const QString typed = back + QLatin1Char('W');
  bool flip = false;
  for (auto _ : state) {
    live.panel->leftHistoryEdit->setText(flip ? back : typed);
    live.Paint();
    flip = !flip;
  }
  live.Count(state);
}
BENCHMARK(BM_PanelKeystroke)->Apply(Sizes);

// The floor of a keystroke: a bare window with a line edit where the panel has its left
// history field and four plain widgets where it has its lists, each drawing the text of its
// visible lines with one QPainter::drawText a line; a keystroke runs the same analysis.
class FloorList : public QWidget {
 public:
  explicit FloorList(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

  void Show(const kr::CSpellBook& book, kr::CSpellMatchList list) {
    book_ = &book;
    list_ = std::move(list);
    update();
    if (!bar) return;
    const int content = static_cast<int>(list_.spells.size()) * fontMetrics().height() + 8;
    bar->setRange(0, std::max(0, content - height()));
    bar->setPageStep(height());
    bar->setVisible(bar->maximum() > 0);  // as a list shows it: only when needed
  }

  // Beside the list where the panel's list has its vertical bar, or null.
  QScrollBar* bar = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QFontMetrics metrics(font());
    std::string text;
    for (std::size_t i = 0; i < list_.spells.size(); ++i) {
      const int top = 4 + static_cast<int>(i) * metrics.height();
      if (top > height()) break;
      const kr::SpellMatch& match = list_.spells[i];
      text.clear();
      kr::MatchLine::AppendText(book_->spells()[match.spell], match.matched, text);
      text.pop_back();
      painter.drawText(4, top + metrics.ascent(),
                       QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
  }

 private:
  const kr::CSpellBook* book_ = nullptr;
  kr::CSpellMatchList list_;
};

struct FloorWindow {
  QWidget window;
  QLineEdit* field = nullptr;
  std::array<FloorList*, 4> lists{};

  // `bars`: Qt's own vertical scroll bars beside the lists, ranged as the panel's are.
  FloorWindow(const LivePanel& live, bool bars) {
    const QWidget* frame = live.app.mainFrame;
    window.resize(frame->size());
    const auto placeLike = [frame](QWidget* widget, const QWidget* original) {
      widget->setGeometry(QRect(original->mapTo(frame, QPoint(0, 0)), original->size()));
      widget->setFont(original->font());
    };
    field = new QLineEdit(&window);
    placeLike(field, live.panel->leftHistoryEdit);
    const std::array<QAbstractScrollArea*, 4> originals = live.Lists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
      lists[i] = new FloorList(&window);
      placeLike(lists[i], originals[i]->viewport());
      if (!bars) continue;
      lists[i]->bar = new QScrollBar(Qt::Vertical, &window);
      const QRect view = lists[i]->geometry();
      const int side = originals[i]->verticalScrollBar()->sizeHint().width();
      lists[i]->bar->setGeometry(view.right() + 1, view.top(), side, view.height());
    }
    const kr::CSpellBook& book = *live.app.currentSpellBook;
    const std::string right = live.histories.right;
    QObject::connect(field, &QLineEdit::textChanged, [this, &book, right](const QString& text) {
      const QByteArray left = text.toUtf8();
      kr::HistoryAnalysis analysis = kr::AnalyzeHistories(book, left.toStdString(), right, true);
      lists[0]->Show(book, std::move(analysis.left.finished));
      lists[1]->Show(book, std::move(analysis.right.finished));
      lists[2]->Show(book, std::move(analysis.left.next));
      lists[3]->Show(book, std::move(analysis.right.next));
    });
    field->setText(QString::fromLatin1(live.histories.left));
    window.show();
    QApplication::processEvents();
  }
};

// A keystroke in the panel against the same keystroke in the floor's window, taken turn
// about, so that both meet the same load; the time is the panel's, "vs_floor" the ratio. The
// keystroke's budgets are end to end, in bench/keystroke.sh.
void BM_PanelKeystrokeVsFloor(benchmark::State& state) {
  LivePanel live(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  FloorWindow floor(live, state.range(2) != 0);
  const QString back = QString::fromLatin1(live.histories.left);
  const QString typed = back + QLatin1Char('W');
  using Clock = std::chrono::steady_clock;
  Clock::duration panelTime{}, floorTime{};
  bool flip = false;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    live.panel->leftHistoryEdit->setText(flip ? back : typed);
    live.Paint();
    const Clock::time_point between = Clock::now();
    floor.field->setText(flip ? back : typed);
    QApplication::processEvents();
    const Clock::time_point end = Clock::now();
    panelTime += between - start;
    floorTime += end - between;
    state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    flip = !flip;
  }
  live.Count(state);
  state.counters["floor_us"] =
      std::chrono::duration<double, std::micro>(floorTime).count() / double(state.iterations());
  state.counters["vs_floor"] = double(panelTime.count()) / double(floorTime.count());
}
BENCHMARK(BM_PanelKeystrokeVsFloor)
    ->ArgNames({"spells", "guesses", "bars"})
    ->ArgsProduct({{43}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The analysis alone, for reference.
void BM_PanelAnalysisOnly(benchmark::State& state) {
  const Histories histories = kHistories[state.range(1)];
  const auto spells = static_cast<std::size_t>(state.range(0));
  const std::unique_ptr<kr::CSpellBook> book =
      spells == 43 ? kr::CreateBuiltInBook(kr::BuiltInBook::Standard) : RealisticBook(spells);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        kr::AnalyzeHistories(*book, histories.left, histories.right, true).left.next.spells.data());
}
BENCHMARK(BM_PanelAnalysisOnly)->Apply(Sizes);

// The lazily laid-out alternative, measured for comparison: the same styled lines of the two
// lists in progress written into two plain-text controls of the lists' size, and painted.
void BM_PlainTextEditAlternative(benchmark::State& state) {
  LivePanel live(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  const kr::HistoryAnalysis analysis = kr::AnalyzeHistories(
      *live.app.currentSpellBook, live.histories.left, live.histories.right, false);
  std::array<std::unique_ptr<QPlainTextEdit>, 2> edits;
  for (auto& edit : edits) {
    edit = std::make_unique<QPlainTextEdit>();
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->resize(live.panel->leftNextList->size());
    edit->show();
  }
  QTextCharFormat formats[3];
  formats[1].setFontWeight(QFont::Bold);
  formats[2].setFontWeight(QFont::Bold);
  formats[2].setForeground(GuessColour());
  const kr::CSpellBook& book = *live.app.currentSpellBook;
  const kr::CSpellMatchList* lists[] = {&analysis.left.next, &analysis.right.next};
  for (auto _ : state) {
    for (std::size_t i = 0; i < edits.size(); ++i) {
      edits[i]->clear();
      QTextCursor cursor(edits[i]->document());
      cursor.beginEditBlock();
      for (const kr::SpellMatch& match : lists[i]->spells) {
        const kr::MatchLine line(book.spells()[match.spell], match.matched, lists[i]->history,
                                 lists[i]->otherHistory);
        for (const kr::StyledRun& run : line.Runs())
          cursor.insertText(QString::fromUtf8(run.text.data(), qsizetype(run.text.size())),
                            formats[static_cast<int>(run.style)]);
      }
      cursor.endEditBlock();
      edits[i]->viewport()->update();
    }
    QApplication::processEvents();
  }
  state.counters["lines"] =
      static_cast<double>(analysis.left.next.spells.size() + analysis.right.next.spells.size());
}
BENCHMARK(BM_PlainTextEditAlternative)->Apply(Sizes);

// From the Paste command to the last paint of the window: the page parsed, its book made
// current and both histories set as one change, with one refresh, and everything painted.
// Between runs the program goes back to "KR Standard" and "B", as a fresh window is.
void PastePage(benchmark::State& state, LivePanel& live, const std::string& page) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(page.data(), qsizetype(page.size())));
  QAction* paste = live.app.mainFrame->Action(kr::cmd::ID_EDIT_PASTE);
  for (auto _ : state) {
    state.PauseTiming();
    live.Restart();
    state.ResumeTiming();
    paste->trigger();
    QApplication::processEvents();
    if (live.counter.paints == 0) {
      state.SkipWithError("the paste painted no list");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(page.size());
  live.Count(state);
}

void BM_PasteLargePage(benchmark::State& state) {
  LivePanel live(43, 0);
  PastePage(state, live, kr::bench::UnseenTurnsPage(static_cast<std::size_t>(state.range(0)), 80));
}
BENCHMARK(BM_PasteLargePage)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the most other wizards a page may bring, each with the player's unseen last
// turns, so that every spell is in progress (and finished) for every hand: with the Other
// Wizards view open (view:1) and, as the floor, closed (view:0).
void BM_PasteOtherWizards(benchmark::State& state) {
  LivePanel live(43, 0);
  std::string page = kr::bench::UnseenTurnsPage(static_cast<std::size_t>(state.range(0)), 80);
  for (std::size_t i = 0; i < kr::kMaxOtherWizards; ++i)
    page.append("Wizard ")
        .append(std::to_string(i + 2))
        .append("\r\nLeft: ")
        .append(kHistories[1].left)
        .append("\r\nRight: ")
        .append(kHistories[1].right)
        .append("\r\n");
  CMainFrame& frame = *live.app.mainFrame;
  if (state.range(1) != 0) frame.Action(kr::cmd::ID_VIEW_OTHER_WIZARDS)->trigger();
  QApplication::processEvents();
  PastePage(state, live, page);
  if (state.range(1) != 0 && frame.otherWizards->Boxes().size() != kr::kMaxOtherWizards)
    state.SkipWithError("the view shows not every wizard");
}
BENCHMARK(BM_PasteOtherWizards)
    ->ArgNames({"spells", "view"})
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A saved page of the usual shape grown to `megabytes`, written once into the temporary
// folder.
std::filesystem::path BigPageFile(std::size_t megabytes) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("kr-bench-big-" + std::to_string(megabytes) + "MB.txt");
  if (!std::filesystem::exists(file)) {
    const std::string page = kr::bench::BigPage(megabytes * 1000000);
    std::ofstream(file, std::ios::binary).write(page.data(), std::streamsize(page.size()));
  }
  return file;
}

// The floor of a page file's import: the file read into memory, whole, as a program that only
// reads it would.
std::size_t ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
  const auto bytes = std::make_unique_for_overwrite<char[]>(size);
  in.read(bytes.get(), std::streamsize(size));
  benchmark::DoNotOptimize(bytes.get());
  return static_cast<std::size_t>(in.gcount());
}

// kr FILE or File > Open with a saved page of 10 or 100 MB, the usual shape grown large (some
// 90,000 and 900,000 spells): from the file's opening to its lists painted, the page read and
// parsed beside the window and its book made current with both histories, against the floor,
// a read of the same file, taken turn about. The time is the import's; "vs_read" the ratio of
// the medians. Target: at most 3 times the read. Between runs the window goes back to
// "KR Standard" and "B".
void BM_OpenPageFile(benchmark::State& state) {
  LivePanel live(43, 0);
  CMainFrame& frame = *live.app.mainFrame;
  const std::filesystem::path file = BigPageFile(static_cast<std::size_t>(state.range(0)));
  ReadWhole(file);  // into the file cache
  using Clock = std::chrono::steady_clock;
  std::vector<double> imports, reads;
  for (auto _ : state) {
    state.PauseTiming();
    live.Restart();
    bool imported = false;
    const QMetaObject::Connection told = QObject::connect(
        &frame, &CMainFrame::pageRead, [&imported](const PageImport&) { imported = true; });
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    frame.OpenPageFile(file);
    while (!imported) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const Clock::time_point shown = Clock::now();
    state.PauseTiming();
    QObject::disconnect(told);
    if (live.counter.paints == 0 || !live.app.currentSpellBook ||
        live.app.currentSpellBook->name() != "Custom (#812)") {
      state.SkipWithError("the page's lists were not shown");
      break;
    }
    const Clock::time_point readStart = Clock::now();
    if (ReadWhole(file) == 0) state.SkipWithError("the page file is empty");
    const Clock::time_point readEnd = Clock::now();
    state.ResumeTiming();
    imports.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
    reads.push_back(std::chrono::duration<double, std::milli>(readEnd - readStart).count());
  }
  if (imports.empty()) return;
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["import_ms"] = median(imports);
  state.counters["read_ms"] = median(reads);
  state.counters["vs_read"] = median(imports) / median(reads);
  state.counters["spells"] = static_cast<double>(live.app.currentSpellBook->count());
}
BENCHMARK(BM_OpenPageFile)
    ->ArgName("MB")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace
